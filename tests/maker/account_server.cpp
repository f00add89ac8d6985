#include "maker/account_server.h"

#include <openssl/evp.h>

#include <array>
#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/base/ascii_text.h"

namespace maker {

namespace {

// Expiry of sns_auth, the only cookie given one; the others carry no expires.
constexpr auto kLoginLifetime = std::chrono::hours(24 * 30);
const char* const kOpenTypes[] = {"wx", "qq", "sina"};

std::string base64(std::string_view bytes) {
    // EVP_EncodeBlock writes 4 characters per started 3 bytes plus a NUL. For 16 bytes the buffer
    // is 4*6+1=25, 24 characters are written, and the resize drops the terminator.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(written < 0 ? 0 : static_cast<std::size_t>(written));
    return out;
}

// RFC 1123, in English whatever the process locale.
std::string httpDate(std::chrono::system_clock::time_point when) {
    // Fixed tables instead of strftime names, so the locale cannot change them; tm_wday counts
    // from Sunday and tm_mon from zero, matching the indexes.
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%s, %02d %s %04d %02d:%02d:%02d GMT", days[utc.tm_wday], utc.tm_mday,
                  months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text.data();
}

}  // namespace

// ORs the XOR of every byte pair, so every pair of equal-length inputs is walked to the end
// wherever they first differ; only a length mismatch returns early.
bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// MD5 gives 16 bytes, so the result is 32 lowercase hex characters.
std::string md5Hex(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr);
    return platform::hexLower(std::string_view(reinterpret_cast<const char*>(digest.data()), size));
}

Reply refusal(const std::string& info) { return Reply::json({{"status", 0}, {"info", info}}); }

AccountServer::AccountServer(std::string signingKey, std::string cookieDomain)
    : signingKey_(std::move(signingKey)), cookieDomain_(std::move(cookieDomain)) {}

void AccountServer::addAccount(const std::string& name, const std::string& passwordHash) {
    std::lock_guard lock(mutex_);
    accounts_[name] = passwordHash;
}

std::optional<std::string> AccountServer::passwordHash(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const auto found = accounts_.find(name);
    if (found == accounts_.end()) return std::nullopt;
    return found->second;
}

std::size_t AccountServer::accountCount() const {
    std::lock_guard lock(mutex_);
    return accounts_.size();
}

// Joins the listed fields' values in the given order with no separator, then appends the signing
// key and hashes. With appid "1", username "ab", pwd "h" and time "9", sign must equal
// md5Hex("1abh9" + key). Any missing field fails.
bool AccountServer::signatureValid(const RecordedRequest& request, const std::vector<std::string>& signedFields) const {
    std::string source;
    for (const std::string& field : signedFields) {
        const std::optional<std::string> value = request.queryValue(field);
        if (!value) return false;
        source += *value;
    }
    const std::optional<std::string> sign = request.queryValue("sign");
    return sign && sameText(*sign, md5Hex(source + signingKey_));
}

Reply AccountServer::historyLogin(const RecordedRequest& request) { return passwordLogin(request, "pwd"); }

Reply AccountServer::login(const RecordedRequest& request) { return passwordLogin(request, "password"); }

// The field is compared as sent with the value stored by addAccount, so clients send the hash. The
// checks run in this order: missing fields, signature, unknown name, wrong password.
Reply AccountServer::passwordLogin(const RecordedRequest& request, const char* passwordField) {
    const std::optional<std::string> name = request.queryValue("username");
    const std::optional<std::string> hash = request.queryValue(passwordField);
    if (!name || !hash || !request.queryValue("time")) return refusal(kMissingFieldInfo);
    if (!signatureValid(request, {"appid", "username", passwordField, "time"})) return refusal(kBadSignInfo);
    const std::optional<std::string> saved = passwordHash(*name);
    if (!saved) return refusal(kUnknownUserInfo);
    if (!sameText(*saved, *hash)) return refusal(kWrongPasswordInfo);
    return loggedIn(*name, false);
}

Reply AccountServer::fastRegVorn(const RecordedRequest& request) {
    const std::optional<std::string> name = request.queryValue("username");
    const std::optional<std::string> hash = request.queryValue("pwd");
    if (!name || !hash || name->empty() || !request.queryValue("time")) return refusal(kMissingFieldInfo);
    if (!signatureValid(request, {"appid", "username", "pwd", "time"})) return refusal(kBadSignInfo);
    {
        std::lock_guard lock(mutex_);
        // A taken name makes emplace fail. It sits under the lock, so two registrations of one
        // name cannot both succeed.
        if (!accounts_.emplace(*name, *hash).second) return refusal(kNameTakenInfo);
    }
    return loggedIn(*name, false);
}

Reply AccountServer::openLogin(const RecordedRequest& request) {
    const std::optional<std::string> openid = request.queryValue("openid");
    const std::optional<std::string> openType = request.queryValue("opentype");
    if (!openid || openid->empty() || !openType || !request.queryValue("token") || !request.queryValue("time"))
        return refusal(kMissingFieldInfo);
    if (!signatureValid(request, {"appid", "openid", "opentype", "time"})) return refusal(kBadSignInfo);
    bool knownType = false;
    // An opentype outside kOpenTypes gets the missing-field refusal.
    for (const char* type : kOpenTypes) knownType = knownType || *openType == type;
    if (!knownType) return refusal(kMissingFieldInfo);
    // An identity of a social app is its own account, made on its first login.
    return loggedIn(*openType + "_" + *openid, true);
}

// Uids and serials come from the one counter nextUid_. With nextUid_ at 100, a new name gets uid
// 100 and serial 101, leaving 102. The same name again keeps uid 100 and gets serial 102.
Reply AccountServer::loggedIn(const std::string& name, bool socialIdentity) {
    int uid = 0;
    int serial = 0;
    {
        std::lock_guard lock(mutex_);
        auto [entry, added] = uids_.emplace(name, nextUid_);
        if (added) ++nextUid_;
        uid = entry->second;
        serial = nextUid_++;  // a new auth value for every login
    }
    // A social identity gets a nickname built from its uid; other accounts show their name.
    const std::string nickname = socialIdentity ? "玩家" + std::to_string(uid) : name;
    // The first 16 hex characters give 16 bytes, so auth is 24 Base64 characters ending in "==".
    const std::string auth = base64(md5Hex(name + ":" + std::to_string(serial) + ":" + signingKey_).substr(0, 16));
    const std::string syninfo = base64(nlohmann::json({{"uid", uid}, {"username", name}}).dump());
    const std::string scope = "; path=/; domain=" + cookieDomain_;
    const std::string expires =
        "; expires=" +
        httpDate(std::chrono::system_clock::now() + std::chrono::duration_cast<std::chrono::seconds>(kLoginLifetime));

    // sns_uid is digits only, so it is written without encoding.
    Reply reply = Reply::json({{"status", 1}, {"info", "登录成功"}, {"data", {{"uid", uid}, {"username", name}}}});
    // The server writes cookie values with every byte but ASCII letters, digits and "-._~" as %XX.
    reply.setCookie("sns_auth=" + platform::percentEncode(auth) + expires + scope)
        .setCookie("sns_uid=" + std::to_string(uid) + scope)
        .setCookie("sns_user=" + platform::percentEncode(name) + scope)
        .setCookie("sns_syninfo=" + platform::percentEncode(syninfo) + scope)
        .setCookie("sns_nickname=" + platform::percentEncode(nickname) + scope);
    return reply;
}

}  // namespace maker
