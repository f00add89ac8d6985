/*
 * Puts a HUD on the given view, or on the application's key window when the view is null, and does
 * nothing when neither exists. The icon variants show an image from the HUD image folder and
 * schedule their own hide; the message variant returns the HUD so that its caller can hide it
 * later.
 */
#include "core/hud_shortcuts.h"

#include "platform/launch/launch_context.h"
#include "platform/views/application.h"
#include "platform/views/hud.h"
#include "platform/views/image.h"
#include "platform/views/image_view.h"
#include "platform/views/window.h"

namespace {

// The key window of the running launch stands in for a null view, and that window can be null too.
platform::View* viewOrKeyWindow(platform::View* view) {
    return view ? view : platform::LaunchContext::current().application().keyWindow();
}

}  // namespace

void HudShortcuts::show(const std::optional<std::string>& text, const std::string& icon, platform::View* view) {
    platform::View* target = viewOrKeyWindow(view);
    if (!target) return;
    auto hud = platform::Hud::showHUDAddedTo(*target, true);
    hud->setLabelText(text);
    hud->setCustomView(std::make_shared<platform::ImageView>(platform::Image::named(kImageFolder + icon)));
    hud->setMode(platform::HudMode::CustomView);
    // This is set before the delayed hide below, so that hiding also takes the HUD out of its
    // view.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, kIconSeconds);
}

void HudShortcuts::showError(const std::optional<std::string>& text, platform::View* view) {
    show(text, "error.png", view);
}

void HudShortcuts::showSuccess(const std::optional<std::string>& text, platform::View* view) {
    show(text, "success.png", view);
}

std::shared_ptr<platform::Hud> HudShortcuts::showMessag(const std::optional<std::string>& text, platform::View* view) {
    platform::View* target = viewOrKeyWindow(view);
    if (!target) return nullptr;
    auto hud = platform::Hud::showHUDAddedTo(*target, true);
    hud->setLabelText(text);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setDimBackground(true);
    return hud;
}
