#pragma once
// A private (0700) temporary directory, removed with everything in it when the object goes.
#include <filesystem>

namespace vorntest {

class TempDir {
public:
    explicit TempDir(const char* prefix = "vorn-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace vorntest
