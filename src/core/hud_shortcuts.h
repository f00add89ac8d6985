#pragma once
// Shortcuts the system adds to the HUD: self-hiding icon HUDs and a message HUD. Main thread only.
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Hud;
class View;
}  // namespace platform

class HudShortcuts {
public:
    HudShortcuts() = delete;

    // The bundle folder that holds the HUD's images.
    static constexpr const char* kImageFolder = "hud/";
    static constexpr double kIconSeconds = 0.7;

    // An icon HUD with the text on `view` (the key window when null) that hides and removes itself
    // after 0.7 seconds; `icon` is an image file name inside the HUD's image folder.
    static void show(const std::optional<std::string>& text, const std::string& icon, platform::View* view);
    static void showError(const std::optional<std::string>& text, platform::View* view);    // "error.png"
    static void showSuccess(const std::optional<std::string>& text, platform::View* view);  // "success.png"
    // A HUD with the text over a dimmed background, removed once its caller hides it; nullptr when
    // there is neither a view nor a key window.
    static std::shared_ptr<platform::Hud> showMessag(const std::optional<std::string>& text, platform::View* view);
};
