/*
 * Lays out a table's rows top to bottom from a data source and keeps cells for reuse. reloadData
 * is the one place that builds rows: it parks every visible cell in the reuse pool under its
 * identifier, then asks the data source for sections, rows and cells. Only rows whose top lies
 * above the table's height get a cell, which is framed, added as a subview and recorded in
 * visible_. While visible, a cell holds a back pointer to its table, so a tap reaches cellTapped
 * and then the delegate's didSelectRow with the row found by pointer.
 */
#include "platform/views/table_view.h"

#include <algorithm>

#include "platform/views/label.h"

namespace platform {

TableViewCell::TableViewCell(std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(Color::white());
    contentView_ = std::make_shared<View>(bounds());
    textLabel_ = std::make_shared<Label>(Rect(15, 0, 290, 44));
    contentView_->addSubview(textLabel_);
    addSubview(contentView_);
}

void TableViewCell::setFrame(Rect frame) {
    View::setFrame(frame);
    // Returns early while the content view does not exist yet, so textLabel_ is touched only once
    // both are built.
    if (!contentView_) return;
    contentView_->setFrame(bounds());
    // The label keeps a 15-point margin on each side; a cell 20 wide gives max(0, -10) = 0 rather
    // than a negative width.
    textLabel_->setFrame(Rect(15, 0, std::max(0.0, frame.width() - 30), frame.height()));
}

bool TableViewCell::handleTap() {
    if (table_) table_->cellTapped(*this);
    // Only a cell attached to a table counts the tap as handled; a cell in the reuse pool has
    // table_ cleared and answers false.
    return table_ != nullptr;
}

TableView::TableView(Rect frame) : View(frame) {}

TableView::~TableView() {
    // Cells can outlive the table, so each visible cell's back pointer is cleared and a later tap
    // finds no table.
    for (auto& [path, cell] : visible_) cell->table_ = nullptr;
}

void TableView::setFrame(Rect frame) {
    // Comparing sizes before and after means a move alone reloads nothing.
    Size before = this->frame().size;
    View::setFrame(frame);
    // A new size shows a different set of rows.
    if ((loaded_ || dataSource_) && !(before == frame.size)) reloadData();
}

void TableView::didMoveToSuperview() {
    // Loads only on the first attachment; a table already loaded by a resize keeps its rows.
    if (!loaded_ && dataSource_) reloadData();
}

void TableView::reloadData() {
    loaded_ = true;
    for (auto& [path, cell] : visible_) {
        cell->table_ = nullptr;
        cell->removeFromSuperview();
        // The multimap holds several cells under one identifier, and dequeue takes any of them.
        reusable_.emplace(cell->reuseIdentifier(), cell);
    }
    visible_.clear();
    // Reset before the data source check, so a table without one reports zero rows.
    rowCount_ = 0;
    if (!dataSource_) return;
    double y = 0;
    long sections = dataSource_->numberOfSections(*this);
    for (long section = 0; section < sections; ++section) {
        long rows = dataSource_->numberOfRows(*this, section);
        rowCount_ += rows;
        for (long row = 0; row < rows; ++row) {
            IndexPath path{section, row};
            double height = delegate_ ? delegate_->heightForRow(*this, path) : 44;
            // All rows add their height to y, but only rows starting above the bottom edge get
            // cells: a 100-point table with 44-point rows asks for rows at tops 0, 44 and 88, and
            // none for the row at 132.
            if (y < this->frame().height()) {
                auto cell = dataSource_->cellForRow(*this, path);
                // A null cell leaves its row blank and unselectable, since it never enters
                // visible_.
                if (cell) {
                    cell->setFrame(Rect(0, y, this->frame().width(), height));
                    cell->table_ = this;
                    addSubview(cell);
                    visible_.emplace_back(path, std::move(cell));
                }
            }
            y += height;
        }
    }
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    auto it = reusable_.find(identifier);
    if (it == reusable_.end()) return nullptr;
    auto cell = std::move(it->second);
    reusable_.erase(it);
    return cell;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [path, cell] : visible_) cells.push_back(cell);
    return cells;
}

IndexPath TableView::indexPathForCell(const TableViewCell& cell) const {
    for (const auto& [path, c] : visible_)
        if (c.get() == &cell) return path;
    return {-1, -1};
}

void TableView::cellTapped(const TableViewCell& cell) {
    IndexPath path = indexPathForCell(cell);
    // A cell not found comes back as {-1, -1} and selects nothing, as does a table with no
    // delegate.
    if (path.row >= 0 && delegate_) delegate_->didSelectRow(*this, path);
}

}  // namespace platform
