// Reading the maker's reply: "status" by the platform's number rules, "info" only as text, and
// anything but a JSON object as a reply without either.
#include <string>

#include <gtest/gtest.h>

#include "api/server_reply.h"

using api::readServerReply;

namespace {

TEST(ServerReply, StatusFollowsTheNumberRules) {
    const std::pair<std::string, int> cases[] = {
        {R"({"status":1})", 1},
        {R"({"status":"1"})", 1},
        {R"({"status":" 1abc"})", 1},    // leading number of a text
        {R"({"status":"01"})", 1},
        {R"({"status":1.9})", 1},        // cut toward zero
        {R"({"status":-1})", -1},
        {R"({"status":"x1"})", 0},
        {R"({"status":null})", 0},
        {R"({"info":"no status"})", 0},
        {R"({"status":[1]})", 0},        // no number in an array or object
        {R"({"status":{"v":1}})", 0},
        {R"({"status":true})", 1},       // a boolean is a number on the platform
        {R"({"status":4294967297})", 2147483647},   // saturates; never wraps round to 1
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

TEST(ServerReply, AnythingButAJsonObjectHasNoStatusAndNoInfo) {
    const std::string cases[] = {
        "",
        "<!DOCTYPE html><html><body>{\"status\":1}</body></html>",
        "1",
        "\"1\"",
        "[{\"status\":1}]",
        "null",
        "{\"status\":1",                        // cut off
        "{\"status\":1,\"info\":\"\xff\"}",     // invalid UTF-8
        std::string("{\"status\":1}\0", 13),   // bytes after the object
        std::string(100000, '[') + std::string(100000, ']'),
    };
    for (const std::string& body : cases) {
        const api::ServerReply reply = readServerReply(body);
        EXPECT_EQ(reply.status, 0) << body.substr(0, 60);
        EXPECT_FALSE(reply.info) << body.substr(0, 60);
    }
}

TEST(ServerReply, AHugeBodyIsReadWhole) {
    const std::string info(8 * 1024 * 1024, 'x');
    const api::ServerReply reply = readServerReply(R"({"status":0,"info":")" + info + "\"}");
    EXPECT_EQ(reply.status, 0);
    ASSERT_TRUE(reply.info);
    EXPECT_EQ(reply.info->size(), info.size());
}

}  // namespace
