// The page's cookie string as the page login hand-over reads it.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "shell/cookie_string.h"

namespace {

TEST(ReadCookieString, KeepsOnlyTheLoginPairs) {
    const std::pair<std::string, nlohmann::json> cases[] = {
        {"a=1;sns_b = x y;sns_c;sns_d=e=f", {{"sns_b", "xy"}, {"sns_d", "e=f"}}},
        // Base64 padding survives: the name ends at the first "=" only.
        {"sns_syninfo=abc==; sns_auth=QUJD+/==", {{"sns_syninfo", "abc=="}, {"sns_auth", "QUJD+/=="}}},
        {"sns_uid=1; sns_uid=2", {{"sns_uid", "2"}}},
        {"sns_syninfo=", {{"sns_syninfo", ""}}},
        {"SNS_auth=x; xsns_auth=y; =sns_z", nlohmann::json::object()},
        {"sns_tab=\ta\tb", {{"sns_tab", "\ta\tb"}}},
        {"sns_pct=%E4%B8%AD", {{"sns_pct", "%E4%B8%AD"}}},
        {" ; ;;sns_a=1;", {{"sns_a", "1"}}},
        {"", nlohmann::json::object()},
    };
    for (const auto& [text, pairs] : cases) EXPECT_EQ(shell::readCookieString(text), pairs) << text;
}

}  // namespace
