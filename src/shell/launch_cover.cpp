// The launch cover: the launch image that fits the screen, over everything until the first page
// has loaded (or at once out of the way for a logged-out player).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/launch/launch_context.h"
#include "platform/storage/bundle.h"
#include "shell/tarnu_vc.h"

platform::ImagePtr tarnuVc::getTheLaunchImage() const {
    platform::LaunchContext& launch = platform::LaunchContext::current();
    const platform::Size screen = launch.mainScreen().bounds().size;
    const platform::InterfaceOrientation orientation = launch.application().statusBarOrientation();
    // Portrait and upside-down portrait take the "Portrait" entries; every other orientation,
    // unknown ones included, takes "Landscape".
    const std::string wanted = orientation == platform::InterfaceOrientation::Portrait ||
                                       orientation == platform::InterfaceOrientation::PortraitUpsideDown
                                   ? "Portrait"
                                   : "Landscape";

    std::optional<std::string> name;
    // An entry must match the screen size exactly and also the orientation. When UILaunchImages is
    // missing or is not an array, no image is picked.
    const nlohmann::json entries = launch.bundle().infoValue("UILaunchImages");
    if (entries.is_array()) {
        for (const nlohmann::json& entry : entries) {
            if (!entry.is_object()) continue;
            // A missing or non-string field reads as empty text. Empty text matches no orientation
            // and is passed to sizeFromString as it is.
            const auto text = [&entry](const char* key) {
                auto it = entry.find(key);
                return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
            };
            const platform::Size size = platform::Bundle::sizeFromString(text("UILaunchImageSize"));
            if (size.width != screen.width || size.height != screen.height) continue;
            if (text("UILaunchImageOrientation") != wanted) continue;
            // A later match replaces an earlier one.
            auto found = entry.find("UILaunchImageName");
            // A matching entry without a string name clears any earlier pick and leaves nullopt.
            name = found != entry.end() && found->is_string() ? std::optional<std::string>(found->get<std::string>())
                                                              : std::nullopt;
        }
    }
    // No match gives a null image, which addBackgroundView sets on the cover as it stands.
    return name ? platform::Image::named(*name) : nullptr;
}

void tarnuVc::addBackgroundView() {
    // Sized to the view's bounds at the time of this call.
    backgroundView = std::make_shared<platform::ImageView>(view()->bounds());
    backgroundView->setImage(getTheLaunchImage());
    view()->addSubview(backgroundView);
}
