/*
 * Creates a guest server and an SMS server over the shared accounts and routes the four paths to
 * them. Each handler captures its own shared pointer, so the servers outlive this call.
 */
#include "maker/guest_phone_endpoints.h"

#include <nlohmann/json.hpp>

#include "core/app_settings.h"
#include "maker/stand_in_server.h"

namespace maker {

GuestAndPhoneServers registerGuestAndPhoneEndpoints(StandInServer& server, std::shared_ptr<AccountServer> accounts) {
    // The guest server parses the profile's public key in its constructor, so a bad key throws
    // here before any path is registered.
    GuestAndPhoneServers servers{std::make_shared<GuestServer>(accounts, AppSettings::Get().RsaPublicKey),
                                 std::make_shared<SmsServer>(accounts)};
    server.handle(kFastLoginPath, [guests = servers.guests](const RecordedRequest& request) {
        return guests->fastLogin(request);
    });
    server.handle(kSendSmsPath, [sms = servers.sms](const RecordedRequest& request) { return sms->sendSms(request); });
    server.handle(kMobileRegPath, [sms = servers.sms](const RecordedRequest& request) {
        return sms->mobileRegVorn(request);
    });
    // Lists the latest kSmsCodesShown waiting codes; no-store keeps the polling sample page from
    // reading a cached list.
    server.handle(kSmsCodesPath, [sms = servers.sms](const RecordedRequest&) {
        nlohmann::json codes = nlohmann::json::array();
        for (const SmsServer::WaitingCode& sent : sms->latestCodes(kSmsCodesShown))
            codes.push_back({{"smsid", sent.smsId}, {"mobile", sent.mobile}, {"code", sent.code}});
        Reply reply = Reply::json({{"codes", codes}});
        reply.header("Cache-Control", "no-store");
        return reply;
    });
    return servers;
}

}  // namespace maker
