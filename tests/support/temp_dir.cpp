/*
 * Makes a uniquely named directory under TMPDIR, or under /tmp when TMPDIR is unset or empty, and
 * removes it with all its contents on destruction.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace vorntest {

TempDir::TempDir(const char* prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs a writable, NUL-terminated buffer;
    // "vorn-stage" gives "/tmp/vorn-stage-XXXXXX" with a random suffix.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary directory");
    path_ = name.data();
}

namespace {
// Tests may leave directories without owner rights; give them back before removing.
void restoreOwnerRights(const std::filesystem::path& dir) {
    std::error_code ec;
    // Owner rights are added before the listing, so a directory left unreadable can still be
    // listed; errors are only recorded in `ec`.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (std::error_code e; it->is_directory(e) && !it->is_symlink(e)) restoreOwnerRights(it->path());
}
}  // namespace

// Errors are kept in error codes and nothing is thrown, so a leftover file never ends a test from
// a destructor.
TempDir::~TempDir() {
    restoreOwnerRights(path_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace vorntest
