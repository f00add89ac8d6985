#pragma once
// The page's messages to the application (window.webkit.messageHandlers.<name>.postMessage): one
// table gives each its name, the kind of body its action reads, and the action. The handlers'
// registration and removal, the body check and the dispatch all read it.
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/web/web_view.h"
#include "shell/bridge_body.h"

class tarnuVc;

namespace shell {

struct BridgeMessage {
    std::string_view name;
    BridgeBody body;
    // Place in the removal order at tear-down, which is not the registration order.
    std::size_t removalRank;
    // Called with a message whose body fits `body`.
    void (*action)(tarnuVc& controller, const platform::ScriptMessage& message);
};

inline constexpr std::size_t kBridgeMessageCount = 8;

// Every message, in the order its handler is registered with the web view.
const std::array<BridgeMessage, kBridgeMessageCount>& bridgeMessages();

// The same messages, in the order their handlers are removed at tear-down.
const std::array<const BridgeMessage*, kBridgeMessageCount>& bridgeMessagesInRemovalOrder();

// The message of that name, or null.
const BridgeMessage* findBridgeMessage(std::string_view name);

}  // namespace shell
