#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/base/geometry.h"
#include "platform/views/font.h"

namespace platform {
class AlertView;
class AlertViewDelegate;
class Button;
class Hud;
class Image;
class ImageView;
class Label;
class View;
enum class ButtonType;
struct HttpRequest;
}  // namespace platform

class RotationFlagOwner;

// The system's utility class: static methods only, grouped by concern. Each group lives in its own
// .cpp file; add a new group as a new block here and a new file beside utils_text.cpp.
class Utils {
public:
    Utils() = delete;

    // ---- Validators (utils_validators.cpp) ----------------------------------------------------------

    // Yes for an absent value, the JSON null, "(null)", "" and a text of only white space and line ends.
    static bool stringIsEmpty(const std::optional<std::string>& text);
    static bool stringIsEmpty(const nlohmann::json& value);
    static bool stringIsEmpty(const std::string& text);
    static bool stringIsEmpty(const char* text);  // nullptr counts as absent

    // Whole-text validators; an absent value or invalid UTF-8 gives false.
    static bool isValidateEmail(const std::optional<std::string>& text);
    static bool isValidateMobile(const std::optional<std::string>& text);
    static bool isValidateQQ(const std::optional<std::string>& text);
    static bool isValidateUserName(const std::optional<std::string>& text);
    static bool isValidatePassword(const std::optional<std::string>& text);
    static bool isValidateNickname(const std::optional<std::string>& text);
    // 18 characters of the resident identity number with a correct ISO 7064 MOD 11-2 check character.
    static bool isValidateIdentityCard(const std::optional<std::string>& text);

    // ---- Text conversions (utils_text.cpp, JSON in utils_json.cpp) ---------------------------------

    // Percent-encodes every byte but ASCII letters, digits and "-._~". An absent value is encoded as
    // the text "(null)", the way it enters requests and signatures.
    static std::string urlEncodedString(const std::optional<std::string>& text);
    // Replaces every "%XX" escape by its byte; a "%" without two hex digits after it stays as it is.
    // Absent in, or bytes that are not valid UTF-8, give nullopt.
    static std::optional<std::string> decodeString(const std::optional<std::string>& text);

    // Pretty-printed JSON, non-ASCII kept as UTF-8; "" for null (the absent value).
    static std::string toJSONData(const nlohmann::json& object);
    // Non-throwing parse with fragments allowed; nullopt for absent or invalid input.
    static std::optional<nlohmann::json> toArrayOrNSDictionary(const std::optional<std::string>& text);

    // A copy of a JSON object whose top-level null values become ""; {} for anything but an object.
    static nlohmann::json convertNullValue(const nlohmann::json& dictionary);

    // Replaces `len` characters from `start` by "*"; start 0 masks the tail, len 0 masks to the end.
    static std::string hidestr(const std::string& text, std::int64_t start, std::int64_t len);
    // A random code of `count` characters (1 when below 2) from "234567" and "A".."Z".
    static std::string getVerificationCode(std::int64_t count);

    // ---- Alerts, toasts and progress panels (utils_alerts.cpp) -------------------------------------
    // Main thread only: each builds or changes views.

    // Makes an alert view with the cancel button and, when `otherBtnName` is given, one other button
    // after it, and shows it at once over the key window. Taps go to `delegate` (non-owning; may be
    // null).
    static std::shared_ptr<platform::AlertView> alertTitle(
        const std::optional<std::string>& title, const std::optional<std::string>& message,
        platform::AlertViewDelegate* delegate, const std::optional<std::string>& cancelBtn,
        const std::optional<std::string>& otherBtnName = std::nullopt);

    // Adds the caller's HUD to the key window and shows it animated. A text that is not empty by
    // stringIsEmpty becomes its label, over a dimmed background, in a square HUD; otherwise the
    // indicator shows alone.
    static void showHUD(const std::optional<std::string>& text, const std::shared_ptr<platform::Hud>& hud);
    // Adds the caller's HUD to `view` with the text as label (not tested for emptiness), square and
    // not dimmed, and shows it animated.
    static void showHUD(const std::optional<std::string>& text, platform::View& view,
                        const std::shared_ptr<platform::Hud>& hud);

    // A toast on the key window: the message in a white bordered box, centred across the screen and
    // placed by `type` (1 centred, 2 near the bottom, any other 40 points from the top), fading out
    // over `duration` seconds and then leaving the window.
    static void showMessage(const std::optional<std::string>& message, double duration, std::int32_t type);

    // A new notification bar with the text in `view`, at its bottom edge when `bottom`, else at its
    // top; with a spinning indicator when `loading`. It hides itself 2.6 seconds later.
    static void ToastNotification(const std::string& text, platform::View& view, bool loading, bool bottom);

    // ---- Application (utils_application.cpp) ------------------------------------------------------

    // The application's delegate as Utils sees it; nullptr when there is none or it keeps no rotation
    // flag (it is not the client's own).
    static RotationFlagOwner* applicationDelegate();
    // Stores the flag as the application delegate's allowRotation, then turns the device (and with
    // it the interface) to portrait.
    static void resetOrientation(bool allowRotation);

    // ---- View factories, text size, keyboard moves (utils_views.cpp) -------------------------------
    // Main thread only, but for sizeWithString.

    static std::shared_ptr<platform::ImageView> imageViewWithFrame(platform::Rect frame,
                                                                   std::shared_ptr<const platform::Image> image);
    // A label with, in this order, the frame, the text (empty for none), the font, the text colour,
    // the background colour and the alignment.
    static std::shared_ptr<platform::Label> labelWithFrame(platform::Rect frame,
                                                           const std::optional<std::string>& title, platform::Font font,
                                                           platform::Color textColor, platform::Color backgroundColor,
                                                           platform::TextAlignment alignment);
    static std::shared_ptr<platform::Button> createBtnWithType(platform::ButtonType type, platform::Rect frame,
                                                               platform::Color backgroundColor);
    // The bounding size of the text laid out within `maxSize`; fractional, not rounded.
    static platform::Size sizeWithString(const std::string& text, platform::Font font, platform::Size maxSize);
    // Moves `view` up (over 0.3 seconds) when `textField`, a field inside it, would lie under a
    // 216-point keyboard with a 50-point margin; otherwise moves it back to `oldFrameY`.
    static void adaptiveView(platform::View& view, const platform::View& textField, float oldFrameY);
    // Moves `view` back to `oldFrameY` over 0.3 seconds when it is elsewhere.
    static void cancelAdaptiveView(platform::View& view, float oldFrameY);

    // ---- Text cache (utils_cache.cpp) --------------------------------------------------------------
    // User-defaults entries "detail-<type>-<id>"; any thread.

    // Stores the object (null removes the entry) and writes the defaults to disk at once.
    static void saveCache(std::int32_t type, const std::string& id, const nlohmann::json& object);
    static std::optional<nlohmann::json> getCache(std::int32_t type, const std::string& id);

    // ---- Date texts (utils_dates.cpp) ---------------------------------------------------------------
    // Times are texts of seconds since 1970, or of milliseconds when 11 characters or longer.

    // The time written by the date pattern (empty: "yyyy-MM-dd") for the locale "zh_CN" in the
    // device's time zone; "" for an absent or empty time.
    static std::string timeWithFormater(const std::optional<std::string>& time,
                                        const std::optional<std::string>& format);
    // "N分钟前", "N小时前" or "N天前" under ten days ago, else the date; "" for an absent or empty time.
    static std::string intervalSinceNow(const std::optional<std::string>& time);

    // ---- Images (utils_images.cpp) ------------------------------------------------------------------

    // The height of `size` scaled to `targetWidth`; 0 for a size of width 0.
    static double getCompressHeigtForWidth(platform::Size size, double targetWidth);
    // The image redrawn at `targetWidth` and the proportional height, scale 1; nullptr when it
    // cannot be drawn.
    static std::shared_ptr<const platform::Image> imageCompressForWidth(
        const std::shared_ptr<const platform::Image>& image, double targetWidth);
    // Replaces the view's image by a copy of its frame's size with a grey dashed line along the top.
    static void setLineDash(platform::ImageView& imageView);

    // ---- Image sizes over the network (utils_image_probes.cpp) --------------------------------------
    // Each blocks the calling thread until its transfer ends; the zero size when there is no answer
    // or it does not fit.

    // Downloads the whole image and answers its size.
    static platform::Size downloadImageSizeWithURL(const std::string& url);
    // Ask the request's server for the few bytes of the file's header that hold the size (the
    // request's "Range" header is set) and read the size from them.
    static platform::Size downloadPNGImageSizeWithRequest(platform::HttpRequest& request);
    static platform::Size downloadGIFImageSizeWithRequest(platform::HttpRequest& request);
    static platform::Size downloadJPGImageSizeWithRequest(platform::HttpRequest& request);

    // ---- Saved pictures (utils_pictures.cpp) --------------------------------------------------------

    // Downloads the image (blocking) and saves it as savePicturefromimage does; nothing when no
    // image comes.
    static void savePicturefromurl(const std::string& url, const std::optional<std::string>& path,
                                   const std::string& imgName);
    // Writes the image's PNG data atomically to `path`; with no path, to `imgName` in the
    // application bundle's directory. A name that would leave that directory ("..", a "/") is
    // refused. Failures are ignored.
    static void savePicturefromimage(const std::shared_ptr<const platform::Image>& image,
                                     const std::optional<std::string>& path, const std::string& imgName);
    // The image of a PNG or JPEG file; nullptr when it cannot be read.
    static std::shared_ptr<const platform::Image> getImagefrompath(const std::string& path);
};
