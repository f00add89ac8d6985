#pragma once
// What the page may post with each bridge message, checked before any action sees it.
#include <string>

#include <nlohmann/json.hpp>

namespace shell {

// "vnLogin" needs a text (valid UTF-8, so that it can be stored as it stands); "iosShare" and
// "iosPay" need an object. The other messages do not read their body: anything fits.
bool bridgeBodyFits(const std::string& name, const nlohmann::json& body);

}  // namespace shell
