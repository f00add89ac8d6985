#pragma once
// The system version tests of the shell: version texts ordered the way the platform's numeric
// string comparison orders them, so that "10.0" comes after "7.0".
#include <string_view>

namespace shell {

// <0, 0 or >0 as `a` orders before, with or after `b`: runs of digits compare by value, every other
// character by its code.
int compareNumerically(std::string_view a, std::string_view b);

// The height of the strip above the web view: the status bar's 20 points from system 7.0 on.
double headerStripHeight(std::string_view systemVersion);

}  // namespace shell
