// A hostile page picks the name and the body of every message it posts to the controller. Whatever
// it posts, through the controller's own bridge entry and everything each message sets off (stored
// login, logout, social logins, sharing, the purchase against the stand-in's servers), the client
// must not crash and every script it runs in the page must stay valid UTF-8 (every value is escaped
// as script text). The first byte picks a message of the bridge table, in registration order; the
// rest is the body: JSON when it parses, else the text itself, as the page posts a cookie string.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/config.h"
#include "core/utf8.h"
#include "maker/order_endpoints.h"
#include "shell/bridge_messages.h"
#include "support/client_launch.h"
#include "support/stand_in.h"
#include "support/view_queries.h"

namespace {

// Alerts and page loads pile up in the headless backend's records; a fresh launch now and then
// keeps them bounded.
constexpr int kInputsPerLaunch = 2048;
constexpr int kMostAlertsAnswered = 16;

class Client {
public:
    Client() {
        client_.launch().controls().payments().setCatalogue(
            {{.productIdentifier = "com.vorn.tarnu.gems60", .price = "6", .currencyCode = "CNY"}});
        start();
    }

    void post(const std::string& name, const nlohmann::json& body) {
        if (++inputs_ % kInputsPerLaunch == 0) {
            client_.relaunch(false);
            start();
        }
        platform::headless::HeadlessWebView& page = client_.page();
        const std::size_t before = page.evaluatedScripts().size();
        page.postMessage(name, body);
        client_.drain();
        client_.runLoop().advance(10);  // toasts, bars and HUDs go

        const auto& scripts = page.evaluatedScripts();
        for (std::size_t i = before; i < scripts.size(); ++i)
            if (!core::isValidUtf8(scripts[i])) __builtin_trap();
        for (int i = 0; i < kMostAlertsAnswered && vorntest::topAlert(); ++i) {
            const std::vector<std::string> buttons = vorntest::topAlertButtons();
            if (buttons.empty() || !vorntest::answerAlert(buttons.front())) break;
            client_.drain();
        }
    }

private:
    void start() {
        client_.start();
        client_.page().finishNavigation();
        client_.drain();
        // The probe ran at launch; the purchase goes on to its look-up either way.
        Config::Instance().setIsNetworkRunning(true);
    }

    maker::StandInServer server_{vorntest::standInOptions()};
    std::shared_ptr<maker::OrderServer> orders_ = maker::registerOrderEndpoints(server_);
    vorntest::ClientLaunch client_{{.connectTo = server_.connectTo()}};
    int inputs_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Client client;
    if (size == 0) return 0;
    const auto& messages = shell::bridgeMessages();
    const std::string name(messages[data[0] % messages.size()].name);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    nlohmann::json body = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (body.is_discarded()) body = text;
    client.post(name, body);
    return 0;
}
