#pragma once
// The synchronous form POST of the requests that travel as a form body (the SMS code, the purchase's
// product lookup and order report): it blocks the main thread until the answer or the endpoint's
// time-out, and runs no other main-loop task meanwhile.
#include "account/account_endpoints.h"
#include "platform/net/http_transport.h"

namespace account {

// The request's form body to its address, with "Content-Type: application/x-www-form-urlencoded"
// as the phone platform adds it. An exchange that brought no answer has `answered()` false.
platform::HttpResponse postFormSynchronously(const AccountRequest& request);

}  // namespace account
