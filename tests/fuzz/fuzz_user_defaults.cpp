// The user defaults are read back at every launch: whatever the file holds, reading never crashes,
// and what was read is written and read back unchanged, also through a batch.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/storage/user_defaults.h"
#include "store_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzzstore::freshStoreFile("defaults.json", data, size);
    platform::UserDefaults defaults(file);
    const nlohmann::json loaded = defaults.dictionaryRepresentation();
    (void)defaults.string("sns_auth");
    {
        platform::UserDefaults::Batch login(defaults);
        defaults.set("sns_auth", "a");
        defaults.set("cookie", "1");
        defaults.remove("sns_auth");
    }
    if (!defaults.synchronize()) return 0;
    nlohmann::json expected = loaded;
    expected.erase("sns_auth");
    expected["cookie"] = "1";
    if (platform::UserDefaults(file).dictionaryRepresentation() != expected) __builtin_trap();
    return 0;
}
