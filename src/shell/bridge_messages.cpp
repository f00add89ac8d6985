#include "shell/bridge_messages.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/tarnu_vc.h"

namespace shell {
namespace {

using Message = platform::ScriptMessage;

// In registration order; both orders are the ones the client has always used, and the page may
// rely on them.
constexpr std::array<BridgeMessage, kBridgeMessageCount> kBridgeMessages = {{
    {"vnLogin", BridgeBody::Text, 0,
     [](tarnuVc& c, const Message& m) { c.reWriteLonginfoWithCookie(m.body.get<std::string>()); }},
    {"wxLogin", BridgeBody::Any, 2, [](tarnuVc& c, const Message&) { c.click_wx_Login(); }},
    {"wbLogin", BridgeBody::Any, 3, [](tarnuVc& c, const Message&) { c.click_sina_Login(); }},
    {"qqLogin", BridgeBody::Any, 4, [](tarnuVc& c, const Message&) { c.click_qq_Login(); }},
    {"iosShare", BridgeBody::Object, 5, [](tarnuVc& c, const Message& m) { c.getharecontent(m.body); }},
    {"iosPay", BridgeBody::Object, 6, [](tarnuVc& c, const Message& m) { c.PayOrderSubmit(m.body); }},
    {"vnLogout", BridgeBody::Any, 1, [](tarnuVc& c, const Message&) { c.click_Logout(); }},
    // Answered in the document that asked, and nowhere else.
    {"ios_getCookie", BridgeBody::Any, 7, [](tarnuVc& c, const Message& m) { c.answerGetCookie(m.document); }},
}};

constexpr std::array<const BridgeMessage*, kBridgeMessageCount> removalOrderOf(
    const std::array<BridgeMessage, kBridgeMessageCount>& messages) {
    std::array<const BridgeMessage*, kBridgeMessageCount> order{};
    // A rank out of range makes at() throw, which stops the build.
    for (const BridgeMessage& message : messages) order.at(message.removalRank) = &message;
    return order;
}

constexpr std::array<const BridgeMessage*, kBridgeMessageCount> kRemovalOrder = removalOrderOf(kBridgeMessages);

// Two messages of one rank would leave a slot empty: a handler registered and never removed.
static_assert(std::ranges::none_of(kRemovalOrder, [](const BridgeMessage* m) { return m == nullptr; }),
              "every bridge message needs a removal rank of its own");

constexpr bool namesDistinct(const std::array<BridgeMessage, kBridgeMessageCount>& messages) {
    for (std::size_t i = 0; i < messages.size(); ++i)
        for (std::size_t j = i + 1; j < messages.size(); ++j)
            if (messages[i].name == messages[j].name) return false;
    return true;
}
static_assert(namesDistinct(kBridgeMessages), "a bridge message name may be registered once only");

}  // namespace

const std::array<BridgeMessage, kBridgeMessageCount>& bridgeMessages() { return kBridgeMessages; }

const std::array<const BridgeMessage*, kBridgeMessageCount>& bridgeMessagesInRemovalOrder() { return kRemovalOrder; }

const BridgeMessage* findBridgeMessage(std::string_view name) {
    const auto found = std::ranges::find(kBridgeMessages, name, &BridgeMessage::name);
    return found == kBridgeMessages.end() ? nullptr : &*found;
}

}  // namespace shell
