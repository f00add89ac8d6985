#pragma once
// Base64 (RFC 4648, standard alphabet with "=" padding) for the RSA handler's texts.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The Base64 text of the bytes; with `lineLength` > 0, a CR LF after every `lineLength`
// characters except after the last one.
std::string base64Encode(std::string_view bytes, std::size_t lineLength = 0);

// Skips every character outside the alphabet (line breaks, spaces) and stops at the first "=";
// nullopt when what is left is not a whole number of bytes.
std::optional<std::string> base64DecodeLenient(std::string_view text);

// Only the alphabet and a correct padding: any other character, or a length that is not a
// multiple of four, gives nullopt.
std::optional<std::string> base64DecodeStrict(std::string_view text);

}  // namespace core
