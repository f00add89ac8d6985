#pragma once
// The system's share composer for a social service (Sina Weibo): a sheet with the text to post, the
// attached images and two buttons, presented over the application. The player sends or cancels;
// the sheet then goes away by itself and the completion handler learns which.
//
//     if (!ComposeViewController::isAvailableForServiceType(kServiceTypeSinaWeibo)) return;
//     auto composer = ComposeViewController::composeViewControllerForServiceType(kServiceTypeSinaWeibo);
//     composer->setInitialText("text http://link");
//     controller.presentViewController(composer, true);
//     composer->setCompletionHandler([](ComposeResult result) { ... });
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/views/button.h"
#include "platform/views/image.h"
#include "platform/views/label.h"
#include "platform/views/view_controller.h"

namespace platform {

inline constexpr const char* kServiceTypeSinaWeibo = "com.apple.social.sinaweibo";

enum class ComposeResult { Cancelled = 0, Done = 1 };

class ComposeViewController : public ViewController {
public:
    // Whether the running launch's device has an account for the service (the backend's social
    // apps say); false without a launch.
    static bool isAvailableForServiceType(const std::string& serviceType);
    // A composer for the service; nullptr when it is not available.
    static std::shared_ptr<ComposeViewController> composeViewControllerForServiceType(const std::string& serviceType);

    explicit ComposeViewController(std::string serviceType);

    const std::string& serviceType() const { return serviceType_; }
    // False, and nothing changes, once the sheet shows (as on the phone).
    bool setInitialText(const std::string& text);
    const std::string& initialText() const { return text_; }
    // False for no image, or once the sheet shows.
    bool addImage(ImagePtr image);
    const std::vector<ImagePtr>& images() const { return images_; }
    void setCompletionHandler(std::function<void(ComposeResult)> handler) { completion_ = std::move(handler); }

    // The player's answer (the sheet's buttons call it): the sheet is dismissed, then the
    // completion handler runs. Only the first answer counts.
    void finish(ComposeResult result);
    bool finished() const { return finished_; }

    // The titles of the sheet's buttons.
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kPostTitle = "发送";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::string serviceType_;
    std::string text_;
    std::vector<ImagePtr> images_;
    std::function<void(ComposeResult)> completion_;
    bool showing_ = false;
    bool finished_ = false;
    std::shared_ptr<Label> textLabel_;
};

}  // namespace platform
