// Which pages the client trusts.
#include <gtest/gtest.h>

#include <string>

#include "shell/page_origin.h"

namespace {

// An origin passes only from a main frame, in http or https, with a host under the cookie domain.
// Case and port do not matter, and an unparsable port fails.
TEST(IsGamePageFrame, MainFrameOnAHostThatCanReadTheLoginCookies) {
    const std::string gamePage = "http://www.vorn.localhost/server/tarnu-1.html";
    const std::string domain = ".vorn.localhost";
    struct Case {
        std::string origin;
        bool mainFrame;
        bool accepted;
    };
    const Case cases[] = {
        {"http://www.vorn.localhost", true, true},
        {"http://www.vorn.localhost:80", true, true},
        {"HTTP://WWW.Vorn.Localhost", true, true},
        {"http://api.vorn.localhost", true, true},
        {"http://vorn.localhost", true, true},
        // The login cookies are bound to neither scheme nor port: the maker's pages over https (the
        // game page after a redirect) and on other ports read them anyway.
        {"https://www.vorn.localhost", true, true},
        {"https://api.vorn.localhost:8443", true, true},
        {"http://www.vorn.localhost:8080", true, true},
        {"https://a.b.vorn.localhost:443", true, true},
        // Only the main frame speaks for the page.
        {"http://www.vorn.localhost", false, false},
        {"https://www.vorn.localhost", false, false},
        // Foreign hosts, however they are dressed up.
        {"http://evil.example\\@www.vorn.localhost", true, false},
        {"http://evil-vorn.localhost", true, false},
        {"https://vorn.localhost.evil.example", true, false},
        {"http://www.vorn.localhostx", true, false},
        {"http://evil.example", true, false},
        {"http://www.vorn.localhost@evil.example", true, false},
        // Other schemes and origins without a host.
        {"ws://www.vorn.localhost", true, false},
        {"ftp://www.vorn.localhost", true, false},
        {"file://", true, false},
        {"about:blank", true, false},
        {"null", true, false},
        {"", true, false},
        {"http://www.vorn.localhost:x", true, false},
    };
    for (const Case& c : cases) {
        // The frame is built from the main-frame flag, a page address under the origin, and the
        // origin itself.
        const platform::FrameInfo frame{c.mainFrame, c.origin + "/page.html", c.origin};
        EXPECT_EQ(shell::isGamePageFrame(frame, gamePage, domain), c.accepted) << c.origin << " main " << c.mainFrame;
    }
}

TEST(IsGamePageFrame, TheGamePagesOwnHostCountsOutsideTheCookieDomainToo) {
    const std::string gamePage = "http://play.example:8080/server/tarnu-1.html";
    const std::pair<std::string, bool> cases[] = {
        {"http://play.example:8080", true},       {"http://play.example", true},
        {"https://play.example:8443", true},      {"http://www.play.example:8080", false},
        {"http://play.example.evil:8080", false}, {"https://www.vorn.localhost", true},
    };
    for (const auto& [origin, accepted] : cases)
        EXPECT_EQ(shell::isGamePageFrame({true, origin, origin}, gamePage, ".vorn.localhost"), accepted) << origin;
}

// A host matches when it equals the domain without its leading dot, or ends with a dot followed by
// that name. evil-vorn.localhost ends in vorn.localhost but has no dot before it, so it fails. An
// empty domain or a lone dot matches no host.
TEST(IsHostUnderDomain, DotBoundaryOnly) {
    EXPECT_TRUE(shell::isHostUnderDomain("a.b.vorn.localhost", ".vorn.localhost"));
    EXPECT_TRUE(shell::isHostUnderDomain("vorn.localhost", "vorn.localhost"));
    EXPECT_FALSE(shell::isHostUnderDomain("evil-vorn.localhost", ".vorn.localhost"));
    EXPECT_FALSE(shell::isHostUnderDomain("anything", ""));
    EXPECT_FALSE(shell::isHostUnderDomain("anything", "."));
}

}  // namespace
