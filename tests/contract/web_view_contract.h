#pragma once
// The web view's contract with its delegates (platform/web/web_view.h), for every backend: the order
// of the navigation calls, policy answers taken once, and page dialogs that wait for one answer
// each. The test plays the application; the stage plays the page and, headless, its network.
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "contract/backend_name.h"
#include "platform/runtime/run_loop.h"
#include "platform/web/web_view.h"

namespace contract {

struct PageDialog {
    enum class Kind { Alert, Confirm, Prompt } kind;
    std::string message;
    std::optional<std::string> defaultText;  // Prompt
};

// One backend's web view with a page to show.
class WebViewStage {
public:
    virtual ~WebViewStage() = default;
    virtual platform::WebView& view() = 0;
    virtual platform::RunLoop& loop() = 0;
    // A page that arrives whole (status 200), its origin, and an address no server answers at.
    virtual std::string pageUrl(const std::string& path) = 0;
    virtual std::string pageOrigin() = 0;
    virtual std::string unreachableUrl() = 0;
    // Runs the loop until `done`; false when it does not come. Headless, the stage is the network
    // as well: a main-frame navigation that has started arrives, or fails when unreachable.
    virtual bool runUntil(const std::function<bool()>& done) = 0;
    // Runs the loop until what is under way has reached the delegates (a round trip to the page).
    virtual void settle() = 0;
    // The shown page sets its main frame's location itself.
    virtual void pageNavigates(const std::string& url) = 0;
    // The shown page opens `dialogs`, each once the one before has returned.
    virtual void pageOpensDialogs(const std::vector<PageDialog>& dialogs) = 0;
    // What they returned, once all have: "undefined" for an alert (as String() gives it), true or
    // false, a text or null.
    virtual std::optional<nlohmann::json> dialogResults() = 0;
};

struct WebViewBackend {
    std::string name;
    std::function<std::unique_ptr<WebViewStage>()> make;
    // A navigation whose response is cancelled ends with didFailProvisionalNavigation (the engine's);
    // otherwise it just stops (headless).
    bool cancelledResponseFails = false;
};
inline void PrintTo(const WebViewBackend& backend, std::ostream* out) { *out << backend.name; }

class Application;  // the delegates, as the cases set them (web_view_contract.cpp)

class WebViewContract : public ::testing::TestWithParam<WebViewBackend> {
protected:
    WebViewContract();
    ~WebViewContract() override;
    // Loads `url` until it has finished, then clears the events recorded so far.
    void show(const std::string& url);

    std::unique_ptr<WebViewStage> stage;
    std::unique_ptr<Application> app;
};

}  // namespace contract
