/*
 * Checks a posted body against the kind of body its action reads, before the dispatch hands the
 * message over.
 */
#include "shell/bridge_body.h"

#include <string>

#include <nlohmann/json.hpp>

#include "core/utf8.h"

namespace shell {

// Text needs a JSON string of valid UTF-8 and Object needs a JSON object. Any passes every body,
// and so does any kind that no case names.
bool bridgeBodyFits(BridgeBody kind, const nlohmann::json& body) {
    switch (kind) {
    case BridgeBody::Text:
        return body.is_string() && core::isValidUtf8(body.get_ref<const std::string&>());
    case BridgeBody::Object:
        return body.is_object();
    case BridgeBody::Any:
        break;
    }
    return true;
}

}  // namespace shell
