// The plain table: rows from the data source, cells only for the rows in sight, reuse, selection.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/views/button.h"
#include "platform/views/label.h"
#include "platform/views/table_view.h"
#include "support/test_window.h"
#include "support/view_queries.h"

using namespace platform;

namespace {

// Names acts as both data source and delegate. It counts the cells it creates, so a test can tell
// reuse from new cells, and it records each selected row.
struct Names : TableViewDataSource, TableViewDelegate {
    std::vector<std::string> rows;
    int cellsMade = 0;
    std::vector<long> selected;

    long numberOfRows(TableView&, long) override { return static_cast<long>(rows.size()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath path) override {
        // A free cell under the "Cell" identifier is taken first. A new one is made, and counted,
        // only when none is waiting.
        auto cell = table.dequeueReusableCell("Cell");
        if (!cell) {
            cell = std::make_shared<TableViewCell>("Cell");
            ++cellsMade;
        }
        cell->textLabel()->setText(rows[static_cast<std::size_t>(path.row)]);
        // The tag holds the row the cell now shows, so a test can see which row a reused cell was
        // given.
        cell->setTag(path.row);
        return cell;
    }
    // Fixed 40-point rows mean a table of height h shows the rows that begin before h, or ceil(h /
    // 40) of them.
    double heightForRow(TableView&, IndexPath) override { return 40; }
    void didSelectRow(TableView&, IndexPath path) override { selected.push_back(path.row); }
};

std::vector<std::string> shownRows(const TableView& table) {
    std::vector<std::string> texts;
    // The texts come in visibleCells order, which is row order here.
    for (const auto& cell : table.visibleCells()) texts.push_back(cell->textLabel()->text());
    return texts;
}

TEST(TableView, LoadsWhenItGetsAHeightAndShowsOnlyTheRowsThatFit) {
    vorntest::TestWindow stage;
    Names names;
    names.rows = {"a", "b", "c", "d", "e"};
    // The table starts with zero height, so adding it to the window makes no cell.
    auto table = std::make_shared<TableView>(Rect(10, 100, 200, 0));
    table->setDataSource(&names);
    table->setDelegate(&names);
    stage.rootView().addSubview(table);
    EXPECT_TRUE(table->visibleCells().empty()) << "zero height: no row in sight";

    table->setFrame(Rect(10, 100, 200, 100));  // room for two and a half rows
    EXPECT_EQ(shownRows(*table), (std::vector<std::string>{"a", "b", "c"}));
    // The third cell starts at 2 × 40 = 80 in the table's own coordinates, not at the frame's y of
    // 100.
    EXPECT_EQ(table->visibleCells()[2]->frame(), Rect(0, 80, 200, 40));
    // numberOfRows reports all five rows, though only three have cells.
    EXPECT_EQ(table->numberOfRows(), 5);
}

TEST(TableView, ReloadReusesCellsAndKeepsRowsConsecutive) {
    vorntest::TestWindow stage;
    Names names;
    names.rows = {"alice", "bob", "carol"};
    // 162 / 40 = 4.05 rows of room, so all three rows fit and exactly three cells are made.
    auto table = std::make_shared<TableView>(Rect(0, 0, 200, 162));
    table->setDataSource(&names);
    table->setDelegate(&names);
    stage.rootView().addSubview(table);
    EXPECT_EQ(names.cellsMade, 3);

    names.rows.erase(names.rows.begin());
    // Removing alice leaves a spare cell after the reload, and the remaining rows are filled from
    // dequeued cells.
    table->reloadData();
    EXPECT_EQ(names.cellsMade, 3) << "no new cell: the old ones were reused";
    EXPECT_EQ(shownRows(*table), (std::vector<std::string>{"bob", "carol"}));
    // The second visible cell carries tag 1, so after the removal the rows are numbered again from
    // 0.
    EXPECT_EQ(table->visibleCells()[1]->tag(), 1);
}

TEST(TableView, TappingARowSelectsItUnlessAControlInItTakesTheTap) {
    vorntest::TestWindow stage;
    Names names;
    names.rows = {"alice", "bob"};
    // 80 points of height holds both rows.
    auto table = std::make_shared<TableView>(Rect(0, 100, 200, 80));
    table->setDataSource(&names);
    table->setDelegate(&names);
    stage.rootView().addSubview(table);

    ASSERT_TRUE(vorntest::tap(*table->visibleCells()[1]));
    EXPECT_EQ(names.selected, (std::vector<long>{1}));

    int deletes = 0;
    // The button sits at x 170 inside the first row's content view.
    auto remove = Button::make(ButtonType::Custom, Rect(170, 10, 20, 20));
    remove->addTarget(
        nullptr, "delete", [&](Control&) { ++deletes; }, ControlEvent::TouchUpInside);
    table->visibleCells()[0]->contentView()->addSubview(remove);
    // A tap on the button fires its TouchUpInside action only, so the row is not selected and the
    // list stays {1}.
    ASSERT_TRUE(vorntest::tap(*remove));
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(names.selected, (std::vector<long>{1}));
}

}  // namespace
