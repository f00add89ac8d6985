/*
 * Builds the stage for the account-flow tests. The constructor registers the account endpoints on
 * the inherited server, applies any stored state and only then starts the client, so both are in
 * place at launch. The panel openers tap through the start screen and return the first failing
 * step's AssertionResult. settleReply waits for any sign that a reply was handled. The remaining
 * helpers filter the server's recorded requests and the views under the root view.
 */
#include "flow/account_stage.h"

#include <gtest/gtest.h>

#include "core/config.h"
#include "platform/launch/launch_context.h"
#include "support/login_tags.h"
#include "support/stand_in.h"
#include "support/view_queries.h"

namespace flowtest {

namespace {

// Walks every view under root and keeps those whose dynamic type is T, in the walk's order.
template <class T>
std::vector<T*> viewsOfKind(platform::View& root) {
    std::vector<T*> found;
    for (platform::View* view : vorntest::allViews(&root))
        if (auto* typed = dynamic_cast<T*>(view)) found.push_back(typed);
    return found;
}

}  // namespace

AccountStage::AccountStage(const std::function<void(platform::LaunchContext&)>& beforeStart)
    : endpoints_(maker::registerAccountEndpoints(server())) {
    // An empty function is skipped. It runs before startClient so the client launches over the
    // stored state.
    if (beforeStart) beforeStart(context());
    startClient();
}

::testing::AssertionResult AccountStage::openAccountPanel() {
    // The tap's own failure is passed on unchanged, so the message names the step that failed.
    if (auto tapped = vorntest::tapTag(vorntest::kOtherWaysTag); !tapped) return tapped;
    if (auto tapped = vorntest::tapTag(vorntest::kAccountLoginTag); !tapped) return tapped;
    if (!tarnu().vnLoginView || !tarnu().vnLoginView->isVisible())
        return ::testing::AssertionFailure() << "the account-login panel did not show";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AccountStage::openRegistrationPanel() {
    if (auto opened = openAccountPanel(); !opened) return opened;
    if (auto tapped = vorntest::tapButton("普通注册"); !tapped) return tapped;
    if (!tarnu().fastRegView || !tarnu().fastRegView->isVisible())
        return ::testing::AssertionFailure() << "the registration panel did not show";
    return ::testing::AssertionSuccess();
}

void AccountStage::fill(std::shared_ptr<platform::TextField>& field, const std::string& text) {
    // The reference is the caller's pointer, such as tarnu().txt_Name, so a field made here stays
    // there for the click handler to read.
    if (!field) field = std::make_shared<platform::TextField>();
    field->setText(text);
}

void AccountStage::setNetworkFlag(bool up) { Config::Instance().setIsNetworkRunning(up); }

bool AccountStage::settleReply() {
    // Counted first, so only a reload after this call ends the wait. The HUD condition needs at
    // least one HUD, since with none the empty loop would read as hidden at once.
    const std::size_t loads = loadCount();
    return settle([&] {
        bool hudShowing = false;
        for (platform::Hud* hud : huds()) hudShowing = hudShowing || hud->isShowing();
        return vorntest::topAlert() != nullptr || !shownBars().empty() || loadCount() > loads ||
               (!huds().empty() && !hudShowing);
    });
}

std::vector<maker::RecordedRequest> AccountStage::accountRequests() const {
    std::vector<maker::RecordedRequest> found;
    // Only paths under "/Mobileapp/" count, and the server's order is kept.
    for (const maker::RecordedRequest& request : server().requests())
        if (request.path.starts_with("/Mobileapp/")) found.push_back(request);
    return found;
}

std::vector<platform::NotificationBar*> AccountStage::shownBars() {
    std::vector<platform::NotificationBar*> shown;
    for (platform::NotificationBar* bar : viewsOfKind<platform::NotificationBar>(*tarnu().view()))
        if (bar->isShowing()) shown.push_back(bar);
    return shown;
}

std::vector<platform::Hud*> AccountStage::huds() { return viewsOfKind<platform::Hud>(*tarnu().view()); }

AccountStage::StoredLogin AccountStage::storedLogin() {
    return {context().userDefaults().dictionaryRepresentation(), context().keychain().get("vnlogintype"),
            tarnu().historyUsers, tarnu().currentuser};
}

}  // namespace flowtest
