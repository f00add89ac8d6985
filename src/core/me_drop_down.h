#pragma once
// A list that unfolds under a button: tapping a row puts its text on the button and reports the
// choice; the small delete button of a row removes the text and reports the deletion. The log-in-again
// panel uses it to pick among the saved account names. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/views/table_view.h"
#include "platform/views/view.h"

namespace platform {
class Button;
class Control;
}  // namespace platform

class MeDropDownDelegate {
public:
    virtual ~MeDropDownDelegate() = default;
    // `action` is "sel" for a chosen row, "del" for a deleted one; `item` is the row's text.
    virtual void meDropDownDelegateMethod(const std::string& item, const std::string& action) = 0;
};

class MeDropDown : public platform::View, public platform::TableViewDataSource, public platform::TableViewDelegate {
public:
    static constexpr double kRowHeight = 40;
    static constexpr double kDeleteButtonSize = 20;
    static constexpr double kDeleteButtonInset = 30;  // its left edge, from the table's right edge
    static constexpr double kAnimationSeconds = 0.5;
    static constexpr const char* kCellIdentifier = "Cell";

    // Builds the list and opens it, `height` high, directly under `anchor` and as wide, inside the
    // anchor's superview (nowhere when the anchor has none).
    static std::shared_ptr<MeDropDown> initDropDown(const std::shared_ptr<platform::Button>& anchor, double height,
                                                    const std::vector<std::string>& list);

    MeDropDown();
    ~MeDropDown() override;

    // Folds the list to zero height under `anchor`. The view stays in its superview.
    void hideDropDown(const platform::Button& anchor);

    long numberOfSections(platform::TableView& table) override;
    double heightForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    long numberOfRows(platform::TableView& table, long section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        platform::IndexPath indexPath) override;

    // Row button actions; the sender's tag is the row index.
    void selectbtn_click(platform::Control& sender);
    void clearbtn_click(platform::Control& sender);

    const std::shared_ptr<platform::TableView>& table() const { return table_; }
    void setTable(std::shared_ptr<platform::TableView> table) { table_ = std::move(table); }
    const std::shared_ptr<platform::Button>& btnSender() const { return btnSender_; }
    void setBtnSender(std::shared_ptr<platform::Button> button) { btnSender_ = std::move(button); }
    const std::vector<std::string>& list() const { return list_; }
    // Replaces the rows without reloading the table, as the property setter always did.
    void setList(std::vector<std::string> list) { list_ = std::move(list); }
    // Non-owning; the owner clears it before it goes.
    MeDropDownDelegate* delegate() const { return delegate_; }
    void setDelegate(MeDropDownDelegate* delegate) { delegate_ = delegate; }

private:
    void open(double height, const std::vector<std::string>& list);
    // The text of the row a button is tagged with; nullopt when the tag names no row (a stale cell
    // after the rows were replaced), so such a tap cannot read past the list.
    std::optional<std::string> itemForTag(long tag) const;
    std::shared_ptr<platform::TableViewCell> makeCell(platform::TableView& table);

    std::shared_ptr<platform::TableView> table_;
    std::shared_ptr<platform::Button> btnSender_;
    std::vector<std::string> list_;
    MeDropDownDelegate* delegate_ = nullptr;
};
