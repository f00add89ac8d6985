#include "shell/weibo_share_text.h"

#include "core/utf16.h"

namespace shell {

std::string weiboShareText(const std::string& text, const std::string& link) {
    const std::size_t linkLength = core::utf16Length(link);
    if (core::utf16Length(text) + linkLength < kWeiboTextLimit) return text;
    const std::size_t room = kWeiboTextLimit - 1;
    // A link longer than the room leaves none for the text; the share still goes out with the link.
    return linkLength >= room ? std::string() : core::utf16Prefix(text, room - linkLength);
}

std::string weiboComposerText(const std::string& text, const std::string& link) {
    return weiboShareText(text, link) + " " + link;
}

}  // namespace shell
