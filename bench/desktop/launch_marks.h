#pragma once
// A program launched with its standard output read for start-up marks ("start-mark NAME MICROS"
// lines, printed under VORN_START_MARKS=1); the rest of its output is dropped.
#include <sys/types.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace bench {

class MarkedLaunch {
public:
    // Starts `command` (argv[0] a path); its mark "spawn" is the monotonic time just before it started.
    explicit MarkedLaunch(const std::vector<std::string>& command);
    ~MarkedLaunch();  // waits for the output to close: stop the process tree first
    MarkedLaunch(const MarkedLaunch&) = delete;
    MarkedLaunch& operator=(const MarkedLaunch&) = delete;

    pid_t pid() const { return pid_; }
    // A mark seen outside the program (the page's request at the server), at a monotonicMicros time.
    void addMark(const std::string& name, long long micros);
    // Milliseconds between two marks, once both are known; "spawn" is the spawn.
    std::optional<double> betweenMs(const std::string& from, const std::string& to) const;

private:
    void read(int fd);

    pid_t pid_ = -1;
    mutable std::mutex mutex_;
    std::map<std::string, long long> marks_;
    std::thread reader_;
};

}  // namespace bench
