#include "shell/page_cookie_script.h"

#include "core/utils.h"
#include "shell/js_string.h"

namespace shell {

namespace {

constexpr const char* kLoginKeyPrefix = "sns_";

// Keys come from the page's own cookie string and the domain from the settings; both are escaped
// like any other value, the value is percent-encoded already.
std::string domainAndPath(const std::string& cookieDomain) {
    return ";domain=" + jsStringContent(cookieDomain) + ";path=/\";";
}

}  // namespace

std::string pageCookieScript(const nlohmann::json& entries, const std::string& cookieDomain) {
    std::string script = ";";
    if (!entries.is_object()) return script;
    for (const auto& [key, value] : entries.items()) {
        if (!key.starts_with(kLoginKeyPrefix) || !value.is_string()) continue;
        const auto& text = value.get_ref<const std::string&>();
        if (text == "deleted") continue;
        script += "document.cookie=\"" + jsStringContent(key) + "=" + jsStringContent(Utils::urlEncodedString(text)) +
                  domainAndPath(cookieDomain);
    }
    return script;
}

std::string cookieExpiringScript(const std::vector<std::string>& keys, const std::string& cookieDomain) {
    std::string script = ";";
    for (const std::string& key : keys)
        script += "document.cookie=\" " + jsStringContent(key) + "=''; expires=-1" + domainAndPath(cookieDomain);
    return script;
}

}  // namespace shell
