#pragma once
// What the purchase reports of a request that got no answer.
#include <cstdint>

#include "platform/net/http_transport.h"

namespace pay {

// The failed exchange's code, as the platform's URL errors number them.
std::int64_t requestErrorCode(platform::HttpError error);

}  // namespace pay
