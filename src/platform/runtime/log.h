#pragma once
// The client's console lines. Never pass a secret, a cookie or a full request address.
#include <string_view>

namespace platform {

void log(std::string_view line);

}  // namespace platform
