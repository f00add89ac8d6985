/*
 * Maps the HTTP transport's failure kinds onto the platform's URL error numbers. None, Other and
 * any value not listed fall through to -1.
 */
#include "pay/request_error_code.h"

namespace pay {

namespace {

// The platform's URL error codes.
constexpr std::int64_t kUrlErrorUnknown = -1;
constexpr std::int64_t kUrlErrorTimedOut = -1001;
constexpr std::int64_t kUrlErrorCannotConnectToHost = -1004;
constexpr std::int64_t kUrlErrorServerCertificateUntrusted = -1202;
constexpr std::int64_t kUrlErrorDataLengthExceedsMaximum = -1103;

}  // namespace

// For example, Timeout gives -1001 and Tls gives -1202.
std::int64_t requestErrorCode(platform::HttpError error) {
    switch (error) {
    case platform::HttpError::Timeout:
        return kUrlErrorTimedOut;
    case platform::HttpError::NoAnswer:
        return kUrlErrorCannotConnectToHost;
    case platform::HttpError::Tls:
        return kUrlErrorServerCertificateUntrusted;
    case platform::HttpError::TooLarge:
        return kUrlErrorDataLengthExceedsMaximum;
    case platform::HttpError::None:
    case platform::HttpError::Other:
        break;
    }
    return kUrlErrorUnknown;
}

}  // namespace pay
