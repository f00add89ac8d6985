// JSON from bytes whose texts carry raw line breaks and tabs: those go before the parse.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "shell/shell_stage.h"

namespace {

TEST(JsonFromData, LineBreaksAndTabsGoBeforeTheParse) {
    shelltest::ShellStage stage;
    struct Case {
        std::string data;
        std::optional<nlohmann::json> expected;
    };
    const Case cases[] = {
        {"{\r\n\t\"a\": \"x\r\ny\",\n\"b\":\t[1,\n2]\r\n}", nlohmann::json({{"a", "xy"}, {"b", {1, 2}}})},
        {"{\"a\":\"cr\ralone\"}", std::nullopt},  // a lone carriage return stays and breaks the text
        {"[\"\xff\"]", std::nullopt},             // not UTF-8
        {"not json", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(stage.tarnu().tojsonObjectWithdata(c.data), c.expected) << c.data;
}

}  // namespace
