#pragma once
// The sample game page (pages/tarnu-1.html), built into the stand-in so that it runs from anywhere.
#include <string_view>

namespace maker {

std::string_view samplePage();

}  // namespace maker
