#pragma once
// The tags of the login-way buttons, as the tests find and tap them: "other ways" on the start
// screen, then the guest and the account login among the ways it shows.

namespace vorntest {

inline constexpr long kOtherWaysTag = 101;
inline constexpr long kGuestLoginTag = 104;
inline constexpr long kAccountLoginTag = 106;

}  // namespace vorntest
