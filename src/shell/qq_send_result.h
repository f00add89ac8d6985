#pragma once
// What the player is told when the QQ SDK does not take a share.
#include <optional>
#include <string>

namespace shell {

// The message of the "Error" alert for a send result of the QQ SDK; nothing for a message sent, one
// the SDK sends later (7, after it fetched the preview image), and codes it does not document.
std::optional<std::string> qqSendResultMessage(int sendResult);

}  // namespace shell
