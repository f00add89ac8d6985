/*
 * Keeps the SMS codes between a code request and the phone registration that uses them up. sendSms
 * checks the request and "sends" a code, storing it under a rising id. mobileRegVorn looks the
 * code up by id, requires the same number and code, erases it, and hands the new account to the
 * shared AccountServer. Codes, the next id and the observer share one mutex, and observers run
 * outside it.
 */
#include "maker/sms_server.h"

#include <random>

#include <nlohmann/json.hpp>

namespace maker {

namespace {

// Eleven digits beginning with 1, as the server's own rule has it.
bool isMobileNumber(const std::string& text) {
    // "13800000000" passes; a number starting with 2, a ten-digit number, or one with a letter
    // fails.
    if (text.size() != 11 || text[0] != '1') return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string sixDigits() {
    // One generator per thread, seeded once from random_device, so concurrent handlers never share
    // its state.
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> digit(0, 9);
    std::string code;
    for (int i = 0; i < 6; ++i) code += static_cast<char>('0' + digit(generator));
    return code;
}

std::optional<std::int64_t> decimal(const std::string& text) {
    // At most 18 digits keeps the value below 10^18, within int64_t; an empty or longer text, or
    // any non-digit, gives nullopt.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

SmsServer::SmsServer(std::shared_ptr<AccountServer> accounts) : accounts_(std::move(accounts)) {}

void SmsServer::onCodeSent(CodeObserver observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

std::optional<std::string> SmsServer::codeFor(std::int64_t smsId) const {
    std::lock_guard lock(mutex_);
    const auto found = codes_.find(smsId);
    if (found == codes_.end()) return std::nullopt;
    return found->second.code;
}

std::vector<SmsServer::WaitingCode> SmsServer::latestCodes(std::size_t count) const {
    std::lock_guard lock(mutex_);
    std::vector<WaitingCode> latest;
    // Ids rise with each code sent.
    for (auto sent = codes_.rbegin(); sent != codes_.rend() && latest.size() < count; ++sent)
        latest.push_back({sent->first, sent->second.mobile, sent->second.code});
    return latest;
}

Reply SmsServer::sendSms(const RecordedRequest& request) {
    const FieldList form = request.form();
    const std::optional<std::string> mobile = fieldValue(form, "mobile");
    const std::optional<std::string> time = fieldValue(form, "time");
    const std::optional<std::string> sign = fieldValue(form, "sign");
    if (!mobile || !time || !sign) return refusal(kMissingFieldInfo);
    // Signed without the key: the MD5 of the number followed by the time.
    if (*sign != md5Hex(*mobile + *time)) return refusal(kBadSignInfo);
    if (!isMobileNumber(*mobile)) return refusal(kBadMobileInfo);

    const std::string code = sixDigits();
    std::int64_t id = 0;
    CodeObserver observer;
    {
        std::lock_guard lock(mutex_);
        // Ids start at 880001 and are never reused, even after a code is erased.
        id = nextId_++;
        codes_[id] = {*mobile, code};
        observer = observer_;
    }
    if (observer) observer(*mobile, id, code);
    return Reply::json({{"status", 1}, {"info", kCodeSentInfo}, {"data", id}});
}

Reply SmsServer::mobileRegVorn(const RecordedRequest& request) {
    const std::optional<std::string> name = request.queryValue("username");
    const std::optional<std::string> hash = request.queryValue("pwd");
    const std::optional<std::string> smsId = request.queryValue("smsid");
    const std::optional<std::string> code = request.queryValue("vcode");
    if (!name || !hash || !smsId || !code || !request.queryValue("time")) return refusal(kMissingFieldInfo);
    const std::optional<std::int64_t> id = decimal(*smsId);
    {
        std::lock_guard lock(mutex_);
        // A smsid that is not a plain decimal finds nothing and is answered the same way as a
        // wrong code.
        const auto sent = id ? codes_.find(*id) : codes_.end();
        if (sent == codes_.end() || sent->second.code != *code || sent->second.mobile != *name)
            return refusal(kWrongCodeInfo);
        // A taken name is refused while the code stays stored, so it can still serve a later
        // registration under that id.
        if (accounts_->passwordHash(*name)) return refusal(kNameTakenInfo);
        // The code is erased under the same lock as the checks, so two concurrent registrations
        // cannot both use it.
        codes_.erase(sent);
    }
    accounts_->addAccount(*name, *hash);
    return accounts_->loggedIn(*name, false);
}

}  // namespace maker
