#pragma once
// What the page may post with a bridge message, checked before its action sees it.
#include <nlohmann/json_fwd.hpp>

namespace shell {

// The kind of body a message's action reads.
enum class BridgeBody {
    Any,     // not read: anything fits
    Text,    // a text of valid UTF-8, so that it can be stored as it stands
    Object,  // a JSON object
};

bool bridgeBodyFits(BridgeBody kind, const nlohmann::json& body);

}  // namespace shell
