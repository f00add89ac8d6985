#pragma once
// Texts ordered the way the platform's numeric string comparison orders them, so that the version
// "10.0" comes after "7.0".
#include <string_view>

namespace core {

// <0, 0 or >0 as `a` orders before, with or after `b`: runs of digits compare by value, every other
// character by its code.
int compareNumerically(std::string_view a, std::string_view b);

}  // namespace core
