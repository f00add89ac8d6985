#include "shell/bridge_body.h"

#include "core/utf8.h"

namespace shell {

bool bridgeBodyFits(const std::string& name, const nlohmann::json& body) {
    if (name == "vnLogin") return body.is_string() && core::isValidUtf8(body.get_ref<const std::string&>());
    if (name == "iosShare" || name == "iosPay") return body.is_object();
    return true;
}

}  // namespace shell
