#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/utils.h"
#include "platform/base/ascii_text.h"
#include "platform/launch/launch_context.h"
#include "platform/net/http_transport.h"
#include "platform/views/image.h"

namespace {

// The places of the JPEG frame header's height and width in a file whose frame header follows the
// start-of-image marker, a JFIF segment and one or two 8-bit quantisation-table segments.
constexpr std::size_t kOneTableHeight = 94, kOneTableWidth = 96;
constexpr std::size_t kTwoTableHeight = 163, kTwoTableWidth = 165;
constexpr unsigned char kQuantisationMarker = 0xDB;

unsigned byteAt(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }
unsigned bigEndian16(std::string_view bytes, std::size_t at) { return byteAt(bytes, at) << 8 | byteAt(bytes, at + 1); }
unsigned littleEndian16(std::string_view bytes, std::size_t at) {
    return byteAt(bytes, at + 1) << 8 | byteAt(bytes, at);
}
std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    return std::uint32_t{bigEndian16(bytes, at)} << 16 | bigEndian16(bytes, at + 2);
}

// Asks for a byte range of the file (replacing any range the request had); the status and any
// error are not looked at, only the body.
std::string fetchRange(platform::HttpRequest& request, const std::string& range) {
    std::erase_if(request.headers,
                  [](const auto& header) { return platform::equalsIgnoringAsciiCase(header.first, "Range"); });
    request.headers.emplace_back("Range", range);
    return platform::LaunchContext::current().http().sendSync(request).body;
}

platform::Size sizeOf(double width, double height) { return {width, height}; }

}  // namespace

platform::Size Utils::downloadImageSizeWithURL(const std::string& url) {
    platform::HttpRequest request;
    request.url = url;
    request.bodyLimit = platform::kPictureBodyLimit;
    platform::HttpResponse response = platform::LaunchContext::current().http().sendSync(request);
    auto image = platform::Image::fromData(std::move(response.body));
    return image ? image->size() : platform::Size{};
}

platform::Size Utils::downloadPNGImageSizeWithRequest(platform::HttpRequest& request) {
    const std::string body = fetchRange(request, "bytes=16-23");
    if (body.size() != 8) return {};
    return sizeOf(bigEndian32(body, 0), bigEndian32(body, 4));
}

platform::Size Utils::downloadGIFImageSizeWithRequest(platform::HttpRequest& request) {
    const std::string body = fetchRange(request, "bytes=6-9");
    if (body.size() != 4) return {};
    return sizeOf(littleEndian16(body, 0), littleEndian16(body, 2));
}

platform::Size Utils::downloadJPGImageSizeWithRequest(platform::HttpRequest& request) {
    const std::string body = fetchRange(request, "bytes=0-209");
    const std::size_t length = body.size();
    bool twoTables = false;
    if (length <= 88) return {};
    if (length >= 210) {
        if (byteAt(body, 21) != kQuantisationMarker) return {};
        twoTables = byteAt(body, 90) == kQuantisationMarker;
    }
    // A reply too short for the places it names holds no size.
    if (length < (twoTables ? kTwoTableWidth : kOneTableWidth) + 2) return {};
    return twoTables ? sizeOf(bigEndian16(body, kTwoTableWidth), bigEndian16(body, kTwoTableHeight))
                     : sizeOf(bigEndian16(body, kOneTableWidth), bigEndian16(body, kOneTableHeight));
}
