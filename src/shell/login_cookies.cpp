// The stored login and the page's cookies kept in step: sent with every load of the game page,
// written into the page, taken over from a native login or from the page, and cleared at logout.
#include <string>
#include <vector>

#include "core/app_settings.h"
#include "core/config.h"
#include "core/number_text.h"
#include "core/utils.h"
#include "platform/launch/launch_context.h"
#include "platform/runtime/log.h"
#include "shell/cookie_string.h"
#include "shell/game_page_cookies.h"
#include "shell/page_cookie_script.h"
#include "shell/page_origin.h"
#include "shell/stored_login.h"
#include "shell/tarnu_vc.h"

namespace {

constexpr const char* kLoginCookiePrefix = "sns_";

void hide(const std::shared_ptr<platform::View>& view) {
    if (view) view->setHidden(true);
}

}  // namespace

void tarnuVc::checkCookieWithRequest() {
    const AppSettings& settings = AppSettings::Get();
    platform::UrlRequest request{settings.GamePageUrl, {}};
    const bool loggedIn = shell::hasStoredLogin();
    if (loggedIn) {
        if (std::optional<std::string> header =
                shell::gamePageCookieHeader(shell::storedLoginValue, settings.CookieDomain))
            request.headers.emplace_back("Cookie", std::move(*header));
    }
    // The page's cookies are written before the load starts, so the page finds them when it runs.
    reWriteLonginfoAppToCookie();
    if (!gameWebView) return;
    // An engine that builds the load's Cookie header from its store gets the login there, in the
    // page cookie script's form, after that script: nothing else of the store is touched, so what
    // the server or the page writes later stands, and a reload sends what the store holds then.
    if (loggedIn)
        gameWebView->storeCookies(shell::gamePageStoreCookies(shell::storedLoginValue, settings.CookieDomain));
    gameWebView->loadRequest(request);
}

void tarnuVc::reWriteLonginfoAppToCookie() {
    if (!shell::hasStoredLogin() || !gameWebView) return;
    const AppSettings& settings = AppSettings::Get();
    // The script carries the login: it runs only in a document of the game's hosts, which reads
    // these cookies anyway, and only in the one checked here. A page elsewhere gets nothing; the
    // game page's next load still carries the login in its cookies.
    const std::optional<platform::PageDocument> shown = gameWebView->mainFrameDocument();
    if (!shown) {
        platform::log("login cookies: not written into the page: none is shown yet");
        return;
    }
    if (!shell::isTrustedPageAddress(shown->url, settings.GamePageUrl, settings.CookieDomain)) {
        platform::log("login cookies: not written into the page: it is not one of the game's");
        return;
    }
    const nlohmann::json entries = platform::LaunchContext::current().userDefaults().dictionaryRepresentation();
    gameWebView->evaluateJavaScriptInDocument(
        shell::pageCookieScript(entries, settings.CookieDomain), shown->id, [](bool ran) {
            if (!ran) platform::log("login cookies: not written into the page: it was replaced meanwhile");
        });
}

void tarnuVc::reWriteLonginfoWithCookie(const std::string& cookieText) {
    const nlohmann::json pageLogin = readWithCookie(cookieText);
    if (pageLogin.contains("sns_syninfo")) {
        // The page logged in on its own: its values are taken as they stand, once, while the
        // application holds no login of its own.
        Config& config = Config::Instance();
        if (!config.isCookie()) {
            platform::UserDefaults::Batch oneWrite(platform::LaunchContext::current().userDefaults());
            config.saveUserInfo(pageLogin);
            config.saveCookie(true);
        }
        return;
    }
    reWriteLonginfoAppToCookie();
}

nlohmann::json tarnuVc::readWithCookie(const std::string& cookieText) { return shell::readCookieString(cookieText); }

void tarnuVc::gotbbsLoginWithCookies(const std::vector<platform::HttpCookie>& cookies) {
    nlohmann::json login = nlohmann::json::object();
    for (const platform::HttpCookie& cookie : cookies) {
        if (!cookie.name.starts_with(kLoginCookiePrefix)) continue;
        // A value that does not decode is not stored, and it does not leave an earlier namesake.
        if (std::optional<std::string> value = Utils::decodeString(cookie.value))
            login[cookie.name] = std::move(*value);
        else login.erase(cookie.name);
    }
    Config& config = Config::Instance();
    {
        // The login's values and the flag are stored whole or not at all.
        platform::UserDefaults::Batch oneWrite(platform::LaunchContext::current().userDefaults());
        config.saveUserInfo(login);
        config.saveCookie(true);
    }
    reWriteLonginfoAppToCookie();
}

void tarnuVc::gotogame() {
    hide(fastRegView);
    hide(mobileRegView);
    hide(vnLoginView);
    hide(otherLoginMainView);
    hide(historyLoginView);
    hide(loginMainView);
    tapDown();
    checkCookieWithRequest();
}

void tarnuVc::click_Logout() {
    if (!shell::hasStoredLogin()) return;
    {
        // The removals and the flag are stored whole or not at all.
        platform::UserDefaults::Batch oneWrite(platform::LaunchContext::current().userDefaults());
        clearAppWebCookies();
        Config& config = Config::Instance();
        config.setIsLogin(false);
        config.saveCookie(false);
    }
    gotoLoginView();
}

void tarnuVc::clearAppWebCookies() {
    platform::UserDefaults& defaults = platform::LaunchContext::current().userDefaults();
    std::vector<std::string> keys;
    // Held here: items() refers into the dictionary, which must outlive the loop.
    const nlohmann::json entries = defaults.dictionaryRepresentation();
    for (const auto& [key, value] : entries.items())
        if (key.starts_with(kLoginCookiePrefix)) keys.push_back(key);
    {
        platform::UserDefaults::Batch oneWrite(defaults);
        for (const std::string& key : keys) defaults.remove(key);
        defaults.remove("token");
        defaults.remove("secret");
        defaults.synchronize();
    }
    const std::string& cookieDomain = AppSettings::Get().CookieDomain;
    if (!gameWebView) return;
    // The script reaches only the page shown, which may be another site's: the engine's store gets
    // its values too, so no login value is left for the game page's next request. Asked first, the
    // store's write does not wait for this script; a load the client asks for afterwards waits for
    // the write.
    gameWebView->storeCookies(shell::loggedOutStoreCookies(keys, cookieDomain));
    gameWebView->evaluateJavaScript(shell::cookieExpiringScript(keys, cookieDomain));
}

void tarnuVc::gotoLoginView() {
    const int loginType = core::intValue(getKeyChainVaule("vnlogintype").value_or(""));
    if (loginMainView) loginMainView->setHidden(false);
    if (loginType == 1 || loginType == 2) {
        hidden_loginMainSubViews();
        historyLoginView_Load();
    } else {
        load_loginMainSubViews();
    }
}
