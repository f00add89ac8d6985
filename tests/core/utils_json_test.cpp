/*
 * Checks Utils' JSON helpers built on nlohmann::json. toJSONData writes pretty-printed UTF-8 text
 * and gives an empty string for a null value or text that is not UTF-8. toArrayOrNSDictionary
 * parses text back into an optional json, accepting bare fragments but refusing syntax errors,
 * trailing text, out-of-range numbers, bad UTF-8 and deep nesting. convertNullValue replaces nulls
 * with empty strings at the top level only.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/utils.h"

namespace {

using nlohmann::json;

TEST(ToJSONData, WritesPrettyUtf8Json) {
    // A null json gives an empty text, not "null".
    EXPECT_EQ(Utils::toJSONData(json()), "");
    EXPECT_EQ(Utils::toJSONData(json::object()), "{}");
    const json order = {{"gid", "117"}, {"sid", 3}, {"role", "勇者 😀"}};
    const std::string text = Utils::toJSONData(order);
    EXPECT_NE(text.find('\n'), std::string::npos);
    EXPECT_NE(text.find("\"role\": \"勇者 😀\""), std::string::npos) << text;
    // Parsing the written text back must give the same object, so pretty-printing loses nothing.
    EXPECT_EQ(Utils::toArrayOrNSDictionary(text), order);
}

TEST(ToJSONData, RefusesTextsThatAreNotUtf8) { EXPECT_EQ(Utils::toJSONData(json{{"name", "a\xff"}}), ""); }

TEST(ToArrayOrNSDictionary, ReadsValuesAndFragments) {
    const std::pair<std::optional<std::string>, std::optional<json>> cases[] = {
        {"[1, 2]", json::array({1, 2})},
        {"42", json(42)},
        {"-1.5e2", json(-150.0)},
        {"\"你\"", json("你")},
        {"null", json()},
        {" {\"a\": {\"b\": [true]}} ", json{{"a", {{"b", {true}}}}}},
        {"{", std::nullopt},
        {"", std::nullopt},
        {"[1,]", std::nullopt},
        {"{\"a\":1} x", std::nullopt},
        {"1e999", std::nullopt},
        {"\"\xff\"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(Utils::toArrayOrNSDictionary(text), value) << text.value_or("(absent)");
    }
}

TEST(ToArrayOrNSDictionary, RefusesHostileNesting) {
    const int depth = 100000;
    // Nesting 100000 deep is refused while 100 deep parses, so the depth limit lies between the
    // two.
    EXPECT_EQ(Utils::toArrayOrNSDictionary(std::string(depth, '[') + std::string(depth, ']')), std::nullopt);
    // Brackets inside strings are text, not nesting.
    const std::string quoted = "\"" + std::string(depth, '[') + "\"";
    EXPECT_EQ(Utils::toArrayOrNSDictionary(quoted), json(std::string(depth, '[')));
    EXPECT_TRUE(Utils::toArrayOrNSDictionary(std::string(100, '[') + std::string(100, ']')).has_value());
}

TEST(ConvertNullValue, CleansTheTopLevelOnly) {
    const json in = {{"a", nullptr}, {"b", 1}, {"c", {{"d", nullptr}}}};
    const json expected = {{"a", ""}, {"b", 1}, {"c", {{"d", nullptr}}}};
    EXPECT_EQ(Utils::convertNullValue(in), expected);
    // A null input gives an empty object rather than null.
    EXPECT_EQ(Utils::convertNullValue(json()), json::object());
}

}  // namespace
