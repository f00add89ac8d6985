#include "maker/account_endpoints.h"

#include <nlohmann/json.hpp>

#include "core/app_settings.h"
#include "maker/stand_in_server.h"

namespace maker {

namespace {

// Lists at most kSmsCodesShown codes, in the order latestCodes gives them; no-store tells clients
// not to cache the list, so each read sees the current codes.
Reply smsCodes(const SmsServer& sms) {
    nlohmann::json codes = nlohmann::json::array();
    for (const SmsServer::WaitingCode& sent : sms.latestCodes(kSmsCodesShown))
        codes.push_back({{"smsid", sent.smsId}, {"mobile", sent.mobile}, {"code", sent.code}});
    Reply reply = Reply::json({{"codes", codes}});
    reply.header("Cache-Control", "no-store");
    return reply;
}

}  // namespace

AccountEndpoints registerAccountEndpoints(StandInServer& server) {
    const AppSettings& settings = AppSettings::Get();
    // Built first because the guest and SMS servers both take it.
    auto accounts = std::make_shared<AccountServer>(settings.SigningKey, settings.CookieDomain);
    AccountEndpoints endpoints{accounts, std::make_shared<GuestServer>(accounts, settings.RsaPublicKey),
                               std::make_shared<SmsServer>(accounts)};
    server.route(kHistoryLoginPath, accounts, &AccountServer::historyLogin);
    server.route(kLoginPath, accounts, &AccountServer::login);
    server.route(kFastRegPath, accounts, &AccountServer::fastRegVorn);
    server.route(kOpenLoginPath, accounts, &AccountServer::openLogin);
    server.route(kFastLoginPath, endpoints.guests, &GuestServer::fastLogin);
    server.route(kSendSmsPath, endpoints.sms, &SmsServer::sendSms);
    server.route(kMobileRegPath, endpoints.sms, &SmsServer::mobileRegVorn);
    // The lambda captures the shared_ptr by value, so the SMS server lives as long as the handler
    // does.
    server.handle(kSmsCodesPath, [sms = endpoints.sms](const RecordedRequest&) { return smsCodes(*sms); });
    return endpoints;
}

}  // namespace maker
