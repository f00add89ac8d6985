/*
 * Maps a QQ SDK send result code to the text of the alert shown to the player, or to nothing when
 * no alert is due.
 */
#include "shell/qq_send_result.h"

#include "platform/social/qq_sdk.h"

namespace shell {

std::optional<std::string> qqSendResultMessage(int sendResult) {
    switch (sendResult) {
    case platform::kQqSendFailed:
        return "发送失败";
    case platform::kQqSendQqNotInstalled:
        return "未安装手Q";
    case platform::kQqSendApiNotSupported:
        return "API接口不支持";
    case platform::kQqSendMessageTypeInvalid:
    // These three parameter errors share one message.
    case platform::kQqSendMessageContentNull:
    case platform::kQqSendMessageContentInvalid:
        return "发送参数错误";
    case platform::kQqSendAppNotRegistered:
        return "App未注册";
    case platform::kQqSendQqVersionTooLow:
        return "当前QQ版本太低，需要更新";
    // Every code not listed gives no message, so no alert is shown.
    default:
        return std::nullopt;
    }
}

}  // namespace shell
