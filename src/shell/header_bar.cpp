// The header bar over the web view: title, back, reload and share. Nothing builds it in normal
// operation (the strip above the web view stays empty); it is kept for a page shown with a bar.
#include <string>

#include "core/utils.h"
#include "platform/launch/launch_context.h"
#include "shell/system_version.h"
#include "shell/tarnu_vc.h"

namespace {

// The side of each header button and the height of the title label.
constexpr double kHeaderIconSize = 28;

// Makes a custom button of icon size at (x, y) that calls action on target at touch-up inside.
// actionName is handed to addTarget together with that closure.
std::shared_ptr<platform::Button> iconButton(double x, double y, const char* image, tarnuVc* target,
                                             const char* actionName, void (tarnuVc::*action)()) {
    auto button =
        platform::Button::make(platform::ButtonType::Custom, platform::Rect(x, y, kHeaderIconSize, kHeaderIconSize));
    button->setImage(platform::Image::named(image));
    button->addTarget(
        target, actionName, [target, action](platform::Control&) { (target->*action)(); },
        platform::ControlEvent::TouchUpInside);
    return button;
}

}  // namespace

void tarnuVc::loadHeardSubView() {
    platform::LaunchContext& launch = platform::LaunchContext::current();
    const double width = launch.mainScreen().bounds().width();
    const double strip = shell::headerStripHeight(launch.device().systemVersion);
    // With a status strip the bar is 64 high, otherwise 44, and the icons sit centred in the part
    // below the strip. Example: a strip of 20 gives y = (64 − 20 − 28) / 2 + 20 = 28; no strip
    // gives (44 − 0 − 28) / 2 = 8.
    const double bar = strip > 0 ? 64.0 : 44.0;
    const double y = (bar - strip - kHeaderIconSize) / 2 + strip;

    btnBack = iconButton(10, y, "h5_back", this, "gotoBack", &tarnuVc::gotoBack);
    btnBack->setHidden(true);
    // Share sits 38 from the right edge and reload 38 to its left. The title keeps 76 clear on
    // each side, so width − 152 remains for it.
    btnShare = iconButton(width - 38, y, "h5_share", this, "gotoShare", &tarnuVc::gotoShare);
    btnRefresh = iconButton(width - 76, y, "h5_refresh", this, "refresh", &tarnuVc::refresh);

    labelTitle = std::make_shared<platform::Label>(platform::Rect(76, y, width - 152, kHeaderIconSize));
    labelTitle->setText("沃恩网 - 铁壁小将");
    labelTitle->setTextAlignment(platform::TextAlignment::Center);
    labelTitle->setFont(platform::Font::boldSystemFont(16));
    labelTitle->setTextColor(platform::Color::white());

    headerView->addSubview(labelTitle);
    headerView->addSubview(btnShare);
    headerView->addSubview(btnRefresh);
    headerView->addSubview(btnBack);
}

void tarnuVc::setHeaderTitle(const std::optional<std::string>& title) {
    // A null title clears the label. Before loadHeardSubView has run there is no label, so nothing
    // happens.
    if (labelTitle) labelTitle->setText(title.value_or(""));
}

void tarnuVc::gotoBack() {
    if (gameWebView) gameWebView->goBack();
}

void tarnuVc::refresh() {
    if (gameWebView) gameWebView->reload();
}

void tarnuVc::gotoShare() {
    // A share title or link left empty falls back to the header title and to the page's current
    // URL.
    if (Utils::stringIsEmpty(shareTitle) && labelTitle) shareTitle = labelTitle->text();
    if (Utils::stringIsEmpty(shareLink) && gameWebView) shareLink = gameWebView->url();
    shareImage = platform::Image::named("user_logo");
    if (shareIcon && shareIcon->find("http://") != std::string::npos) {
        platform::HttpRequest request;
        request.url = *shareIcon;
        request.bodyLimit = platform::kPictureBodyLimit;
        const platform::HttpResponse response = platform::LaunchContext::current().http().sendSync(request);
        // Bytes that are no picture give no image, as on the phone.
        const std::optional<platform::Size> size =
            response.answered() ? platform::imagePixelSize(response.body) : std::nullopt;
        shareImage = size ? std::make_shared<const platform::Image>(*shareIcon, *size) : nullptr;
    }
    showShareView();
}
