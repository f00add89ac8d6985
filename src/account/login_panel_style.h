#pragma once
// The look every login panel shares: sizes in points inside a 316-point panel, the design grid the
// full-screen parts are laid on, and the panels' colours.
#include "platform/base/geometry.h"

namespace account {

inline constexpr double kPanelWidth = 316;
inline constexpr double kPanelHeight = 302.9336;

// Fields and the buttons as wide as them, centred in the panel.
inline constexpr double kFieldX = 30.7748;
inline constexpr double kFieldWidth = 254.4505;
inline constexpr double kFieldHeight = 38.1676;
inline constexpr double kFieldCorner = 12.7225;  // a third of the field's height
inline constexpr double kIconSize = 22.6942;
// The four rows of the account-login and phone-registration forms, each 15 points under the one
// above, as the design's single-precision sums give them.
inline constexpr double kFirstRowY = 79.0860;
inline constexpr double kSecondRowY = 132.2535;
inline constexpr double kThirdRowY = 185.4211;
inline constexpr double kFourthRowY = 238.5887;
// A field's text starts past its icon; the eye that shows a password sits in a view this wide.
inline constexpr double kIconPadding = 60;
inline constexpr double kEyeViewWidth = 50;

// Full-screen parts are placed as fractions of the main screen on a 1080 x 1920 grid.
inline constexpr double kDesignWidth = 1080;
inline constexpr double kDesignHeight = 1920;

inline platform::Color panelBorderColor() { return platform::Color::rgb255(206, 207, 206); }
inline platform::Color primaryButtonColor() { return platform::Color::rgb255(31, 88, 205); }
inline platform::Color secondaryButtonColor() { return platform::Color::rgb255(168, 169, 170); }
inline platform::Color labelTextColor() { return platform::Color::rgb255(102, 102, 103); }
inline platform::Color fieldBorderColor() { return platform::Color::rgb255(197, 198, 200); }
inline platform::Color separatorColor() { return platform::Color::rgb255(188, 188, 190); }
inline platform::Color iconTitleColor() { return platform::Color::rgb255(129, 129, 129); }

}  // namespace account
