#include "core/app_settings.h"
#include "core/config.h"
#include "platform/launch/launch_context.h"
#include "platform/net/http_transport.h"
#include "platform/net/reachability.h"

namespace {
constexpr double kProbeTimeoutSeconds = 10;
}  // namespace

void Config::isExistenceNetwork() {
    setHostReachability(context_.makeReachability(AppSettings::Get().ReachabilityHost));
    // The monitor belongs to this store and goes with it, so its reports never outlive it.
    if (hostReachability_)
        hostReachability_->start([this](platform::Reachability& sender) { reachabilityChanged(sender); });
    updateInterfaceWithReachability(hostReachability_.get());
}

void Config::reachabilityChanged(platform::Reachability& sender) { updateInterfaceWithReachability(&sender); }

void Config::updateInterfaceWithReachability(platform::Reachability* /*reachability*/) {
    platform::HttpRequest request;
    request.method = "GET";
    request.url = AppSettings::Get().ProbePageUrl;
    // Never a cached answer: only the network itself may answer the probe.
    request.headers = {{"Cache-Control", "no-cache"}, {"Pragma", "no-cache"}};
    request.timeoutSeconds = kProbeTimeoutSeconds;
    // The server has answered once its status line is in; a slow or endless page after it must
    // not turn that answer into a time-out.
    request.statusLineOnly = true;
    const platform::HttpResponse response = context_.http().sendSync(request);
    isNetworkRunning_ = response.answered();
}
