// The panel that shows a new guest account's name and password, the picture of it saved to the
// photo album, and the button that opens the game.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "account/login_panel_style.h"
#include "account/panel_actions.h"
#include "core/hb_rsa_handler.h"
#include "platform/launch/launch_context.h"
#include "platform/views/label.h"
#include "platform/views/photo_album.h"
#include "shell/tarnu_vc.h"

using platform::Rect;

namespace {

// Rows under the title 4, 10, 14 and 10 points apart, as the design's single-precision sums give them.
constexpr double kTitleY = 61.8934;
constexpr double kGuestNameY = 104.0609;
constexpr double kGuestPasswordY = 152.2285;
constexpr double kButtonY = 204.3961;
constexpr double kNoteY = 252.5637;

Rect rowAt(double top) { return Rect(account::kFieldX, top, account::kFieldWidth, account::kFieldHeight); }

std::shared_ptr<platform::Label> credentialLabel(Rect frame, const std::string& text) {
    auto label = std::make_shared<platform::Label>(frame);
    label->setText(text);
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setFont(platform::Font::systemFont(14));
    label->setTextColor(account::labelTextColor());
    label->setBorderWidth(1);
    label->setBorderColor(account::fieldBorderColor());
    label->setCornerRadius(account::kFieldCorner);
    label->setClipsToBounds(true);
    return label;
}

}  // namespace

void tarnuVc::gotofastLoginSuccessedView(const std::optional<std::string>& name,
                                         const std::optional<std::string>& pwd) {
    if (otherLoginMainView) otherLoginMainView->setHidden(true);

    std::shared_ptr<platform::View> panel = baseViewAndHasBackBtn(false, false);
    if (vnLoginView) panel->setFrame(vnLoginView->frame());
    view()->addSubview(panel);

    creatLabelForBaseView(*panel, "游客账号申请成功", rowAt(kTitleY));

    auto nameLabel = credentialLabel(rowAt(kGuestNameY), name.value_or(""));
    creatLabelIconForBaseView(*nameLabel, "fastlogin_user_icon");
    panel->addSubview(nameLabel);

    // A block that does not decipher leaves the password out rather than showing something wrong.
    std::optional<std::string> password;
    if (handler && pwd) password = handler->decryptWithPrivatecKey(*pwd);
    auto passwordLabel = credentialLabel(rowAt(kGuestPasswordY), password.value_or(""));
    creatLabelIconForBaseView(*passwordLabel, "fastlogin_pwd_icon");
    panel->addSubview(passwordLabel);

    auto enter = platform::Button::make(platform::ButtonType::Custom, rowAt(kButtonY));
    enter->setTitle("立 即 登 录");
    enter->setTitleColor(platform::Color::white());
    enter->setTitleFont(platform::Font::boldSystemFont(16));
    enter->setContentHorizontalAlignment(platform::ContentHorizontalAlignment::Center);
    enter->setBackgroundColor(account::primaryButtonColor());
    enter->setCornerRadius(account::kFieldCorner);
    enter->setClipsToBounds(true);
    account::addControllerAction(*enter, *this, "fastLoginSuccessed:", &tarnuVc::fastLoginSuccessed);
    panel->addSubview(enter);

    auto note = std::make_shared<platform::Label>(rowAt(kNoteY));
    note->setText("账号密码已经截图保存至设备相册请妥善保管");
    note->setTextAlignment(platform::TextAlignment::Center);
    note->setFont(platform::Font::systemFont(12));
    note->setTextColor(platform::Color::rgb255(255, 90, 0));
    panel->addSubview(note);

    // screenshotDone: the picture needs nothing more.
    makeScreenShotCompletion([](const platform::Picture&) {});
}

void tarnuVc::makeScreenShotCompletion(const std::function<void(const platform::Picture& picture)>& completion) {
    // Taken in the same pass that added the panel: the picture holds the name and the password.
    platform::PhotoAlbum& album = platform::LaunchContext::current().photoAlbum();
    platform::Picture picture = album.pictureOf(*view());
    completion(picture);
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    album.save(picture, [weak, picture](bool saved) {
        if (auto alive = std::static_pointer_cast<tarnuVc>(weak.lock())) alive->image(picture, saved);
    });
}

void tarnuVc::image(const platform::Picture& /*picture*/, bool /*saved*/) {}

void tarnuVc::fastLoginSuccessed(platform::Control& sender) {
    if (platform::View* panel = sender.superview()) panel->setHidden(true);
    gotogame();
}
