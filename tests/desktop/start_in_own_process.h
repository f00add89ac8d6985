#pragma once
// A desktop start in a process of its own (probes/desktop_start_probe.cpp), its environment changed
// from the test's: what a start reads once per process (the session bus, GIO's folders of
// applications) is then read afresh, as at each start of the client.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktoptest {

// Variables to set for the start, or, with nullopt, to remove.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

struct StartRun {
    bool exitedCleanly = false;
    std::vector<std::string> answers;  // the probe's lines, one per command
    std::string log;                   // what the launch logged (stderr)
};

// Runs the probe over `storage` with `commands` (e.g. {"get", "vnlogintype", "open", "tel:1"}).
StartRun startInOwnProcess(const std::filesystem::path& storage, const std::vector<std::string>& commands,
                           const EnvironmentChanges& environment);

}  // namespace desktoptest
