#pragma once
// What a launched program and every process it started use, read from /proc, and the clean-up that
// leaves none of them behind before the next launch.
#include <sys/types.h>

#include <vector>

namespace bench {

// CLOCK_MONOTONIC in microseconds: the clock the launched programs print their marks in.
long long monotonicMicros();

// The process and all its descendants (parent links of /proc).
std::vector<pid_t> processTree(pid_t root);

// Proportional set size of the tree, now.
double treePssMiB(pid_t root);
// The sum of each process's peak resident set (VmHWM): the tree's peak RSS as the machine paid it
// (shared pages counted in every process, as PSS does not).
double treePeakRssMiB(pid_t root);
// CPU time the tree's threads have run so far, in nanoseconds.
double treeCpuNanos(pid_t root);

// Makes orphaned descendants this process's children, so that they can be waited for.
void adoptOrphans();
// Ends `pid`, then waits until every descendant it left behind (web and network processes) has
// exited and been reaped, killing what is still there after a grace period. Returns how many
// processes had to be killed.
int stopTree(pid_t pid);

}  // namespace bench
