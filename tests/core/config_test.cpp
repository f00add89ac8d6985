#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/app_settings.h"
#include "core/config.h"
#include "maker/stand_in_server.h"
#include "platform/net/http_transport.h"
#include "support/headless_launch.h"
#include "support/stand_in.h"

namespace {

using nlohmann::json;

class ConfigTest : public ::testing::Test {
protected:
    platform::UserDefaults& defaults() { return app.context().userDefaults(); }
    std::vector<platform::HttpCookie> storedCookies() { return app.context().cookieStorage().cookies(); }

    vorntest::HeadlessLaunch app;
};

TEST_F(ConfigTest, OneInstancePerLaunchAndNoSecondCreation) {
    Config& first = Config::Instance();
    EXPECT_EQ(&Config::Instance(), &first);
    EXPECT_EQ(Config::allocWithZone(), nullptr);
    EXPECT_EQ(&Config::Instance(), &first);

    // A new launch has its own instance, starting from nothing again.
    first.setIsLogin(true);
    app.relaunch();
    Config* made = Config::allocWithZone();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made, &Config::Instance());
    EXPECT_FALSE(made->isLogin());
    EXPECT_EQ(Config::allocWithZone(), nullptr);
}

TEST_F(ConfigTest, FieldsStartEmpty) {
    Config& config = Config::Instance();
    EXPECT_FALSE(config.isNeedReloadTweets());
    EXPECT_FALSE(config.isLogin());
    EXPECT_FALSE(config.isNetworkRunning());
    EXPECT_EQ(config.questionIndex(), 0);
    EXPECT_EQ(config.viewNameBeforeLogin(), std::nullopt);
    EXPECT_EQ(config.tweet(), std::nullopt);
    EXPECT_EQ(config.msgs(), std::nullopt);
    EXPECT_EQ(config.currentNetworkStatus(), 0);
    EXPECT_EQ(config.hostReachability(), nullptr);
    EXPECT_EQ(config.internetReachability(), nullptr);
    EXPECT_EQ(config.wifiReachability(), nullptr);
}

TEST_F(ConfigTest, LoggedInFlagIsTheTextOneUnderCookie) {
    struct Case {
        const char* label;
        std::optional<json> stored;
        bool loggedIn;
    };
    const Case cases[] = {
        {"fresh installation", std::nullopt, false},
        {"\"1\"", json("1"), true},
        {"\"0\"", json("0"), false},
        {"\"2\"", json("2"), false},
        {"\" 1\"", json(" 1"), false},
        {"\"1 \"", json("1 "), false},
        {"\"\"", json(""), false},
        {"number 1", json(1), false},
        {"true", json(true), false},
    };
    Config& config = Config::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.stored) defaults().set("cookie", *c.stored);
        else defaults().remove("cookie");
        EXPECT_EQ(config.isCookie(), c.loggedIn);
    }

    config.saveCookie(true);
    EXPECT_EQ(defaults().object("cookie"), json("1"));
    EXPECT_TRUE(config.isCookie());
    config.saveCookie(false);
    EXPECT_EQ(defaults().object("cookie"), json("0"));
    EXPECT_FALSE(config.isCookie());
}

json loginCookieProperties(const std::string& name, const std::string& value) {
    return {{"Name", name}, {"Value", value}, {"Domain", ".vorn.localhost"}, {"Path", "/"}};
}

TEST_F(ConfigTest, LoginCookiesGoIntoTheSharedStorageOnlyWhileLoggedIn) {
    defaults().set("logincookie",
                   json::array({loginCookieProperties("sns_auth", "a%2Bb"), loginCookieProperties("sns_uid", "42")}));
    Config& config = Config::Instance();
    config.setLoginCookie();
    EXPECT_TRUE(storedCookies().empty()) << "set while logged out";

    config.saveCookie(true);
    config.setLoginCookie();
    std::vector<platform::HttpCookie> cookies = storedCookies();
    ASSERT_EQ(cookies.size(), 2u);
    EXPECT_EQ(cookies[0].name, "sns_auth");
    EXPECT_EQ(cookies[0].value, "a%2Bb");
    EXPECT_EQ(cookies[0].domain, ".vorn.localhost");
    EXPECT_EQ(cookies[0].path, "/");
}

TEST_F(ConfigTest, LoggingOutDeletesTheListedCookiesAndNothingElse) {
    platform::CookieStorage& storage = app.context().cookieStorage();
    platform::HttpCookie other{.name = "other", .value = "1", .domain = ".vorn.localhost"};
    storage.setCookie(other);
    defaults().set("logincookie", json::array({loginCookieProperties("sns_auth", "x")}));
    Config& config = Config::Instance();
    config.saveCookie(true);
    config.setLoginCookie();
    ASSERT_EQ(storedCookies().size(), 2u);

    config.saveCookie(false);
    std::vector<platform::HttpCookie> left = storedCookies();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, "other");
    EXPECT_EQ(defaults().object("logincookie"), std::nullopt);

    // With nothing listed, logging out leaves the storage as it was.
    config.saveCookie(false);
    EXPECT_EQ(storedCookies().size(), 1u);
}

TEST_F(ConfigTest, BrokenLoginCookieEntriesArePassedOver) {
    defaults().set("logincookie", json::array({
                                      json("not a dictionary"),
                                      json{{"Value", "no name"}, {"Domain", ".vorn.localhost"}},
                                      json{{"Name", "sns_auth"}, {"Value", "x"}},  // no domain
                                      json{{"Name", "sns_auth"}, {"Value", "a;b"}, {"Domain", ".vorn.localhost"}},
                                      json{{"Name", 7}, {"Value", "x"}, {"Domain", ".vorn.localhost"}},
                                      loginCookieProperties("sns_uid", "42"),
                                  }));
    Config& config = Config::Instance();
    config.saveCookie(true);
    config.setLoginCookie();
    std::vector<platform::HttpCookie> cookies = storedCookies();
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0].name, "sns_uid");

    // A "logincookie" that is not a list is no list of cookies.
    defaults().set("logincookie", json("sns_auth=x"));
    config.saveCookie(false);
    EXPECT_EQ(storedCookies().size(), 1u);
    EXPECT_EQ(defaults().object("logincookie"), std::nullopt);
}

TEST(ConfigLoginCookies, SetAndClearActOnTheCookiesRequestsCarry) {
    maker::StandInServer server(vorntest::standInOptions());
    vorntest::HeadlessLaunch app({.connectTo = server.connectTo()});
    const auto cookieSent = [&] {
        platform::HttpRequest probe;
        probe.url = "https://api.vorn.localhost/next";
        app.context().http().sendSync(probe);
        return server.requestsTo("/next").back().header("Cookie");
    };
    json kept = loginCookieProperties("sns_auth", "zz");
    kept["Expires"] = 4102444800;  // 2100
    app.context().userDefaults().set("logincookie", json::array({kept, loginCookieProperties("sns_uid", "42")}));
    Config::Instance().saveCookie(true);
    Config::Instance().setLoginCookie();
    EXPECT_EQ(cookieSent(), "sns_auth=zz; sns_uid=42");

    // The one with an expiry is still there after a relaunch, until the logout clears it.
    app.relaunch();
    EXPECT_EQ(cookieSent(), "sns_auth=zz");
    Config::Instance().saveCookie(false);
    EXPECT_EQ(cookieSent(), std::nullopt);
    app.relaunch();
    EXPECT_EQ(cookieSent(), std::nullopt);
}

TEST_F(ConfigTest, UserInfoPairsBecomeTopLevelEntries) {
    Config& config = Config::Instance();
    config.saveUserInfo({{"sns_auth", "abc%3D"}, {"sns_nickname", "玩家"}, {"sns_syninfo", ""}});
    EXPECT_EQ(config.getUserInfoByKey("sns_auth"), json("abc%3D"));
    EXPECT_EQ(config.getUserInfoByKey("sns_nickname"), json("玩家"));
    EXPECT_EQ(config.getUserInfoByKey("sns_syninfo"), json(""));
    EXPECT_EQ(config.getUserInfoByKey("sns_uid"), std::nullopt);

    config.saveUserInfo({{"sns_auth", "deleted"}});  // replaces
    EXPECT_EQ(config.getUserInfoByKey("sns_auth"), json("deleted"));
    config.saveUserInfo(json::array({"sns_auth", "x"}));  // not a dictionary: nothing stored
    EXPECT_EQ(config.getUserInfoByKey("sns_auth"), json("deleted"));
}

TEST_F(ConfigTest, TokenAndSecretAreTheBuiltInDefaultsUnlessLoggedIn) {
    Config& config = Config::Instance();
    defaults().set("token", "stored-token");
    EXPECT_EQ(config.getToken(), AppSettings::Get().DefaultToken);
    EXPECT_EQ(config.getSecret(), AppSettings::Get().DefaultSecret);

    config.saveCookie(true);
    EXPECT_EQ(config.getToken(), "stored-token");
    EXPECT_EQ(config.getSecret(), std::nullopt) << "no stored secret is no object, not the default";
}

TEST_F(ConfigTest, NumbersAndFlagsAreStoredAsTheirTexts) {
    Config& config = Config::Instance();
    EXPECT_EQ(config.getUID(), 0);
    EXPECT_EQ(config.getPubPostCatalog(), 0);
    EXPECT_FALSE(config.isPostPubNoticeMe());
    EXPECT_FALSE(config.getIsPostToMyZone());
    EXPECT_FALSE(config.isIndicate("guide"));

    config.saveUID(-2147483647 - 1);
    config.savePubPostCatalog(7);
    config.savePostPubNoticeMe(true);
    config.saveIsPostToMyZone(false);
    config.saveIndicate(true, "guide");
    EXPECT_EQ(defaults().object("uid"), json("-2147483648"));
    EXPECT_EQ(defaults().object("PubPostCatalog"), json("7"));
    EXPECT_EQ(defaults().object("isNotice"), json("1"));
    EXPECT_EQ(defaults().object("isToMyZone"), json("0"));
    EXPECT_EQ(defaults().object("guide"), json("1"));
    EXPECT_EQ(config.getUID(), -2147483647 - 1);
    EXPECT_EQ(config.getPubPostCatalog(), 7);
    EXPECT_TRUE(config.isPostPubNoticeMe());
    EXPECT_FALSE(config.getIsPostToMyZone());
    EXPECT_TRUE(config.isIndicate("guide"));

    // Stored texts are read by the leading-number rules.
    const std::pair<json, int> uids[] = {
        {json(""), 0}, {json("12abc"), 12}, {json(" -3"), -3}, {json("abc"), 0}, {json("99999999999"), 2147483647}};
    for (const auto& [stored, value] : uids) {
        defaults().set("uid", stored);
        EXPECT_EQ(config.getUID(), value) << stored;
    }
}

TEST_F(ConfigTest, GuidIsMadeOnceAndAnEmptyOneIsReplaced) {
    Config& config = Config::Instance();
    const std::string guid = config.getIOSGuid();
    EXPECT_TRUE(std::regex_match(guid, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")))
        << guid;
    EXPECT_EQ(defaults().object("guid"), json(guid));
    EXPECT_EQ(config.getIOSGuid(), guid);

    defaults().set("guid", "");
    const std::string replaced = config.getIOSGuid();
    EXPECT_EQ(replaced.size(), 36u);
    EXPECT_NE(replaced, guid);
    EXPECT_EQ(defaults().object("guid"), json(replaced));
}

TEST_F(ConfigTest, CachesAnswerEmptyTextUntilMadeThenPerId) {
    struct Cache {
        const char* label;
        std::function<void(Config&, std::optional<json>, int)> save;
        std::function<std::optional<json>(Config&, int)> get;
    };
    const Cache caches[] = {
        {"messages", [](Config& c, std::optional<json> v, int id) { c.saveMsgCache(std::move(v), id); },
         [](Config& c, int id) { return c.getMsgCache(id); }},
        {"comments", [](Config& c, std::optional<json> v, int id) { c.saveCommentCache(std::move(v), id); },
         [](Config& c, int id) { return c.getCommentCache(id); }},
        {"replies", [](Config& c, std::optional<json> v, int id) { c.saveReplyCache(std::move(v), 1, id); },
         [](Config& c, int id) { return c.getReplyCache(1, id); }},
    };
    Config& config = Config::Instance();
    for (const Cache& cache : caches) {
        SCOPED_TRACE(cache.label);
        EXPECT_EQ(cache.get(config, 5), json(""));
        cache.save(config, json{{"text", "hello"}}, 5);
        EXPECT_EQ(cache.get(config, 5), (json{{"text", "hello"}}));
        EXPECT_EQ(cache.get(config, 6), std::nullopt);
        cache.save(config, json(nullptr), 6);  // the null object is an object
        EXPECT_EQ(cache.get(config, 6), json(nullptr));
        cache.save(config, std::nullopt, 5);
        EXPECT_EQ(cache.get(config, 5), std::nullopt);
    }
    // Replies are kept per comment and reply: 1_23 and 12_3 are two entries.
    config.saveReplyCache(json("a"), 1, 23);
    config.saveReplyCache(json("b"), 12, 3);
    EXPECT_EQ(config.getReplyCache(1, 23), json("a"));
    EXPECT_EQ(config.getReplyCache(12, 3), json("b"));
    EXPECT_EQ(config.msgs(), (json{{"6", nullptr}}));
}

TEST_F(ConfigTest, StoredStateSurvivesARelaunchAndMemoryDoesNot) {
    {
        Config& config = Config::Instance();
        config.saveUserInfo({{"sns_auth", "token-1"}, {"sns_uid", "42"}});
        config.saveCookie(true);
        config.saveUID(42);
        config.setIsLogin(true);
        config.saveMsgCache(json("kept in memory"), 1);
    }
    const std::string guid = Config::Instance().getIOSGuid();
    app.relaunch();

    Config& config = Config::Instance();
    EXPECT_TRUE(config.isCookie());
    EXPECT_EQ(config.getUserInfoByKey("sns_auth"), json("token-1"));
    EXPECT_EQ(config.getUserInfoByKey("sns_uid"), json("42"));
    EXPECT_EQ(config.getUID(), 42);
    EXPECT_EQ(config.getIOSGuid(), guid);
    EXPECT_FALSE(config.isLogin());
    EXPECT_EQ(config.getMsgCache(1), json(""));
}

}  // namespace
