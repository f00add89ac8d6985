// Reading the maker's reply: "status" by the platform's number rules, "info" only as text, and
// anything but a JSON object as a reply without either, or as no reply for the purchase's requests.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "api/server_reply.h"

using api::readServerReply;

namespace {

TEST(ServerReply, StatusFollowsTheNumberRules) {
    const std::pair<std::string, int> cases[] = {
        {R"({"status":1})", 1},
        {R"({"status":"1"})", 1},
        {R"({"status":" 1abc"})", 1},  // leading number of a text
        {R"({"status":"01"})", 1},
        {R"({"status":1.9})", 1},  // cut toward zero
        {R"({"status":-1})", -1},
        {R"({"status":"x1"})", 0},
        {R"({"status":null})", 0},
        {R"({"info":"no status"})", 0},
        {R"({"status":[1]})", 0},  // no number in an array or object
        {R"({"status":{"v":1}})", 0},
        {R"({"status":true})", 1},                 // a boolean is a number on the platform
        {R"({"status":4294967297})", 2147483647},  // saturates; never wraps round to 1
        {R"({"status":-4294967295})", -2147483648},
        {R"({"status":18446744073709551617})", 2147483647},
        {R"({"status":1e300})", 2147483647},
        {R"({"status":"99999999999"})", 2147483647},
        {R"({"status":2,"status":1})", 1},  // the last of a repeated name
    };
    for (const auto& [body, status] : cases) EXPECT_EQ(readServerReply(body).status, status) << body;
}

TEST(ServerReply, InfoOnlyWhenText) {
    EXPECT_EQ(readServerReply(R"({"status":0,"info":"用户名不存在"})").info, "用户名不存在");
    EXPECT_EQ(readServerReply(R"({"status":0,"info":""})").info, "");
    for (const char* body : {R"({"status":0})", R"({"info":null})", R"({"info":5})", R"({"info":["a"]})",
                             R"({"info":{"a":"b"}})", R"({"info":false})"})
        EXPECT_FALSE(readServerReply(body).info) << body;
}

TEST(ServerReply, DataIsKeptAsSent) {
    const api::ServerReply reply = readServerReply(R"({"status":1,"data":{"username":"g1","fastloginpwd":""}})");
    EXPECT_TRUE(reply.succeeded());
    EXPECT_EQ(reply.data["username"], "g1");
    EXPECT_TRUE(readServerReply(R"({"status":1})").data.is_null());
}

TEST(ServerReply, AHugeBodyIsReadWhole) {
    const std::string info(8 * 1024 * 1024, 'x');
    const api::ServerReply reply = readServerReply(R"({"status":0,"info":")" + info + "\"}");
    EXPECT_EQ(reply.status, 0);
    ASSERT_TRUE(reply.info);
    EXPECT_EQ(reply.info->size(), info.size());
}

// Anything but a JSON object is a reply without status and info to the account's reading, and no
// reply at all to the purchase's (its own error); over an object the two readings agree.
TEST(ServerReply, AnythingButAJsonObjectHasNoStatusAndNoInfoAndIsNoReplyToThePurchase) {
    const std::pair<std::string, bool> cases[] = {
        {"{}", true},
        {R"({"status":"14","info":"x","data":[1]})", true},
        {"", false},
        {"<!DOCTYPE html><html><body>{\"status\":1}</body></html>", false},
        {"<html>{\"status\":1}</html>", false},
        {"1", false},
        {"\"1\"", false},
        {"[{\"status\":1}]", false},
        {"null", false},
        {"{\"status\":1", false},                      // cut off
        {"{\"status\":1,\"info\":\"\xff\"}", false},   // invalid UTF-8
        {std::string("{\"status\":1}\0", 13), false},  // bytes after the object
        {std::string(100000, '[') + std::string(100000, ']'), false},
    };
    for (const auto& [body, isObject] : cases) {
        SCOPED_TRACE(body.substr(0, 60));
        const std::optional<api::ServerReply> object = api::readReplyObject(body);
        const api::ServerReply reply = readServerReply(body);
        EXPECT_EQ(object.has_value(), isObject);
        const api::ServerReply expected = object.value_or(api::ServerReply{});
        EXPECT_EQ(reply.status, expected.status);
        EXPECT_EQ(reply.info, expected.info);
        EXPECT_EQ(reply.data, expected.data);
        if (!isObject) {
            EXPECT_EQ(reply.status, 0);
            EXPECT_FALSE(reply.info);
        }
    }
}

// "status" and the purchase's integer "data" follow one number rule and part only in its range.
TEST(ServerReply, StatusAndIntegerPartOnlyInTheirRange) {
    using Int32 = std::numeric_limits<std::int32_t>;
    using Int64 = std::numeric_limits<std::int64_t>;
    const struct {
        nlohmann::json value;
        std::int32_t status;
        std::int64_t integer;
    } cases[] = {
        {1, 1, 1},
        {"3", 3, 3},
        {1.9, 1, 1},
        {-1.9, -1, -1},
        {true, 1, 1},
        {false, 0, 0},
        {4294967297LL, Int32::max(), 4294967297LL},
        {-4294967295LL, Int32::min(), -4294967295LL},
        {std::numeric_limits<std::uint64_t>::max(), Int32::max(), Int64::max()},
        {1e300, Int32::max(), Int64::max()},
        {-1e300, Int32::min(), Int64::min()},
        {std::nan(""), 0, 0},
        {"99999999999", Int32::max(), 99999999999LL},
        {"-99999999999999999999", Int32::min(), Int64::min()},
        {"x", 0, 0},
        {nullptr, 0, 0},
        {nlohmann::json::array({1}), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(api::replyStatus(c.value), c.status) << c.value;
        EXPECT_EQ(api::replyInteger(c.value), c.integer) << c.value;
    }
}

}  // namespace
