/*
 * Builds and drives the share sheet. Availability asks the launch's social apps; text and images
 * may change only until viewWillAppear marks the sheet showing. viewDidLoad lays out a card over a
 * dimmed root view, with a title between the cancel and post buttons, and either button ends in
 * finish, which dismisses once and then runs the completion handler.
 */
#include "platform/social/compose_view_controller.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/running_launch.h"
#include "platform/social/social_apps.h"

namespace platform {

namespace {

constexpr double kSheetWidth = 300;
constexpr double kSheetHeight = 200;
constexpr double kBarHeight = 44;
constexpr double kButtonWidth = 60;
constexpr double kComposeMargin = 10;

std::shared_ptr<Button> sheetButton(const char* title, Rect frame) {
    auto button = std::make_shared<Button>(frame);
    button->setTitle(std::string(title));
    button->setTitleColor(Color::rgb255(0, 122, 255));
    return button;
}

}  // namespace

bool ComposeViewController::isAvailableForServiceType(const std::string& serviceType) {
    // SocialApps::installed() aborts when no launch runs, so that is asked first.
    if (!launchRunning()) return false;
    const SocialApps* apps = SocialApps::installed();
    return apps && apps->isComposerAvailable(serviceType);
}

std::shared_ptr<ComposeViewController> ComposeViewController::composeViewControllerForServiceType(
    const std::string& serviceType) {
    if (!isAvailableForServiceType(serviceType)) return nullptr;
    return std::make_shared<ComposeViewController>(serviceType);
}

ComposeViewController::ComposeViewController(std::string serviceType) : serviceType_(std::move(serviceType)) {}

bool ComposeViewController::setInitialText(const std::string& text) {
    if (showing_) return false;
    text_ = text;
    // Before viewDidLoad there is no label yet; it takes text_ when it is made.
    if (textLabel_) textLabel_->setText(text_);
    return true;
}

bool ComposeViewController::addImage(ImagePtr image) {
    if (!image || showing_) return false;
    images_.push_back(std::move(image));
    return true;
}

void ComposeViewController::finish(ComposeResult result) {
    if (finished_) return;
    finished_ = true;
    // Held here: the presenter lets go of the sheet while dismissing it.
    std::shared_ptr<ViewController> keep = shared_from_this();
    dismissViewController(true);
    // The completion runs only after the dismissal call; a missing handler is skipped.
    if (std::function<void(ComposeResult)> completion = std::move(completion_)) completion(result);
}

void ComposeViewController::viewDidLoad() {
    const ViewPtr& root = view();
    root->setBackgroundColor(Color::black().withAlpha(0.4));
    const Rect bounds = root->bounds();
    // The card is at most 300 wide with a 10 margin each side: in a 320-wide root it is 300 wide
    // at x 10, in a 280-wide root 260 wide at x 10.
    const double width = std::min(kSheetWidth, bounds.width() - 2 * kComposeMargin);
    auto sheet = std::make_shared<View>(
        Rect((bounds.width() - width) / 2, (bounds.height() - kSheetHeight) / 3, width, kSheetHeight));
    sheet->setBackgroundColor(Color::white());
    sheet->setCornerRadius(8);
    root->addSubview(sheet);

    // The title spans the width left between the two 60-wide buttons: 180 in a 300-wide card.
    auto title = std::make_shared<Label>(Rect(kButtonWidth, 0, width - 2 * kButtonWidth, kBarHeight));
    title->setText("新浪微博");
    title->setFont(Font::boldSystemFont(17));
    title->setTextAlignment(TextAlignment::Center);
    sheet->addSubview(title);

    auto cancel = sheetButton(kCancelTitle, Rect(0, 0, kButtonWidth, kBarHeight));
    cancel->addTarget(
        this, "cancel", [this](Control&) { finish(ComposeResult::Cancelled); }, ControlEvent::TouchUpInside);
    sheet->addSubview(cancel);
    auto post = sheetButton(kPostTitle, Rect(width - kButtonWidth, 0, kButtonWidth, kBarHeight));
    post->addTarget(
        this, "post", [this](Control&) { finish(ComposeResult::Done); }, ControlEvent::TouchUpInside);
    sheet->addSubview(post);

    textLabel_ = std::make_shared<Label>(
        Rect(kComposeMargin, kBarHeight, width - 2 * kComposeMargin, kSheetHeight - kBarHeight - kComposeMargin));
    textLabel_->setText(text_);
    textLabel_->setNumberOfLines(0);
    textLabel_->setFont(Font::systemFont(15));
    sheet->addSubview(textLabel_);
}

// From here on setInitialText and addImage refuse changes.
void ComposeViewController::viewWillAppear(bool /*animated*/) { showing_ = true; }

}  // namespace platform
