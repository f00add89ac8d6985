#pragma once
// The system version tests of the shell.
#include <string_view>

namespace shell {

// The height of the strip above the web view: the status bar's 20 points from system 7.0 on, the
// versions compared numerically ("10.0" comes after "7.0").
double headerStripHeight(std::string_view systemVersion);

}  // namespace shell
