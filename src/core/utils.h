#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class AlertView;
class AlertViewDelegate;
class Hud;
class View;
}  // namespace platform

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
    static std::shared_ptr<platform::AlertView> alertTitle(const std::optional<std::string>& title,
                                                           const std::optional<std::string>& message,
                                                           platform::AlertViewDelegate* delegate,
                                                           const std::optional<std::string>& cancelBtn,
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
};
