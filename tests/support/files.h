#pragma once
// Small file helpers for tests that look at what the client stored.
#include <filesystem>
#include <string>
#include <vector>

namespace vorntest {

std::string readFile(const std::filesystem::path& file);  // empty when it cannot be read
void writeFile(const std::filesystem::path& file, const std::string& content);
// Permission bits (e.g. 0600); -1 when the path does not exist.
int fileMode(const std::filesystem::path& path);
// Names of the entries of `dir`, sorted.
std::vector<std::string> listDir(const std::filesystem::path& dir);
// The names of listDir that start with `prefix` (the copies a store put aside, say).
std::vector<std::string> namesStartingWith(const std::filesystem::path& dir, const std::string& prefix);

// Sets the process umask for the life of the object.
class ScopedUmask {
public:
    explicit ScopedUmask(unsigned mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    unsigned old_;
};

}  // namespace vorntest
