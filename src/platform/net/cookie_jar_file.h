#pragma once
// The cookie storage's private file: the cookies that have an expiry, so that they outlive the
// launch as the phone keeps them. Session cookies never come here.
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/http_cookie.h"

namespace platform {

class CookieJarFile {
public:
    explicit CookieJarFile(std::filesystem::path file) : file_(std::move(file)) {}

    // The stored cookies that have not expired by `nowSeconds`, in the order they were first set.
    // A damaged file is moved aside and the storage starts empty. Entries that cannot be read are
    // left out (one log line each, naming no value) but kept in the file as they stand, as are
    // members this build does not know; the file is copied aside before it is first rewritten.
    std::vector<HttpCookie> load(long long nowSeconds);
    // Rewrites the file with `cookies` (each must have an expiry) and what load() could not use.
    // False when it was not written.
    bool save(const std::vector<HttpCookie>& cookies);

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    bool writable_ = true;
    nlohmann::json unreadableEntries_ = nlohmann::json::array();
    nlohmann::json otherMembers_ = nlohmann::json::object();
};

}  // namespace platform
