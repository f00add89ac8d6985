#include "maker/account_endpoints.h"

#include "core/app_settings.h"
#include "maker/endpoints.h"
#include "maker/stand_in_server.h"

namespace maker {

std::shared_ptr<AccountServer> registerAccountEndpoints(StandInServer& server) {
    const AppSettings& settings = AppSettings::Get();
    auto accounts = std::make_shared<AccountServer>(settings.SigningKey, settings.CookieDomain);
    server.handle(kHistoryLoginPath, [accounts](const RecordedRequest& request) { return accounts->historyLogin(request); });
    server.handle(kLoginPath, [accounts](const RecordedRequest& request) { return accounts->login(request); });
    server.handle(kFastRegPath, [accounts](const RecordedRequest& request) { return accounts->fastRegVorn(request); });
    server.handle(kOpenLoginPath, [accounts](const RecordedRequest& request) { return accounts->openLogin(request); });
    return accounts;
}

}  // namespace maker
