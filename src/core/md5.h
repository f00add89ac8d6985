#pragma once
// MD5 over bytes, as 32 lowercase hexadecimal digits. Every request signature and every stored or
// sent password hash goes through it (by way of Config::md5).
#include <string>
#include <string_view>

namespace core {

// MD5 of all of `bytes`, zero bytes included.
std::string md5Hex(std::string_view bytes);

}  // namespace core
