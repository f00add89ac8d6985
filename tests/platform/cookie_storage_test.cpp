// The shared cookie storage: which request gets which cookie, expiry and deletion, and the file
// that keeps the cookies with an expiry across launches.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/net/cookie_storage.h"
#include "support/files.h"
#include "support/temp_dir.h"

using platform::CookieStorage;
using platform::HttpCookie;

namespace {

// The fixed start time for the clocked storages; expiries in these tests are kStart plus a
// Max-Age.
constexpr long long kStart = 1'700'000'000;
const std::string kApi = "https://api.vorn.localhost/Mobileapp/Login?username=a";
const std::string kRoot = "https://api.vorn.localhost/";

// A storage on a clock the test moves.
struct ClockedStorage {
    // The clock lambda reads `now` through `this` on every call, so moving `now` moves the
    // storage's time without building a new one. `now` is declared before `storage`, so it holds
    // kStart before the storage's constructor could call the clock.
    explicit ClockedStorage(std::filesystem::path file = {}) : storage(std::move(file), [this] { return now; }) {}
    long long now = kStart;
    CookieStorage storage;
};

std::vector<std::string> names(const std::vector<HttpCookie>& cookies) {
    std::vector<std::string> out;
    for (const HttpCookie& cookie : cookies) out.push_back(cookie.name);
    return out;
}

// All five cookies come from one reply to api.vorn.localhost. "host" has no Domain and so goes
// only to that host. "domain" and "game" cover vorn.localhost and its sub-domains, and "game" only
// under /game. "secret" goes only over https. "mobile" goes only under /Mobileapp/.
TEST(CookieStorage, EachCookieGoesOnlyWhereItMatches) {
    CookieStorage jar;
    jar.setCookiesFromReply({"host=1", "domain=2; Domain=.vorn.localhost", "game=3; Domain=vorn.localhost; Path=/game",
                             "secret=4; Secure; Domain=vorn.localhost", "mobile=5; Path=/Mobileapp/"},
                            "http://api.vorn.localhost/");
    // This cookie is set through port 8080, and the case at port 9000 still receives it.
    jar.setCookiesFromReply({"ip=6"}, "http://127.0.0.1:8080/x");
    struct Case {
        std::string url;
        std::optional<std::string> header;
    };
    // In each header, cookies with longer paths come first, and the rest follow in the order
    // stored. Scheme and host compare without case. "evilvorn.localhost" ends with the domain's
    // text but not at a label boundary, so it gets nothing. A scheme other than http or https, or
    // text that is not a URL, gives nullopt.
    const Case cases[] = {
        {"http://api.vorn.localhost/", "host=1; domain=2"},
        {"HTTPS://API.vorn.localhost:8443/?a=b", "host=1; domain=2; secret=4"},
        {"https://api.vorn.localhost/Mobileapp/fastLogin",
         "mobile=5; host=1; domain=2; secret=4"},                     // longest path first
        {"http://api.vorn.localhost/Mobileapp", "host=1; domain=2"},  // "/Mobileapp/" is not a prefix of it
        {"http://bbs.vorn.localhost/game", "game=3; domain=2"},
        {"http://bbs.vorn.localhost/game/x/y", "game=3; domain=2"},
        {"http://bbs.vorn.localhost/gameplay", "domain=2"},  // a prefix that is not a directory
        {"http://vorn.localhost/game#top", "game=3; domain=2"},
        {"http://x.api.vorn.localhost/", "domain=2"},  // host-only cookies skip sub-domains
        {"http://evilvorn.localhost/", std::nullopt},
        {"http://api.wechat.localhost/", std::nullopt},
        {"http://127.0.0.1:9000/other", "ip=6"},  // ports are not part of the match
        {"ftp://api.vorn.localhost/", std::nullopt},
        {"not an address", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(jar.cookieHeaderFor(c.url), c.header);
    }
}

// The Domain must cover the replying host: wechat.localhost does not cover api.vorn.localhost. A
// one-label Domain is refused with or without a leading dot. "broken" has no '=', and "=x" has an
// empty name, so both are dropped.
TEST(CookieStorage, ForeignAndTopLevelDomainsAreRefused) {
    CookieStorage jar;
    jar.setCookiesFromReply({"foreign=1; Domain=wechat.localhost", "tld=2; Domain=localhost",
                             "tld=3; Domain=.localhost", "broken", "=x", "ok=4"},
                            kApi);
    EXPECT_EQ(names(jar.cookies()), std::vector<std::string>{"ok"});

    // A one-label Domain naming the very host makes a cookie of that host alone.
    jar.setCookiesFromReply({"own=5; Domain=localhost"}, "http://localhost/");
    EXPECT_EQ(jar.cookieHeaderFor("http://localhost/a"), "own=5");
    // The one-label Domain gave a host-only cookie, so the sub-domain does not get it.
    EXPECT_EQ(jar.cookieHeaderFor("http://api.localhost/"), std::nullopt);
}

// Two cookies are namesakes when they share name, domain and path.
TEST(CookieStorage, ANamesakeReplacesInPlaceAndExpiryDeletes) {
    ClockedStorage clocked;
    CookieStorage& jar = clocked.storage;
    jar.setCookiesFromReply({"a=1", "b=2; Max-Age=60", "c=3", "d=4", "e=5; Path=/x"}, kRoot);
    jar.setCookiesFromReply({"a=new"}, kRoot);
    EXPECT_EQ(jar.cookieHeaderFor(kRoot), "a=new; b=2; c=3; d=4");  // the replaced one keeps its place

    // Max-Age 0 or less, or an Expires in the past, deletes its namesake (same name, domain, path).
    jar.setCookiesFromReply(
        {"c=gone; Max-Age=0", "d=gone; Expires=Thu, 01 Jan 1970 00:00:01 GMT", "e=other-path; Max-Age=-1"}, kRoot);
    EXPECT_EQ(jar.cookieHeaderFor(kRoot), "a=new; b=2");
    // "e=other-path" came from a reply at path "/", so its path is "/" and it deleted nothing; the
    // original e at /x stays. e comes first because /x is the longer path.
    EXPECT_EQ(jar.cookieHeaderFor("https://api.vorn.localhost/x"), "e=5; a=new; b=2");

    // b was set at kStart with Max-Age=60, so it expires at kStart+60. At exactly that time it is
    // gone from both cookieHeaderFor and cookies(), so a cookie whose expiry equals now counts as
    // expired.
    clocked.now += 60;  // b's last second has passed
    EXPECT_EQ(jar.cookieHeaderFor(kRoot), "a=new");
    EXPECT_EQ(names(jar.cookies()), (std::vector<std::string>{"a", "e"}));

    // The system's own cookies follow the same rule.
    jar.setCookie({.name = "a", .value = "x", .domain = "api.vorn.localhost", .expires = clocked.now});
    EXPECT_EQ(names(jar.cookies()), std::vector<std::string>{"e"});
}

// fileJson parses with exceptions off, so a damaged file gives a discarded value rather than
// throwing.
class CookieStorageFile : public testing::Test {
protected:
    std::filesystem::path file() const { return dir.path() / "cookies.json"; }
    nlohmann::json fileJson() const { return nlohmann::json::parse(vorntest::readFile(file()), nullptr, false); }

    vorntest::TempDir dir;
};

// Four cookies come from the reply. PHPSESSID is a session cookie and is not written to the file.
// "gone" is deleted before the storage is destroyed. "short" expires at kStart+10, exactly the
// relaunched clock. That leaves only sns_auth.
TEST_F(CookieStorageFile, CookiesWithAnExpiryOutliveTheStorageAndSessionCookiesDoNot) {
    {
        ClockedStorage first(file());
        first.storage.setCookiesFromReply(
            {"PHPSESSID=abc", "sns_auth=zz; Max-Age=3600; Domain=.vorn.localhost; Secure; HttpOnly",
             "short=1; Max-Age=10", "gone=1; Max-Age=3600"},
            kRoot);
        first.storage.deleteCookie({.name = "gone", .domain = "api.vorn.localhost"});
    }
    // The file is private to its owner, and the directory holds only that file, with no temporary
    // copy left behind.
    EXPECT_EQ(vorntest::fileMode(file()), 0600);
    EXPECT_EQ(vorntest::fileMode(file().parent_path()), 0700);
    EXPECT_EQ(vorntest::listDir(file().parent_path()), std::vector<std::string>{"cookies.json"});

    CookieStorage relaunched(file(), [] { return kStart + 10; });  // "short" has expired meanwhile
    const std::vector<HttpCookie> kept = relaunched.cookies();
    ASSERT_EQ(names(kept), std::vector<std::string>{"sns_auth"});
    EXPECT_EQ(kept[0].value, "zz");
    EXPECT_EQ(kept[0].domain, ".vorn.localhost");
    EXPECT_EQ(kept[0].path, "/");
    // The expiry is kept as an absolute time: kStart plus the Max-Age of 3600.
    EXPECT_EQ(kept[0].expires, kStart + 3600);
    EXPECT_TRUE(kept[0].secure);
    EXPECT_TRUE(kept[0].httpOnly);
}

// The file is cut off inside an entry. The storage starts empty, moves the damaged file to a name
// beginning "cookies.json.corrupt-", and writes nothing of the cookie's content to stderr.
TEST_F(CookieStorageFile, ADamagedFileIsMovedAsideAndStartsEmpty) {
    vorntest::writeFile(file(), "{\"cookies\": [ {\"name\": \"sns_auth\", \"val");
    testing::internal::CaptureStderr();
    CookieStorage jar(file());
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(jar.cookies().empty());
    EXPECT_EQ(vorntest::namesStartingWith(file().parent_path(), "cookies.json.corrupt-").size(), 1u);
    EXPECT_EQ(logged.find("sns_auth"), std::string::npos);
}

// The stored list holds one good cookie and four unusable entries: a value with CR LF (which
// cannot go into a header), an entry with no expiry, a non-object, and an already expired cookie.
// Only the good one loads. The new persistent cookie from the reply makes the storage rewrite the
// file.
TEST_F(CookieStorageFile, UnreadableEntriesAndUnknownMembersAreKeptThroughARewrite) {
    const nlohmann::json good = {{"name", "sns_uid"}, {"value", "42"},           {"domain", ".vorn.localhost"},
                                 {"path", "/"},       {"expires", kStart + 100}, {"secure", false},
                                 {"httpOnly", false}};
    nlohmann::json breaksHeader = good;
    breaksHeader["value"] = "secret\r\nX-Evil: 1";
    nlohmann::json noExpiry = good;
    noExpiry.erase("expires");
    nlohmann::json expired = good;
    expired["name"] = "old";
    expired["expires"] = kStart - 1;
    const nlohmann::json stored = {{"cookies", {good, breaksHeader, noExpiry, "junk", expired}}, {"version", 2}};
    vorntest::writeFile(file(), stored.dump());

    testing::internal::CaptureStderr();
    ClockedStorage clocked(file());
    EXPECT_EQ(names(clocked.storage.cookies()), std::vector<std::string>{"sns_uid"});
    clocked.storage.setCookiesFromReply({"sns_auth=new; Max-Age=100; Domain=.vorn.localhost"}, kRoot);
    const std::string logged = testing::internal::GetCapturedStderr();
    // The log written while loading must not repeat the bad value.
    EXPECT_EQ(logged.find("secret"), std::string::npos);

    // The unreadable entries stay as they stood; only an expired cookie is let go.
    const nlohmann::json after = fileJson();
    // The unknown top-level member survives the rewrite.
    EXPECT_EQ(after["version"], 2);
    // Five entries: the two readable cookies come first, then the three unusable entries in their
    // stored order. The expired cookie is left out.
    ASSERT_EQ(after["cookies"].size(), 5u);
    EXPECT_EQ(after["cookies"][0], good);
    EXPECT_EQ(after["cookies"][1]["name"], "sns_auth");
    EXPECT_EQ(after["cookies"][2], breaksHeader);
    EXPECT_EQ(after["cookies"][3], noExpiry);
    EXPECT_EQ(after["cookies"][4], "junk");
    // A copy whose name begins "cookies.json.unreadable-" is kept beside the file.
    EXPECT_EQ(vorntest::namesStartingWith(file().parent_path(), "cookies.json.unreadable-").size(), 1u);
}

// A cookie list that is not a list cannot be carried into a rewrite: the file is left as it stands,
// and the launch's cookies live in memory only.
TEST_F(CookieStorageFile, ACookieListThatIsNotAListIsNeverOverwritten) {
    // "cookies" is an object here, not a list.
    const std::string stored = R"({"cookies": {"sns_auth": "kept"}, "version": 2})";
    vorntest::writeFile(file(), stored);
    testing::internal::CaptureStderr();
    ClockedStorage clocked(file());
    clocked.storage.setCookiesFromReply({"sns_uid=1; Max-Age=100; Domain=.vorn.localhost"}, kRoot);
    testing::internal::GetCapturedStderr();
    // The new cookie works from memory even though it is never written.
    EXPECT_EQ(clocked.storage.cookieHeaderFor(kRoot), "sns_uid=1");
    // The file is byte for byte what the test wrote.
    EXPECT_EQ(vorntest::readFile(file()), stored);
}

}  // namespace
