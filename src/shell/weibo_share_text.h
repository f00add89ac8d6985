#pragma once
// The text of a Weibo share: the page's text and the link, one space between, within Weibo's limit.
// Lengths count UTF-16 code units, as the platform's texts do.
#include <cstddef>
#include <string>

namespace shell {

// Text and link together stay under this many units; with the space the post is at most 145.
inline constexpr std::size_t kWeiboTextLimit = 145;

// The text cut so that text + link fits: when both together reach kWeiboTextLimit units, the text
// keeps its first (kWeiboTextLimit - 1 - link length) units, never ending inside a character. A link
// that alone exceeds the room leaves no text; the link itself is never cut.
std::string weiboShareText(const std::string& text, const std::string& link);

// "text link": what the composer starts with.
std::string weiboComposerText(const std::string& text, const std::string& link);

}  // namespace shell
