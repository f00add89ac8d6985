#pragma once
// The look shared by the alert controller and the older alert view: a dimmed layer over the whole
// window with a centred box holding the title, the message, the text fields and the buttons. Two
// buttons stand side by side with the cancel button on the left; more are stacked with the cancel
// button last.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/views/view.h"

namespace platform {

class Button;
class Label;
class TextField;

enum class AlertActionStyle { Default, Cancel, Destructive };

struct AlertButtonSpec {
    std::string title;
    AlertActionStyle style = AlertActionStyle::Default;
    bool enabled = true;
};

class AlertPanel : public View {
public:
    explicit AlertPanel(Rect bounds);
    ~AlertPanel() override;

    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& message() const { return message_; }
    const std::vector<AlertButtonSpec>& buttonSpecs() const { return specs_; }
    const std::vector<std::shared_ptr<TextField>>& textFields() const { return fields_; }
    // The button views, in the order of buttonSpecs().
    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttonViews_; }
    // The box in the middle that holds everything.
    const std::shared_ptr<View>& box() const { return box_; }

    void setFrame(Rect frame) override;
    const char* kind() const override { return "Alert"; }

protected:
    void setContent(std::optional<std::string> title, std::optional<std::string> message,
                    std::vector<AlertButtonSpec> buttons, std::vector<std::shared_ptr<TextField>> fields);
    // A button was tapped; `index` is its place in buttonSpecs().
    virtual void buttonTapped(std::size_t index) = 0;

private:
    void rebuild();
    void centerBox();

    std::optional<std::string> title_, message_;
    std::vector<AlertButtonSpec> specs_;
    std::vector<std::shared_ptr<TextField>> fields_;
    std::vector<std::shared_ptr<Button>> buttonViews_;
    std::shared_ptr<View> box_;
};

}  // namespace platform
