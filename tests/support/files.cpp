/*
 * File helpers for tests: whole-file binary reads and truncating writes, permission bits read with
 * lstat, and sorted directory listings. A umask is set for one scope and restored from the value
 * umask returned.
 */
#include "support/files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <sys/stat.h>

namespace vorntest {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    // The stream's state after writing tells whether opening or writing failed; either case
    // throws.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

int fileMode(const std::filesystem::path& path) {
    struct stat st {};
    // lstat does not follow a symbolic link, so a link reports its own mode; any failure gives -1.
    if (::lstat(path.c_str(), &st) != 0) return -1;
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type: a
    // regular file with mode 0100600 gives 0600.
    return static_cast<int>(st.st_mode & 07777);
}

std::vector<std::string> listDir(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error ends the loop quietly with the names read so far; a missing directory gives an
    // empty list.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> namesStartingWith(const std::filesystem::path& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (std::string& name : listDir(dir))
        if (name.starts_with(prefix)) names.push_back(std::move(name));
    return names;
}

ScopedUmask::ScopedUmask(unsigned mask) : old_(::umask(static_cast<mode_t>(mask))) {}
ScopedUmask::~ScopedUmask() { ::umask(static_cast<mode_t>(old_)); }

}  // namespace vorntest
