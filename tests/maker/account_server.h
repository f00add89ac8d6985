#pragma once
// The maker's account server as the stand-in plays it: accounts (name -> MD5 of the password) in
// memory, each request's signature checked with the profile's signing key over the decoded field
// values, and a login answered with the sns_* cookies. Thread-safe: the stand-in's handlers run on
// its server threads.
//
//     auto accounts = maker::registerAccountEndpoints(server).accounts;
//     accounts->addAccount("player1", md5Hex("secret"));
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maker/recorded_request.h"
#include "maker/reply.h"

namespace maker {

// The refusals' "info" texts.
inline constexpr const char* kUnknownUserInfo = "用户名不存在";
inline constexpr const char* kWrongPasswordInfo = "密码错误";
inline constexpr const char* kBadSignInfo = "签名错误";
inline constexpr const char* kNameTakenInfo = "用户名已被注册";
inline constexpr const char* kMissingFieldInfo = "参数错误";

// 32 lowercase hexadecimal digits of the MD5 of the bytes.
std::string md5Hex(std::string_view bytes);
// Equal texts, compared in time independent of where they differ (signatures, password hashes).
bool sameText(std::string_view a, std::string_view b);

class AccountServer {
public:
    // `signingKey` and `cookieDomain`: the profile's AppSettings values.
    AccountServer(std::string signingKey, std::string cookieDomain);

    void addAccount(const std::string& name, const std::string& passwordHash);
    std::optional<std::string> passwordHash(const std::string& name) const;
    std::size_t accountCount() const;

    // The four endpoints; each answers a ServerReply with status 1 and the login cookies, or
    // status 0 with an "info".
    Reply historyLogin(const RecordedRequest& request);  // username, pwd (saved hash)
    Reply login(const RecordedRequest& request);         // username, password (hash)
    Reply fastRegVorn(const RecordedRequest& request);   // username, pwd (hash)
    Reply openLogin(const RecordedRequest& request);     // openid, opentype, token

    // Whether the request's sign is the MD5 of the named fields' decoded values, then the key.
    bool signatureValid(const RecordedRequest& request, const std::vector<std::string>& signedFields) const;

    // Status 1 with the sns_* cookies; a social identity gets a nickname of its own. The guest and
    // phone endpoints answer their logins with it too.
    Reply loggedIn(const std::string& name, bool socialIdentity);

private:
    Reply passwordLogin(const RecordedRequest& request, const char* passwordField);

    std::string signingKey_;
    std::string cookieDomain_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> accounts_;
    std::map<std::string, int> uids_;
    int nextUid_ = 10001;
};

// A refusal: status 0 with the text.
Reply refusal(const std::string& info);

}  // namespace maker
