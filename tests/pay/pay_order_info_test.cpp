// The order data a payment carries: what is collected from the PayInfo and where the collection
// stops, the price as a number, and the text forms in which the values enter the order report.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "pay/pay_order_info.h"

using nlohmann::json;

namespace {

// Collection takes gameid as gid, serverid as sid, then goodid and ext, in that order, and stops
// at the first missing or null value; price and pid are always there, paytype is never copied,
// values keep their JSON types, and a PayInfo that is not an object yields price and pid alone.
TEST(PayOrderInfo, CollectionStopsAtTheFirstMissingValue) {
    const struct {
        const char* name;
        json payInfo;
        json expected;
    } cases[] = {
        {"everything",
         {{"gameid", "117"}, {"serverid", "7"}, {"goodid", "60"}, {"ext", "x"}, {"paytype", "apple"}},
         {{"price", 6}, {"pid", "gems"}, {"gid", "117"}, {"sid", "7"}, {"goodid", "60"}, {"ext", "x"}}},
        {"no gameid", {{"serverid", "7"}, {"goodid", "60"}, {"ext", "x"}}, {{"price", 6}, {"pid", "gems"}}},
        {"no goodid drops ext too",
         {{"gameid", "117"}, {"serverid", "7"}, {"ext", "x"}},
         {{"price", 6}, {"pid", "gems"}, {"gid", "117"}, {"sid", "7"}}},
        {"null counts as missing",
         {{"gameid", "117"}, {"serverid", nullptr}, {"goodid", "60"}},
         {{"price", 6}, {"pid", "gems"}, {"gid", "117"}}},
        {"values kept as sent",
         {{"gameid", 117}, {"serverid", ""}, {"goodid", 60}, {"ext", {{"a", 1}}}},
         {{"price", 6}, {"pid", "gems"}, {"gid", 117}, {"sid", ""}, {"goodid", 60}, {"ext", {{"a", 1}}}}},
        {"not a dictionary", json::array({1}), {{"price", 6}, {"pid", "gems"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(pay::collectPayOrderInfo("6", "gems", c.payInfo), c.expected) << c.name;
}

// A store text such as "0.99" is kept as a number and memberText gives the same text back, even
// after a round trip through indented JSON.
TEST(PayOrderInfo, PriceIsANumberThatReadsBackAsTheStoresText) {
    for (const char* price : {"6", "0.99", "30", "648"}) {
        const json order = pay::collectPayOrderInfo(price, "gems", json::object());
        ASSERT_TRUE(order["price"].is_number()) << price;
        // Written into the payment and read back by the order report.
        const std::optional<json> read = pay::readPayOrderInfo(order.dump(2));
        ASSERT_TRUE(read) << price;
        EXPECT_EQ(pay::memberText(*read, "price"), price);
    }
}

// A missing value, empty or malformed text, and any JSON that is not an object all give no order
// data.
TEST(PayOrderInfo, OnlyAJsonObjectIsOrderData) {
    EXPECT_FALSE(pay::readPayOrderInfo(std::nullopt));
    for (const char* text : {"", "not json", "null", "[1,2]", "\"text\"", "6", "{\"pid\":"})
        EXPECT_FALSE(pay::readPayOrderInfo(std::string(text))) << text;
    EXPECT_EQ(pay::readPayOrderInfo(std::string("{\"pid\":\"gems\"}")), json({{"pid", "gems"}}));
}

TEST(PayOrderInfo, ValueTexts) {
    const struct {
        json value;
        std::optional<std::string> text;
    } cases[] = {
        {"117", "117"},
        {117, "117"},
        {-3, "-3"},
        {6.0, "6"},
        {0.99, "0.99"},
        {true, "1"},
        {false, "0"},
        {nullptr, std::nullopt},
        {"", ""},
        {"(null)", "(null)"},
        {json::array({1, 2}), "[1,2]"},
    };
    // valueText gives strings as they are, writes whole floats without a fraction (6.0 becomes
    // "6"), booleans as "1" or "0", arrays as compact JSON, and nothing for null; memberText gives
    // nothing for a missing key or a value that is not an object.
    for (const auto& c : cases) EXPECT_EQ(pay::valueText(c.value), c.text) << c.value.dump();
    EXPECT_EQ(pay::memberText({{"a", 1}}, "b"), std::nullopt);
    EXPECT_EQ(pay::memberText(json::array(), "a"), std::nullopt);
}

}  // namespace
