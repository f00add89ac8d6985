/*
 * Spawns one program with its stdout on a pipe and collects the "start-mark NAME MICROS" lines it
 * prints, next to a "spawn" mark taken just before the spawn. A reader thread fills the marks
 * until the pipe reaches end of file, and the destructor joins it, so it waits until every process
 * holding the write end has exited or closed it. A mutex guards the marks because addMark and
 * betweenMs may run while the reader still adds.
 */
#include "launch_marks.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "process_tree.h"

namespace bench {

MarkedLaunch::MarkedLaunch(const std::vector<std::string>& command) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    marks_.emplace("spawn", monotonicMicros());
    // argv[0] must be a path, since posix_spawn does no PATH search; on failure pid_ is -1 and the
    // reader simply meets end of file.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end is closed so that end of file depends only on the child's processes.
    close(pipeFds[1]);
    reader_ = std::thread([this, fd = pipeFds[0]] { read(fd); });
}

MarkedLaunch::~MarkedLaunch() {
    if (reader_.joinable()) reader_.join();
}

void MarkedLaunch::read(int fd) {
    FILE* out = fdopen(fd, "r");
    if (!out) {
        close(fd);
        return;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out)) {
        std::istringstream line(buffer);
        std::string tag, name;
        long long micros = 0;
        // Other output is skipped; emplace keeps the first of a repeated name, whereas addMark
        // overwrites.
        if (!(line >> tag >> name >> micros) || tag != "start-mark") continue;
        std::lock_guard lock(mutex_);
        marks_.emplace(name, micros);
    }
    std::fclose(out);
}

void MarkedLaunch::addMark(const std::string& name, long long micros) {
    std::lock_guard lock(mutex_);
    marks_[name] = micros;
}

std::optional<double> MarkedLaunch::betweenMs(const std::string& from, const std::string& to) const {
    std::lock_guard lock(mutex_);
    auto start = marks_.find(from), end = marks_.find(to);
    if (start == marks_.end() || end == marks_.end()) return std::nullopt;
    // Marks are in microseconds: "spawn" at 1,000 and "first-frame" at 251,500 give 250.5 ms.
    return static_cast<double>(end->second - start->second) / 1000;
}

}  // namespace bench
