#pragma once
// A private scratch directory for the store readers' fuzz targets: made once per process, emptied
// before each input, so that copies a store keeps aside never pile up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/storage/atomic_file.h"

namespace fuzzstore {

inline const std::filesystem::path& scratchDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

// Empties the scratch directory and writes `data` as `name` in it; returns the file's path.
inline std::filesystem::path freshStoreFile(const char* name, const std::uint8_t* data, std::size_t size) {
    for (const auto& entry : std::filesystem::directory_iterator(scratchDir())) std::filesystem::remove_all(entry);
    const std::filesystem::path file = scratchDir() / name;
    if (!platform::writeFileAtomically(file, std::string_view(reinterpret_cast<const char*>(data), size))) std::abort();
    return file;
}

}  // namespace fuzzstore
