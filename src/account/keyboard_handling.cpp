// Keyboard handling of every login field: raising the panels above the keyboard and putting them
// back, ending editing on return or a tap outside, and the 20-character limit per field.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/utf16.h"
#include "platform/launch/launch_context.h"
#include "platform/views/animation.h"
#include "platform/views/keyboard.h"
#include "shell/tarnu_vc.h"

namespace {

constexpr std::size_t kFieldLimit = 20;  // UTF-16 units, as the platform's strings count
// How much of the account-login panel may stay behind the keyboard.
constexpr double kAllowedCover = 60;
constexpr double kRaiseSeconds = 0.3;

}  // namespace

void tarnuVc::keyboardWasShown(const platform::Notification& notification) {
    if (!vnLoginView || !notification.userInfo.is_object()) return;
    const auto begin = notification.userInfo.find(platform::kKeyboardFrameBeginUserInfoKey);
    if (begin == notification.userInfo.end()) return;
    const std::optional<platform::Rect> keyboard = platform::rectFromJson(*begin);
    if (!keyboard) return;

    const double screenHeight = platform::LaunchContext::current().mainScreen().bounds().height();
    const platform::Rect panel = vnLoginView->frame();
    const double freeBelow = screenHeight - panel.y() - panel.height();
    const double raise = std::trunc(keyboard->height() - freeBelow - kAllowedCover);

    platform::animateViews(kRaiseSeconds, [&] {
        if (raise < 1) return;
        const platform::Rect raised(panel.x(), panel.y() - raise, panel.width(), panel.height());
        vnLoginView->setFrame(raised);
        for (const auto& other : {fastRegView, otherLoginMainView, mobileRegView})
            if (other) other->setFrame(raised);
    });
}

bool tarnuVc::textFieldShouldReturn(platform::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void tarnuVc::textFieldDidEndEditing(platform::TextField& /*field*/) { setViewFrame(); }

bool tarnuVc::shouldChangeCharactersInRange(platform::TextField& field, platform::TextRange range,
                                            const std::string& replacement) {
    if (replacement == "\n") return true;
    const std::string& text = field.text();
    const std::size_t from = core::utf16PrefixBytes(text, range.location);
    const std::size_t to = core::utf16PrefixBytes(text, range.location + range.length);
    const std::string combined = text.substr(0, from) + replacement + text.substr(std::max(from, to));
    if (core::utf16Length(combined) <= kFieldLimit) return true;
    // Cut on a character boundary: an emoji that would straddle the limit is left out whole.
    field.setText(core::utf16Prefix(combined, kFieldLimit));
    return false;
}

void tarnuVc::tapDown() { platform::LaunchContext::current().application().sendResignFirstResponder(); }
