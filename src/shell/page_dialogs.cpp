// The page's alert, confirm and prompt dialogs as native alerts presented from this controller.
// The page waits until its completion is called, so each completion is called exactly once: when
// the player taps, or at once with the neutral answer when no dialog can be shown.
#include <memory>
#include <string>

#include "platform/views/alert_controller.h"
#include "platform/views/text_field.h"
#include "shell/tarnu_vc.h"

namespace {

constexpr const char* kDialogTitle = "提示";
constexpr const char* kConfirmButton = "确认";
constexpr const char* kCancelButton = "取消";
constexpr const char* kDoneButton = "完成";

// The completion wrapped so that a second call (a second tap racing the dismissal) is dropped.
template <class... Args>
std::function<void(Args...)> once(std::function<void(Args...)> done) {
    auto pending = std::make_shared<std::function<void(Args...)>>(std::move(done));
    return [pending](Args... args) {
        if (!*pending) return;
        auto call = std::move(*pending);
        *pending = nullptr;
        call(args...);
    };
}

}  // namespace

void tarnuVc::runJavaScriptAlert(platform::WebView& /*webView*/, const std::string& message,
                                 const platform::FrameInfo& /*frame*/, std::function<void()> done) {
    auto answer = once<>(std::move(done));
    auto alert = platform::AlertController::make(kDialogTitle, message);
    alert->addAction(platform::AlertAction::make(kConfirmButton, platform::AlertActionStyle::Default,
                                                 [answer](platform::AlertAction&) { answer(); }));
    if (!presentViewController(alert, true)) answer();
}

void tarnuVc::runJavaScriptConfirm(platform::WebView& /*webView*/, const std::string& message,
                                   const platform::FrameInfo& /*frame*/, std::function<void(bool)> done) {
    auto answer = once<bool>(std::move(done));
    auto alert = platform::AlertController::make(kDialogTitle, message);
    alert->addAction(platform::AlertAction::make(kCancelButton, platform::AlertActionStyle::Cancel,
                                                 [answer](platform::AlertAction&) { answer(false); }));
    alert->addAction(platform::AlertAction::make(kConfirmButton, platform::AlertActionStyle::Default,
                                                 [answer](platform::AlertAction&) { answer(true); }));
    if (!presentViewController(alert, true)) answer(false);
}

void tarnuVc::runJavaScriptTextInput(platform::WebView& /*webView*/, const std::string& prompt,
                                     const std::optional<std::string>& defaultText,
                                     const platform::FrameInfo& /*frame*/,
                                     std::function<void(std::optional<std::string>)> done) {
    auto answer = once<std::optional<std::string>>(std::move(done));
    auto alert = platform::AlertController::make(prompt, std::string());
    alert->addTextField([&defaultText](platform::TextField& field) { field.setText(defaultText.value_or("")); });
    // The alert owns its field; the action holds it weakly so that the alert is not kept alive by
    // its own action.
    std::weak_ptr<platform::TextField> field = alert->textFields().back();
    alert->addAction(platform::AlertAction::make(kDoneButton, platform::AlertActionStyle::Default,
                                                 [answer, field](platform::AlertAction&) {
                                                     const auto shown = field.lock();
                                                     answer(shown ? shown->text() : std::string());
                                                 }));
    // No cancel button: the page never receives null from a prompt.
    if (!presentViewController(alert, true)) answer(std::string());
}
