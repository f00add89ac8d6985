#pragma once
// A plain table: rows of cells from a data source, laid out top to bottom, cells reused by
// identifier. Only the rows that fall inside the table's height have cells. Tapping a row's cell
// (outside any control in it) selects the row.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/views/view.h"

namespace platform {

class Label;
class TableView;

struct IndexPath {
    long section = 0, row = 0;
    bool operator==(const IndexPath&) const = default;
};

class TableViewCell : public View {
public:
    // A new cell is 320 x 44 points, as on the phone, until the table sizes it to its row.
    explicit TableViewCell(std::string reuseIdentifier);

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Everything the cell shows goes into the content view, which always fills the cell.
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    const std::shared_ptr<Label>& textLabel() const { return textLabel_; }

    void setFrame(Rect frame) override;
    bool handleTap() override;
    const char* kind() const override { return "TableViewCell"; }

private:
    friend class TableView;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    TableView* table_ = nullptr;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual long numberOfSections(TableView&) { return 1; }
    virtual long numberOfRows(TableView&, long section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath indexPath) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual double heightForRow(TableView&, IndexPath) { return 44; }
    virtual void didSelectRow(TableView&, IndexPath) {}
};

class TableView : public View {
public:
    explicit TableView(Rect frame = {});
    ~TableView() override;

    // Non-owning; the owner clears them.
    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    TableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }

    // Asks the data source again for the rows and the cells of the visible ones.
    void reloadData();
    // A cell waiting for reuse under that identifier; nullptr when none waits.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    // The cells on screen, top to bottom.
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    // The row of a visible cell; nullopt-like {-1, -1} for any other.
    IndexPath indexPathForCell(const TableViewCell& cell) const;
    long numberOfRows() const { return rowCount_; }

    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(Color c) { separatorColor_ = c; }
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(EdgeInsets insets) { separatorInset_ = insets; }

    // The rows load when the table first gets a superview or a new size, as on the phone.
    void setFrame(Rect frame) override;
    void didMoveToSuperview() override;
    const char* kind() const override { return "TableView"; }

private:
    friend class TableViewCell;
    void cellTapped(const TableViewCell& cell);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    std::vector<std::pair<IndexPath, std::shared_ptr<TableViewCell>>> visible_;
    std::multimap<std::string, std::shared_ptr<TableViewCell>> reusable_;
    long rowCount_ = 0;
    Color separatorColor_ = Color::rgb255(200, 199, 204);
    EdgeInsets separatorInset_{0, 15, 0, 0};
    bool loaded_ = false;
};

}  // namespace platform
