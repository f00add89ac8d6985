// The share sheet: a row of share targets over a dark cover. Nothing makes its container (shareView
// stays null), so the sheet never shows; the header bar's share button would open it.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/launch/launch_context.h"
#include "platform/views/button.h"
#include "platform/views/image.h"
#include "platform/views/image_view.h"
#include "platform/views/label.h"
#include "shell/tarnu_vc.h"

namespace {

// loadShareSubView rebuilds the sheet inside shareView: it clears the old subviews, then adds a
// translucent black cover, a centred row of target buttons, an icon and title line above the row,
// and a close button near the bottom. Each target button carries a tag, and gotoShareAction maps
// that tag to a share method and then hides the sheet. showShareView and hideShareView only toggle
// visibility, and they do nothing while shareView is null.
constexpr double kTargetSize = 60;
constexpr double kTargetGap = 20;
constexpr double kTitleGap = 80;  // between the title's top and the row's top
constexpr double kShareIconSize = 40;
constexpr double kTitleWidth = 120;
constexpr double kCloseSize = 40;
constexpr double kCloseFromBottom = 80;

// One button of the row: tag is the value gotoShareAction switches on, and image is the asset name
// passed to Image::named.
struct ShareTargetButton {
    long tag;
    const char* image;
};

}  // namespace

void tarnuVc::showShareView() {
    if (shareView) shareView->setHidden(false);
}

void tarnuVc::hideShareView() {
    if (shareView) shareView->setHidden(true);
}

void tarnuVc::loadShareSubView() {
    if (!shareView) return;
    // Removing every subview first lets a second load replace the sheet instead of stacking
    // another copy over it.
    while (!shareView->subviews().empty()) {
        std::shared_ptr<platform::View> last = shareView->subviews().back();  // alive while it leaves
        last->removeFromSuperview();
    }
    const platform::Rect screen = platform::LaunchContext::current().mainScreen().bounds();

    auto cover = std::make_shared<platform::View>(screen);
    cover->setBackgroundColor(platform::Color::black());
    cover->setAlpha(0.8);
    shareView->addSubview(cover);

    std::vector<ShareTargetButton> targets;
    // The WeChat chat and moments targets are added only when WeChat is installed, so the row
    // holds either two or four buttons.
    if (platform::LaunchContext::current().weChat().isWXAppInstalled()) {
        targets.push_back({1, "s_wx"});
        targets.push_back({2, "s_pyq"});
    }
    targets.push_back({3, "s_qq"});
    targets.push_back({4, "s_wb"});

    // The 30 is half of kTargetSize, which centres the row vertically on the screen.
    const double rowTop = screen.height() / 2 - 30;
    // With four targets the row is 4 × 80 − 20 = 300 wide, so on a 375-wide screen x starts at
    // 37.5; with two it is 140 wide and starts at 117.5.
    const double rowWidth = static_cast<double>(targets.size()) * (kTargetSize + kTargetGap) - kTargetGap;
    double x = (screen.width() - rowWidth) / 2;
    for (const ShareTargetButton& target : targets) {
        auto button = std::make_shared<platform::Button>(platform::Rect(x, rowTop, kTargetSize, kTargetSize));
        button->setTag(target.tag);
        button->setImage(platform::Image::named(target.image));
        button->addTarget(
            this, "gotoShareAction:", [this](platform::Control& sender) { gotoShareAction(sender); },
            platform::ControlEvent::TouchUpInside);
        shareView->addSubview(button);
        x += kTargetSize + kTargetGap;
    }

    // Centres the icon and title as one 160-wide block: on a 375-wide screen the icon starts at
    // 107.5 and the title at 147.5.
    const double titleLeft = (screen.width() - kShareIconSize - kTitleWidth) / 2;
    auto icon = std::make_shared<platform::ImageView>(platform::Image::named("h5_share"));
    icon->setFrame(platform::Rect(titleLeft, rowTop - kTitleGap, kShareIconSize, kShareIconSize));
    shareView->addSubview(icon);
    auto title = std::make_shared<platform::Label>(
        platform::Rect(titleLeft + kShareIconSize, rowTop - kTitleGap, kTitleWidth, kShareIconSize));
    title->setText("分享到");
    title->setTextColor(platform::Color::white());
    title->setFont(platform::Font::systemFont(32));
    title->setTextAlignment(platform::TextAlignment::Center);
    shareView->addSubview(title);

    // The close button is centred horizontally, with its top 80 points above the screen's bottom
    // edge.
    auto close = std::make_shared<platform::Button>(
        platform::Rect((screen.width() - kCloseSize) / 2, screen.height() - kCloseFromBottom, kCloseSize, kCloseSize));
    close->setImage(platform::Image::named("s_close"));
    close->addTarget(
        this, "hideShareView", [this](platform::Control&) { hideShareView(); }, platform::ControlEvent::TouchUpInside);
    shareView->addSubview(close);
}

// Tags 1 to 4 match the type numbers of getharecontent. An unknown tag shares nothing, but the
// sheet is still hidden.
void tarnuVc::gotoShareAction(platform::Control& sender) {
    switch (sender.tag()) {
    case 1:
        gotoShareWx(platform::kWeChatSceneSession);
        break;
    case 2:
        gotoShareWx(platform::kWeChatSceneTimeline);
        break;
    case 3:
        gotoShareQQ();
        break;
    case 4:
        gotoShareWb();
        break;
    default:
        break;
    }
    hideShareView();
}
