/*
 * Stores a picture as a PNG file, either at a caller's path or under the bundle's resource
 * directory by a plain name, and loads images back from a path. A download is decoded first and
 * then goes through the same checks and atomic write as a given image.
 */
#include <filesystem>

#include "core/utils.h"
#include "platform/launch/launch_context.h"
#include "platform/net/http_transport.h"
#include "platform/runtime/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/views/image.h"
#include "platform/views/image_context.h"

namespace {

// A caller's picture name stays inside the directory it is put in: one plain file name.
bool isPlainFileName(const std::string& name) {
    // Refuses names such as "../x" or "a/b", and names with embedded NUL characters.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

void Utils::savePicturefromurl(const std::string& url, const std::optional<std::string>& path,
                               const std::string& imgName) {
    platform::HttpRequest request;
    request.url = url;
    request.bodyLimit = platform::kPictureBodyLimit;
    // Blocks until the reply arrives, which is capped at the picture body limit. A body that does
    // not decode as an image saves nothing.
    platform::HttpResponse response = platform::LaunchContext::current().http().sendSync(request);
    if (auto image = platform::Image::fromData(std::move(response.body))) savePicturefromimage(image, path, imgName);
}

void Utils::savePicturefromimage(const std::shared_ptr<const platform::Image>& image,
                                 const std::optional<std::string>& path, const std::string& imgName) {
    if (!image) return;
    std::filesystem::path file;
    if (path) {
        file = *path;
    } else {
        if (!isPlainFileName(imgName)) {
            platform::log("picture not saved: its name would leave the bundle's directory");
            return;
        }
        file = platform::LaunchContext::current().bundle().resourceDir() / imgName;
    }
    // Like the phone's atomic write, this makes no missing directory.
    std::error_code error;
    // A bare file name has an empty parent, so the current directory is checked instead. A missing
    // directory ends the save silently.
    if (file.empty() || !std::filesystem::is_directory(file.parent_path().empty() ? "." : file.parent_path(), error))
        return;
    // An image that gives no PNG data writes nothing.
    if (auto png = platform::pngRepresentation(*image)) platform::writeFileAtomically(file, *png);
}

std::shared_ptr<const platform::Image> Utils::getImagefrompath(const std::string& path) {
    if (path.empty()) return nullptr;
    return platform::Image::fromFile(path);
}
