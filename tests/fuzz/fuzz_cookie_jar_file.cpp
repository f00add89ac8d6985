// The cookie storage's file is read back at every launch: whatever it holds, reading never crashes,
// no cookie read from it can break the Cookie header of a request, and a rewrite keeps every entry
// it could not read and reads back the same cookies.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/cookie_storage.h"
#include "store_scratch.h"

namespace {

constexpr long long kNow = 1'700'000'000;

nlohmann::json cookiesIn(const std::filesystem::path& file) {
    const std::optional<std::string> text = platform::readWholeFile(file);
    if (!text) return nullptr;
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    return parsed.is_object() && parsed.contains("cookies") ? parsed["cookies"] : nlohmann::json(nullptr);
}

std::vector<std::string> headersOf(const platform::CookieStorage& jar) {
    std::vector<std::string> headers;
    for (const char* url : {"https://api.vorn.localhost/Mobileapp/Login", "http://www.vorn.localhost/server/x",
                            "http://127.0.0.1/", "https://localhost/"}) {
        const std::string header = jar.cookieHeaderFor(url).value_or("");
        if (header.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) __builtin_trap();
        headers.push_back(header);
    }
    return headers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzzstore::freshStoreFile("cookies.json", data, size);
    const auto clock = [] { return kNow; };
    platform::CookieStorage jar(file, clock);
    for (const platform::HttpCookie& cookie : jar.cookies())
        if (cookie.name.empty() || !cookie.expires || *cookie.expires <= kNow) __builtin_trap();
    const std::vector<std::string> before = headersOf(jar);
    const auto isNew = [](const platform::HttpCookie& c) { return c.name == "fuzz" && c.domain == ".vorn.localhost"; };
    const std::vector<platform::HttpCookie> loaded = jar.cookies();
    const bool holdsTheNewOne = std::any_of(loaded.begin(), loaded.end(), isNew);

    // A new cookie with an expiry makes the storage rewrite its file.
    jar.setCookiesFromReply({"fuzz=1; Max-Age=60; Domain=.vorn.localhost"}, "https://api.vorn.localhost/");
    const nlohmann::json written = cookiesIn(file);
    if (written.is_null()) return 0;  // a file that could be neither read nor moved aside is left alone

    platform::CookieStorage reloaded(file, clock);
    if (headersOf(reloaded) != headersOf(jar)) __builtin_trap();
    reloaded.deleteCookie({.name = "fuzz", .domain = ".vorn.localhost"});
    if (!holdsTheNewOne && headersOf(platform::CookieStorage(file, clock)) != before) __builtin_trap();
    // Entries left unread are written back as they stood.
    const nlohmann::json rewritten = cookiesIn(file);
    for (const nlohmann::json& entry : written)
        if (!(entry.is_object() && entry.contains("name") && entry["name"] == "fuzz") &&
            std::find(rewritten.begin(), rewritten.end(), entry) == rewritten.end())
            __builtin_trap();
    return 0;
}
