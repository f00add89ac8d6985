/*
 * Measures a launched program and every process below it through /proc, and stops them all before
 * the next launch. processTree scans each numeric /proc entry once, maps parents to children, then
 * walks that map from the root. The memory and CPU sums read one file per listed process, so a
 * process that exits between the scan and the read adds nothing. stopTree can only reap
 * grandchildren once adoptOrphans has made this process their subreaper, so adoptOrphans must run
 * before the program is launched.
 */
#include "process_tree.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace bench {

namespace {

// kGrace is how long stopTree waits after SIGTERM before killing what is left; kPoll is the pause
// between reap attempts while children remain.
constexpr auto kGrace = std::chrono::seconds(10);
constexpr auto kPoll = std::chrono::milliseconds(20);

// The "Name:   1234 kB" figure of a /proc status-like file, in KiB; 0 when absent.
double kibField(const fs::path& file, const std::string& name) {
    // A missing or unreadable file fails to open, the loop reads nothing, and the result is 0;
    // atof skips the spaces after the name and stops at " kB", so "VmHWM:   1234 kB" gives 1234.
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(name)) return std::atof(line.c_str() + name.size());
    return 0;
}

double sumOverTree(pid_t root, const char* file, const std::string& field) {
    double kib = 0;
    for (pid_t pid : processTree(root)) kib += kibField(fs::path("/proc") / std::to_string(pid) / file, field);
    // The per-process figures are summed in KiB and converted once: three processes of 512 KiB
    // each give 1536 / 1024 = 1.5 MiB.
    return kib / 1024;
}

bool waitForChildren(std::chrono::steady_clock::time_point deadline) {
    while (std::chrono::steady_clock::now() < deadline) {
        // A result above 0 reaped a child and loops at once to reap the next one without sleeping;
        // ECHILD means no child of any kind is left.
        const pid_t reaped = waitpid(-1, nullptr, WNOHANG);
        if (reaped < 0 && errno == ECHILD) return true;
        if (reaped == 0) std::this_thread::sleep_for(kPoll);
    }
    return false;
}

}  // namespace

long long monotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Example: 2 s and 500000 ns give 2 * 1000000 + 500 = 2000500 microseconds.
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

std::vector<pid_t> processTree(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        // Only all-digit names are processes; entries such as "self" or "meminfo" are skipped.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // The command name in parentheses may itself hold spaces or ')', so the last ')' is used;
        // two characters later come the state letter and then the parent pid.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos || close + 2 > line.size()) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        // If the parent pid fails to parse, it stays 0 and the process is filed under parent 0.
        children.emplace(parent, std::stoi(name));
    }
    std::vector<pid_t> tree{root};
    // The vector grows while it is walked, so an index is used rather than iterators; the result
    // is breadth-first with the root first.
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (auto [it, end] = children.equal_range(tree[i]); it != end; ++it) tree.push_back(it->second);
    return tree;
}

double treePssMiB(pid_t root) { return sumOverTree(root, "smaps_rollup", "Pss:"); }

double treePeakRssMiB(pid_t root) { return sumOverTree(root, "status", "VmHWM:"); }

double treeCpuNanos(pid_t root) {
    double nanos = 0;
    for (pid_t pid : processTree(root)) {
        std::error_code error;
        // The error_code keeps a process that exited after the scan from throwing; its task list
        // then yields nothing.
        for (const auto& task : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", error)) {
            std::ifstream schedstat(task.path() / "schedstat");
            double onCpu = 0;
            // The first number in schedstat is the thread's time on the CPU in nanoseconds.
            if (schedstat >> onCpu) nanos += onCpu;
        }
    }
    return nanos;
}

void adoptOrphans() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

int stopTree(pid_t pid) {
    // Only `pid` gets SIGTERM; its descendants are expected to exit with it within the grace
    // period.
    kill(pid, SIGTERM);
    if (waitForChildren(std::chrono::steady_clock::now() + kGrace)) return 0;
    int killed = 0;
    // After the grace period, every descendant of this benchmark process is killed, not only those
    // under `pid`, and the count covers only the kill calls that succeeded.
    for (pid_t left : processTree(getpid()))
        if (left != getpid() && kill(left, SIGKILL) == 0) ++killed;
    // No deadline here: this returns only once every killed process has been reaped.
    waitForChildren(std::chrono::steady_clock::time_point::max());
    return killed;
}

}  // namespace bench
