#pragma once
// How the client's requests to the account server arrive at the stand-in.
//
//     EXPECT_TRUE(vorntest::isApiFormPost(server.requestsTo(maker::kSendSmsPath).at(0)));
#include <gtest/gtest.h>

#include "maker/recorded_request.h"

namespace vorntest {

// A POST over HTTPS to the profile's API host. The failure names each part that differs.
::testing::AssertionResult isApiPost(const maker::RecordedRequest& request);
// The same, with a URL-encoded form for body.
::testing::AssertionResult isApiFormPost(const maker::RecordedRequest& request);

}  // namespace vorntest
