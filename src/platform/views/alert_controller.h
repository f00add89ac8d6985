#pragma once
// The alert controller: a title, a message, actions with styles and optional text fields, shown by
// presenting it from a controller. Tapping an action dismisses the alert, then runs the action's
// handler.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/views/alert_panel.h"
#include "platform/views/view_controller.h"

namespace platform {

class TextField;

class AlertAction {
public:
    using Handler = std::function<void(AlertAction&)>;
    AlertAction(std::string title, AlertActionStyle style, Handler handler)
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}
    static std::shared_ptr<AlertAction> make(std::string title, AlertActionStyle style, Handler handler = {}) {
        return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
    }

    const std::string& title() const { return title_; }
    AlertActionStyle style() const { return style_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

private:
    friend class AlertController;
    std::string title_;
    AlertActionStyle style_;
    Handler handler_;
    bool enabled_ = true;
};

enum class AlertControllerStyle { ActionSheet, Alert };

class AlertController : public ViewController {
public:
    AlertController(std::optional<std::string> title, std::optional<std::string> message, AlertControllerStyle style);
    static std::shared_ptr<AlertController> make(std::optional<std::string> title, std::optional<std::string> message,
                                                 AlertControllerStyle style = AlertControllerStyle::Alert);

    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& message() const { return message_; }
    AlertControllerStyle preferredStyle() const { return style_; }

    // A second cancel action is refused (one log line): an alert has one way to cancel.
    void addAction(std::shared_ptr<AlertAction> action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
    // Adds a field under the message; `configure` runs on it at once.
    void addTextField(const std::function<void(TextField&)>& configure = {});
    const std::vector<std::shared_ptr<TextField>>& textFields() const { return fields_; }

protected:
    void loadView() override;

private:
    class Panel;
    void refresh();
    void actionTapped(std::size_t index);

    std::optional<std::string> title_, message_;
    AlertControllerStyle style_;
    std::vector<std::shared_ptr<AlertAction>> actions_;
    std::vector<std::shared_ptr<TextField>> fields_;
};

}  // namespace platform
