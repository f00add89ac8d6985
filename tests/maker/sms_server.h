#pragma once
// The account server's SMS codes and phone registration as the stand-in plays them: a code request
// (a form signed with the MD5 of the number and the time, no key) "sends" a six-digit code and
// answers its SMS id; a registration with that id, the code, the number as user name and a password
// hash makes the account and logs it in. Thread-safe.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "maker/account_server.h"

namespace maker {

inline constexpr const char* kBadMobileInfo = "手机号码格式错误";
inline constexpr const char* kCodeSentInfo = "验证码已发送";
inline constexpr const char* kWrongCodeInfo = "验证码错误";

class SmsServer {
public:
    explicit SmsServer(std::shared_ptr<AccountServer> accounts);

    // "VornSdk/sendsms2": form fields mobile, time, sign. Answers {"status": 1, "data": sms id}.
    Reply sendSms(const RecordedRequest& request);
    // "Mobileapp/mobileRegVorn": query fields appid, username, pwd, smsid, vcode, time, aid, gameid;
    // no signature. A code serves one registration.
    Reply mobileRegVorn(const RecordedRequest& request);

    // What a player would read on the phone; called on the server's thread as each code is sent.
    using CodeObserver = std::function<void(const std::string& mobile, std::int64_t smsId, const std::string& code)>;
    void onCodeSent(CodeObserver observer);

    // The code kept under the id; nullopt when there is none (any more).
    std::optional<std::string> codeFor(std::int64_t smsId) const;

    // The codes still waiting for their registration, newest first, at most `count`: what the demo's
    // sample page shows in place of a phone.
    struct WaitingCode {
        std::int64_t smsId = 0;
        std::string mobile;
        std::string code;
        bool operator==(const WaitingCode&) const = default;
    };
    std::vector<WaitingCode> latestCodes(std::size_t count) const;

private:
    struct SentCode {
        std::string mobile;
        std::string code;
    };

    std::shared_ptr<AccountServer> accounts_;
    mutable std::mutex mutex_;
    std::map<std::int64_t, SentCode> codes_;
    std::int64_t nextId_ = 880001;
    CodeObserver observer_;
};

}  // namespace maker
