/*
 * Builds a dropdown view placed under an anchor button, with a table of the given texts; the
 * dropdown is both the table's data source and its delegate. Opening and hiding animate the
 * frame's height between zero and the requested height. Each cell carries a full-row select button
 * and a small delete button. cellForRow tags both buttons with the row index, so their actions can
 * look up the text through itemForTag. Choices and deletions update the anchor's title and are
 * reported to the delegate.
 */
#include "core/me_drop_down.h"

#include <utility>

#include "platform/views/animation.h"
#include "platform/views/button.h"
#include "platform/views/control.h"
#include "platform/views/font.h"
#include "platform/views/image.h"
#include "platform/views/label.h"

using platform::Button;
using platform::Color;
using platform::ControlEvent;
using platform::Rect;
using platform::TableView;
using platform::TableViewCell;

std::shared_ptr<MeDropDown> MeDropDown::initDropDown(const std::shared_ptr<Button>& anchor, double height,
                                                     const std::vector<std::string>& list) {
    auto dropDown = std::make_shared<MeDropDown>();
    // The anchor is set before open, because open reads the anchor's frame and superview. open and
    // makeCell call shared_from_this, so the list must already be owned by a shared_ptr, which
    // make_shared here ensures.
    dropDown->btnSender_ = anchor;
    dropDown->open(height, list);
    return dropDown;
}

MeDropDown::MeDropDown() = default;

MeDropDown::~MeDropDown() {
    // Someone else may still hold the table; it must not call back into a list that is gone.
    if (table_) {
        // The table is detached only where this list is still its data source or delegate, so
        // links that another object set on the table are left alone.
        if (table_->dataSource() == this) table_->setDataSource(nullptr);
        if (table_->delegate() == this) table_->setDelegate(nullptr);
    }
    table_.reset();
}

void MeDropDown::open(double height, const std::vector<std::string>& list) {
    // Without an anchor, the list opens at the origin with zero width.
    Rect anchor = btnSender_ ? btnSender_->frame() : Rect();
    double x = anchor.x(), y = anchor.maxY(), width = anchor.width();
    // The list starts folded at zero height, so the animation below unfolds it downward from the
    // anchor's bottom edge.
    setFrame(Rect(x, y, width, 0));
    list_ = list;

    // Not clipped, so that the shadow shows.
    setClipsToBounds(false);
    setCornerRadius(8);
    setShadowOffset(platform::Size{-5, 5});
    setShadowRadius(5);
    setShadowOpacity(0.5);

    table_ = std::make_shared<TableView>(Rect(0, 0, width, 0));
    table_->setDelegate(this);
    table_->setDataSource(this);
    table_->setCornerRadius(5);
    table_->setBackgroundColor(Color::white());
    table_->setSeparatorColor(Color::gray());
    table_->setSeparatorInset(platform::EdgeInsets{});

    platform::animateViews(kAnimationSeconds, [&] {
        setFrame(Rect(x, y, width, height));
        table_->setFrame(Rect(0, 0, width, height));
    });

    if (btnSender_ && btnSender_->superview()) btnSender_->superview()->addSubview(shared_from_this());
    addSubview(table_);
}

void MeDropDown::hideDropDown(const Button& anchor) {
    Rect frame = anchor.frame();
    platform::animateViews(kAnimationSeconds, [&] {
        setFrame(Rect(frame.x(), frame.maxY(), frame.width(), 0));
        if (table_) table_->setFrame(Rect(0, 0, frame.width(), 0));
    });
}

long MeDropDown::numberOfSections(TableView&) { return 1; }

double MeDropDown::heightForRow(TableView&, platform::IndexPath) { return kRowHeight; }

long MeDropDown::numberOfRows(TableView&, long) { return static_cast<long>(list_.size()); }

std::shared_ptr<TableViewCell> MeDropDown::makeCell(TableView& table) {
    auto cell = std::make_shared<TableViewCell>(kCellIdentifier);
    cell->textLabel()->setFont(platform::Font::systemFont(15));
    cell->textLabel()->setTextAlignment(platform::TextAlignment::Center);

    // The buttons are framed against the new cell's content view, before the table sizes the cell
    // to its row: the select button covers the whole row, the delete button sits at its right end.
    const auto& content = cell->contentView();
    // The button actions hold only a weak reference, so a cell kept by the table cannot keep a
    // destroyed list alive, and a tap after the list is gone does nothing.
    std::weak_ptr<MeDropDown> weak = std::static_pointer_cast<MeDropDown>(shared_from_this());

    auto select = Button::make(platform::ButtonType::Custom);
    content->addSubview(select);
    select->setFrame(content->frame());
    select->addTarget(
        this, "selectbtn_click:",
        [weak](platform::Control& sender) {
            if (auto self = weak.lock()) self->selectbtn_click(sender);
        },
        ControlEvent::TouchUpInside);

    auto clear = Button::make(platform::ButtonType::Custom);
    clear->setImage(platform::Image::named("close"));
    // For a table 200 wide, the delete button spans x 170 to 190; a content view 40 high puts it
    // at y 10.
    clear->setFrame(Rect(table.frame().width() - kDeleteButtonInset,
                         (content->frame().height() - kDeleteButtonSize) / 2, kDeleteButtonSize, kDeleteButtonSize));
    clear->addTarget(
        this, "clearbtn_click:",
        [weak](platform::Control& sender) {
            if (auto self = weak.lock()) self->clearbtn_click(sender);
        },
        ControlEvent::TouchUpInside);
    content->addSubview(clear);
    return cell;
}

std::shared_ptr<TableViewCell> MeDropDown::cellForRow(TableView& table, platform::IndexPath indexPath) {
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell) cell = makeCell(table);

    long row = indexPath.row;
    cell->textLabel()->setText(itemForTag(row).value_or(""));
    cell->textLabel()->setTextColor(Color::black());
    cell->setTag(row);
    // Tagged with the row and brought forward in their order, so the delete button stays on top of
    // the select button that covers the row.
    const auto& content = cell->contentView();
    // The buttons are collected first because bringSubviewToFront reorders the very subviews being
    // walked.
    std::vector<platform::View*> buttons;
    for (const auto& view : content->subviews())
        if (dynamic_cast<Button*>(view.get())) buttons.push_back(view.get());
    for (platform::View* button : buttons) {
        button->setTag(row);
        content->bringSubviewToFront(button);
    }
    return cell;
}

std::optional<std::string> MeDropDown::itemForTag(long tag) const {
    if (tag < 0 || static_cast<std::size_t>(tag) >= list_.size()) return std::nullopt;
    return list_[static_cast<std::size_t>(tag)];
}

void MeDropDown::selectbtn_click(platform::Control& sender) {
    // The list folds even when the tag names no row.
    if (btnSender_) hideDropDown(*btnSender_);
    std::optional<std::string> item = itemForTag(sender.tag());
    if (!item) return;
    if (btnSender_) btnSender_->setTitle(*item);
    if (delegate_) delegate_->meDropDownDelegateMethod(*item, "sel");
}

void MeDropDown::clearbtn_click(platform::Control& sender) {
    // Read before the reload below hands the sender's cell to another row with another tag.
    long tag = sender.tag();
    std::optional<std::string> item = itemForTag(tag);
    if (!item) return;

    if (table_) {
        for (const auto& cell : table_->visibleCells()) {
            // The row is removed only when a visible cell still carries the tag; the reload then
            // retags the cells, so later taps match the shortened list.
            if (cell->tag() != tag) continue;
            list_.erase(list_.begin() + tag);
            table_->reloadData();
            break;
        }
    }
    // With rows {"a","b"} and the title "a", deleting row 0 leaves {"b"} and sets the title to
    // "b"; an emptied list clears the title.
    if (btnSender_ && btnSender_->currentTitle() == *item)
        btnSender_->setTitle(list_.empty() ? std::string() : list_.front());
    if (delegate_) delegate_->meDropDownDelegateMethod(*item, "del");
}
