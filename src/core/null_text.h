#pragma once

#include <optional>
#include <string>

namespace core {

// An absent value enters requests, signatures and page scripts as the text "(null)".
inline std::string textOrNull(const std::optional<std::string>& text) { return text ? *text : std::string("(null)"); }

}  // namespace core
