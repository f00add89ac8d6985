// The file keychain is read back at every launch: whatever it holds, reading never crashes, a value
// set reads back, and entries that are not text are kept through a write.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/storage/file_keychain.h"
#include "store_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzzstore::freshStoreFile("keychain.json", data, size);
    nlohmann::json before = nullptr;
    if (std::optional<std::string> text = platform::readWholeFile(file))
        before = nlohmann::json::parse(*text, nullptr, false);

    platform::FileKeychain keychain(file);
    for (const char* key : {"fastloginpwd", "vnlogintype", "currentuser", ""}) (void)keychain.get(key);
    if (!keychain.set("vnlogintype", "2")) return 0;
    if (keychain.get("vnlogintype") != "2") __builtin_trap();

    platform::FileKeychain reloaded(file);
    if (reloaded.get("vnlogintype") != "2") __builtin_trap();
    if (!before.is_object()) return 0;
    const std::optional<std::string> text = platform::readWholeFile(file);
    const nlohmann::json after = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json(nullptr);
    for (auto it = before.begin(); it != before.end(); ++it)
        if (it.key() != "vnlogintype" && (!after.contains(it.key()) || after[it.key()] != it.value())) __builtin_trap();
    return 0;
}
