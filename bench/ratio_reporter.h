#pragma once
// The console report of a benchmark program, plus the mean real time per iteration of each
// benchmark, so that the program can print its ratios ("ratio ..." lines) at the end.
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace benchbase {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            Sum& sum = times_[run.benchmark_name()];
            sum.total += run.GetAdjustedRealTime();
            sum.count += 1;
        }
    }

    // `measured` and `baseline` are benchmark names as reported ("Name" or "Name/arg").
    void printRatio(const char* label, const std::string& measured, const std::string& baseline) const {
        auto a = times_.find(measured);
        auto b = times_.find(baseline);
        if (a == times_.end() || b == times_.end() || b->second.total <= 0) return;
        // Through the reporter's own stream, so that the line follows the table and never lands
        // inside its last line.
        char line[256];
        std::snprintf(line, sizeof line, "ratio %-40s %6.2f  (%s / %s)\n", label, a->second.mean() / b->second.mean(),
                      measured.c_str(), baseline.c_str());
        GetOutputStream() << line << std::flush;
    }

private:
    struct Sum {
        double total = 0;
        int count = 0;
        double mean() const { return total / count; }
    };
    std::map<std::string, Sum> times_;
};

}  // namespace benchbase
