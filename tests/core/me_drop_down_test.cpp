// The account drop-down: it opens under its anchor, a row tap chooses, the delete button removes,
// and the delegate hears of each exactly once with the text the row showed.
#include "core/me_drop_down.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/views/button.h"
#include "platform/views/label.h"
#include "platform/views/table_view.h"
#include "support/test_window.h"
#include "support/view_queries.h"

using platform::Button;
using platform::Rect;

namespace {

// One delegate call as recorded; the defaulted equality lets a whole sequence of calls be checked
// with a single EXPECT_EQ.
struct Event {
    std::string item, action;
    bool operator==(const Event&) const = default;
};

// Keeps every call in arrival order, so a test can show that one tap produced exactly one
// notification and that later taps came after it.
struct RecordingDelegate : MeDropDownDelegate {
    std::vector<Event> events;
    void meDropDownDelegateMethod(const std::string& item, const std::string& action) override {
        events.push_back({item, action});
    }
};

// A panel in the window with a name button as anchor, the way the log-in-again panel holds it.
struct DropDownStage {
    // Supplies the root view and the run loop whose advance drives the open and close animations.
    vorntest::TestWindow stage;
    // The anchor sits at (40, 50) inside this panel and is 30 high, so the list is expected to
    // start at y = 50 + 30 = 80 in panel coordinates, with the anchor's x of 40 and width of 200.
    std::shared_ptr<platform::View> panel = std::make_shared<platform::View>(Rect(20, 100, 300, 400));
    std::shared_ptr<Button> anchor = Button::make(platform::ButtonType::Custom, Rect(40, 50, 200, 30));
    RecordingDelegate delegate;
    std::shared_ptr<MeDropDown> dropDown;

    // The anchor goes into the panel before initDropDown because the tests expect the list to land
    // in that same panel. Advancing one animation period finishes the unfolding, so the cells are
    // laid out before any test reads them. The default height of 162 holds three 40-high rows with
    // room to spare.
    explicit DropDownStage(std::vector<std::string> names, std::string shown = "alice", double height = 162) {
        stage.rootView().addSubview(panel);
        anchor->setTitle(std::move(shown));
        panel->addSubview(anchor);
        dropDown = MeDropDown::initDropDown(anchor, height, names);
        dropDown->setDelegate(&delegate);
        stage.runLoop().advance(MeDropDown::kAnimationSeconds);
    }
    // The panel still holds the list after this object is gone, so the raw pointer to the member
    // delegate is cleared here rather than left in the list.
    ~DropDownStage() { dropDown->setDelegate(nullptr); }

    // Reads each visible cell's label in table order. This comes back empty once the list has
    // closed to zero height.
    std::vector<std::string> shownRows() const {
        std::vector<std::string> texts;
        for (const auto& cell : dropDown->table()->visibleCells()) texts.push_back(cell->textLabel()->text());
        return texts;
    }

    // The select button (no image) or the delete button (image) of the row showing `name`.
    Button* rowButton(const std::string& name, bool deleteButton) const {
        for (const auto& cell : dropDown->table()->visibleCells()) {
            if (cell->textLabel()->text() != name) continue;
            for (const auto& view : cell->contentView()->subviews()) {
                auto* button = dynamic_cast<Button*>(view.get());
                if (button && (button->image() != nullptr) == deleteButton) return button;
            }
        }
        return nullptr;
    }

    ::testing::AssertionResult choose(const std::string& name) const {
        Button* button = rowButton(name, false);
        if (!button) return ::testing::AssertionFailure() << "no row \"" << name << "\"";
        return vorntest::tap(*button);
    }
    ::testing::AssertionResult remove(const std::string& name) const {
        Button* button = rowButton(name, true);
        if (!button) return ::testing::AssertionFailure() << "no delete button on row \"" << name << "\"";
        return vorntest::tap(*button);
    }
};

// Checks the open geometry and styling, then shows that closing only shrinks the list in place.
TEST(MeDropDown, OpensUnderTheAnchorAndClosesToZeroHeightInPlace) {
    DropDownStage s({"alice", "bob", "carol"});
    MeDropDown& list = *s.dropDown;

    EXPECT_EQ(list.superview(), s.panel.get());
    // The model frame already holds the end state, and the presentation frame matches it only
    // because the constructor let the animation run to the end.
    EXPECT_EQ(list.frame(), Rect(40, 80, 200, 162));
    EXPECT_EQ(list.presentationFrame(), Rect(40, 80, 200, 162));
    EXPECT_EQ(list.table()->frame(), Rect(0, 0, 200, 162));
    EXPECT_EQ(list.table()->superview(), &list);
    EXPECT_EQ(list.cornerRadius(), 8);
    EXPECT_FALSE(list.clipsToBounds());
    EXPECT_EQ(list.shadowOffset(), (platform::Size{-5, 5}));
    EXPECT_EQ(list.shadowRadius(), 5);
    EXPECT_EQ(list.shadowOpacity(), 0.5);
    EXPECT_EQ(list.table()->cornerRadius(), 5);
    EXPECT_EQ(list.table()->backgroundColor(), platform::Color::white());
    EXPECT_EQ(list.table()->separatorColor(), platform::Color::gray());
    EXPECT_EQ(list.table()->separatorInset(), platform::EdgeInsets{});
    EXPECT_EQ(s.shownRows(), (std::vector<std::string>{"alice", "bob", "carol"}));

    auto cells = list.table()->visibleCells();
    for (std::size_t row = 0; row < cells.size(); ++row) {
        const auto& cell = *cells[row];
        SCOPED_TRACE("row " + std::to_string(row));
        // Each row is 40 high and placed at y = 40 × row, so three rows use 120 of the 162 points.
        // The cell tag equals the row index.
        EXPECT_EQ(cell.frame(), Rect(0, 40.0 * static_cast<double>(row), 200, 40));
        EXPECT_EQ(cell.tag(), static_cast<long>(row));
        EXPECT_EQ(cell.textLabel()->font(), platform::Font::systemFont(15));
        EXPECT_EQ(cell.textLabel()->textAlignment(), platform::TextAlignment::Center);
        EXPECT_EQ(cell.textLabel()->textColor(), platform::Color::black());
        // The delete button lies above the select button, both tagged with the row.
        const auto& views = cell.contentView()->subviews();
        ASSERT_EQ(views.size(), 3u);
        auto* select = dynamic_cast<Button*>(views[1].get());
        auto* clear = dynamic_cast<Button*>(views[2].get());
        ASSERT_TRUE(select && clear);
        // The select button is 320 × 44, which is larger than the 200 × 40 cell it sits in.
        EXPECT_EQ(select->frame(), Rect(0, 0, 320, 44));
        // At 20 high and y = 12, the delete button is centred in the 44-high select button, since
        // (44 − 20) / 2 = 12. It ends at x = 190, inside the 200-wide list.
        EXPECT_EQ(clear->frame(), Rect(170, 12, 20, 20));
        ASSERT_NE(clear->image(), nullptr);
        EXPECT_EQ(clear->image()->name(), "close");
        EXPECT_EQ(select->tag(), static_cast<long>(row));
        EXPECT_EQ(clear->tag(), static_cast<long>(row));
    }

    // hideDropDown sets the zero-height model frame at once. Only the presentation frame waits for
    // the animation, and the list keeps its place in the panel.
    list.hideDropDown(*s.anchor);
    EXPECT_EQ(list.frame(), Rect(40, 80, 200, 0));
    EXPECT_EQ(list.table()->frame(), Rect(0, 0, 200, 0));
    s.stage.runLoop().advance(MeDropDown::kAnimationSeconds);
    EXPECT_EQ(list.presentationFrame(), Rect(40, 80, 200, 0));
    EXPECT_EQ(list.superview(), s.panel.get()) << "a closed list stays where it was";
    EXPECT_TRUE(s.shownRows().empty());
    EXPECT_TRUE(s.delegate.events.empty());
}

// The list is built without the helper so that the animation can be sampled before it ends.
TEST(MeDropDown, UnfoldsOverHalfASecond) {
    vorntest::TestWindow stage;
    auto anchor = Button::make(platform::ButtonType::Custom, Rect(10, 10, 100, 20));
    stage.rootView().addSubview(anchor);
    auto list = MeDropDown::initDropDown(anchor, 80, {"a"});
    EXPECT_EQ(list->frame(), Rect(10, 30, 100, 80)) << "the end state is the model value at once";
    EXPECT_EQ(list->presentationFrame(), Rect(10, 30, 100, 0));
    stage.runLoop().advance(0.25);
    // Halfway through, the list shows 40 of 80, so the height grows evenly from zero rather than
    // easing.
    EXPECT_EQ(list->presentationFrame(), Rect(10, 30, 100, 40));
    stage.runLoop().advance(0.25);
    EXPECT_EQ(list->presentationFrame(), Rect(10, 30, 100, 80));
}

// With no names and an empty title, the requested height is still used, and the table simply has
// no rows.
TEST(MeDropDown, AnEmptyListOpensAsAnEmptyTableOfTheGivenHeight) {
    DropDownStage s({}, "", 120);
    EXPECT_EQ(s.dropDown->frame(), Rect(40, 80, 200, 120));
    EXPECT_EQ(s.dropDown->table()->frame(), Rect(0, 0, 200, 120));
    EXPECT_EQ(s.dropDown->table()->numberOfRows(), 0);
    EXPECT_TRUE(s.shownRows().empty());
}

// Choosing closes the list but leaves its names untouched; only the anchor's title and the
// delegate see the choice.
TEST(MeDropDown, ChoosingARowClosesTheListPutsTheNameOnTheAnchorAndTellsTheDelegate) {
    DropDownStage s({"alice", "bob", "carol"});
    ASSERT_TRUE(s.choose("bob"));

    EXPECT_EQ(s.anchor->title(), "bob");
    EXPECT_EQ(s.delegate.events, (std::vector<Event>{{"bob", "sel"}}));
    EXPECT_EQ(s.dropDown->frame(), Rect(40, 80, 200, 0));
    EXPECT_EQ(s.dropDown->superview(), s.panel.get());
    EXPECT_EQ(s.dropDown->list(), (std::vector<std::string>{"alice", "bob", "carol"}));
}

// When the deleted name was the one shown, the first remaining name takes the title, or the title
// empties if nothing remains. Deleting any other name leaves the title as it was.
TEST(MeDropDown, DeletingARowKeepsTheListOpenAndMendsTheAnchorOnlyWhenItShowedThatName) {
    struct Case {
        const char* name;
        std::vector<std::string> names;
        std::string shown, deleted, titleAfter;
    };
    const Case cases[] = {
        {"shown name goes, first remaining takes its place", {"alice", "bob", "carol"}, "bob", "bob", "alice"},
        {"first name goes while shown, the next one shows", {"alice", "bob"}, "alice", "alice", "bob"},
        {"another name goes, the title stays", {"alice", "bob", "carol"}, "alice", "carol", "alice"},
        {"last name goes, the title empties", {"solo"}, "solo", "solo", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DropDownStage s(c.names, c.shown);
        ASSERT_TRUE(s.remove(c.deleted));

        // std::erase drops every equal entry, which here is a single one because the names in each
        // case are distinct.
        std::vector<std::string> remaining = c.names;
        std::erase(remaining, c.deleted);
        EXPECT_EQ(s.delegate.events, (std::vector<Event>{{c.deleted, "del"}}));
        EXPECT_EQ(s.anchor->title(), c.titleAfter);
        EXPECT_EQ(s.dropDown->list(), remaining);
        EXPECT_EQ(s.shownRows(), remaining);
        EXPECT_EQ(s.dropDown->frame(), Rect(40, 80, 200, 162)) << "the list stays open";
    }
}

// The tap handlers locate their name by the button's tag. After a deletion the tags must therefore
// match the new row indices, or a later tap would act on a different name.
TEST(MeDropDown, AfterADeletionTheRowsAreRenumberedSoLaterTapsAddressTheRightName) {
    DropDownStage s({"alice", "bob", "carol", "dave"});
    ASSERT_TRUE(s.remove("bob"));

    auto cells = s.dropDown->table()->visibleCells();
    for (std::size_t row = 0; row < cells.size(); ++row) {
        for (const auto& view : cells[row]->contentView()->subviews())
            if (dynamic_cast<Button*>(view.get())) {
                EXPECT_EQ(view->tag(), static_cast<long>(row));
            }
    }

    // After "bob" goes, the list is {alice, carol, dave}. Removing "carol" at row 1 leaves {alice,
    // dave}, which puts "dave" at row 1 as well.
    ASSERT_TRUE(s.remove("carol"));  // now the second row
    ASSERT_TRUE(s.choose("dave"));   // now the second row too
    EXPECT_EQ(s.delegate.events, (std::vector<Event>{{"bob", "del"}, {"carol", "del"}, {"dave", "sel"}}));
    EXPECT_EQ(s.anchor->title(), "dave");
    EXPECT_EQ(s.dropDown->list(), (std::vector<std::string>{"alice", "dave"}));
}

// setList replaces the names without reloading the table. The rows tagged 1 and 2 therefore point
// past the one-name list, and taps on them produce no event and leave the title unchanged.
TEST(MeDropDown, ARowLeftOverFromReplacedNamesIsIgnoredInsteadOfReadPastTheList) {
    DropDownStage s({"alice", "bob", "carol"});
    s.dropDown->setList({"alice"});  // the table still shows three rows

    ASSERT_TRUE(s.remove("carol"));
    ASSERT_TRUE(s.choose("carol"));
    EXPECT_TRUE(s.delegate.events.empty());
    EXPECT_EQ(s.dropDown->list(), (std::vector<std::string>{"alice"}));
    EXPECT_EQ(s.anchor->title(), "alice");
}

}  // namespace
