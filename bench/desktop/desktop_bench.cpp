// Whole-process figures of the desktop client against a bare WebKitGTK window, as the player meets
// them, measured in one run and given side by side with their ratio:
//   first frame:   spawn to the first frame the window paints on screen
//   page request:  spawn to the game page's request arriving at the stand-in
//   page loaded:   spawn to the engine's load-finished of the game page
//   idle CPU:      CPU of the whole process tree over a few seconds once the page has loaded and
//                  nothing moves, in percent of one core
//   memory:        peak RSS of the whole tree (each process's peak, summed) and its PSS after load
//   bridge trip:   page -> native -> page, "ios_getCookie" answered by running getAuth in the page,
//                  timed in the page over batches of trips
// Each run launches both programs with fresh storage, then again with a stored login (written by
// the client's own store code before the launch), in an order that alternates from run to run.
// Every process of a launch has exited before the next launch starts.
//
//     desktop_bench --client build/src/vorn-tarnu --bare build/bench/bare-webkit-window [--runs 5]
//
// It serves the demo profile's ports itself, so no vorn-maker may run beside it unless it has a
// network namespace of its own (bench/desktop_bench.sh gives it one under Xvfb where one can be
// made). Run it under a display (bench/desktop_bench.sh uses Xvfb).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_page_server.h"
#include "launch_marks.h"
#include "platform/storage/user_defaults.h"
#include "process_tree.h"

namespace fs = std::filesystem;

namespace {

constexpr auto kSettle = std::chrono::seconds(2);
constexpr auto kIdleWindow = std::chrono::seconds(4);
// Outside a network namespace of its own, the demo ports may be held for a while by someone else's
// demo: wait for them rather than fail.
constexpr auto kPortRetry = std::chrono::seconds(10);
constexpr int kPortAttempts = 30;

// The start-up figures, each from the spawn or between two marks of the program.
struct Span {
    const char* label;
    const char* from;
    const char* to;
};
constexpr Span kSpans[] = {
    {"spawn -> first frame on screen", "spawn", "first-frame"},
    {"spawn -> page request at the server", "spawn", "page-request"},
    {"spawn -> page loaded", "spawn", "page-loaded"},
    {"  of which present -> first frame", "presented", "first-frame"},
};

// The start marks both programs print, mark to mark: where the client's extra time falls.
constexpr Span kSharedTrace[] = {
    {"spawn -> main", "spawn", "main"},
    {"main -> presented", "main", "presented"},
    {"presented -> first frame", "presented", "first-frame"},
};

// Where the client's own start goes, mark to mark.
constexpr Span kClientTrace[] = {
    {"spawn -> main", "spawn", "main"},
    {"main -> desktop session built", "main", "session"},
    {"session -> launched (didFinishLaunching)", "session", "launched"},
    {"launched -> presented", "launched", "presented"},
    {"presented -> first frame", "presented", "first-frame"},
    {"first frame -> page request", "first-frame", "page-request"},
    {"page request -> page loaded", "page-request", "page-loaded"},
};

struct Sample {
    std::map<std::string, double> spanMs;
    double idleCpuPercent = 0;
    double peakRssMiB = 0;
    double pssMiB = 0;
    std::vector<double> tripMeansMs;
    double timerStepMs = 0;
};

const nlohmann::json kStoredLogin = {{"sns_uid", "1001"},   {"sns_user", "player01"},     {"sns_auth", "a+b/c="},
                                     {"sns_syninfo", "s1"}, {"sns_nickname", "player01"}, {"cookie", "1"}};

// A login as an earlier launch leaves it: the client's user defaults in its storage directory.
bool storeLogin(const fs::path& storage) {
    fs::create_directories(storage);
    fs::permissions(storage, fs::perms::owner_all);
    platform::UserDefaults defaults(storage / "defaults.json");
    for (const auto& [key, value] : kStoredLogin.items()) defaults.set(key, value);
    return defaults.synchronize();
}

std::optional<Sample> measure(bench::BenchPageServer& server, const std::vector<std::string>& command,
                              const fs::path& home) {
    fs::create_directories(home);
    // Fresh caches and data for every launch: nothing is left from an earlier one.
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    server.reset();
    std::optional<Sample> result;
    int killed = 0;
    {
        bench::MarkedLaunch launch(command);
        if (launch.pid() < 0) return std::nullopt;
        const auto asked = server.waitForPageRequest();
        if (asked && server.waitForReport("load")) {
            Sample sample;
            std::this_thread::sleep_for(kSettle);
            const double cpuBefore = bench::treeCpuNanos(launch.pid());
            const auto idleStart = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(kIdleWindow);
            const double cpuNanos = bench::treeCpuNanos(launch.pid()) - cpuBefore;
            const double wallNanos =
                std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - idleStart).count();
            sample.idleCpuPercent = 100 * cpuNanos / wallNanos;
            sample.pssMiB = bench::treePssMiB(launch.pid());
            server.letTripsGo();
            const auto step = server.waitForReport("resolution");
            const auto trips = server.waitForReport("trips");
            sample.peakRssMiB = bench::treePeakRssMiB(launch.pid());
            launch.addMark("page-request", *asked);
            const auto record = [&](const auto& spans, const std::string& prefix) {
                for (const Span& span : spans)
                    if (auto ms = launch.betweenMs(span.from, span.to)) sample.spanMs[prefix + span.label] = *ms;
            };
            record(kSpans, "");
            record(kSharedTrace, "both: ");
            record(kClientTrace, "");
            if (trips && trips->is_array()) {
                sample.tripMeansMs = trips->get<std::vector<double>>();
                sample.timerStepMs = step && step->is_number() ? step->get<double>() : 0;
                result = sample;
            }
        }
        server.letTripsGo();  // never leave the page's request held
        killed = bench::stopTree(launch.pid());
    }
    if (killed > 0)
        std::fprintf(stderr, "desktop_bench: %d process(es) of %s had to be killed\n", killed, command[0].c_str());
    return result;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

struct Pairs {
    std::vector<Sample> client, bare;

    std::vector<double> of(const std::vector<Sample>& samples, double Sample::*field) const {
        std::vector<double> values;
        for (const Sample& s : samples) values.push_back(s.*field);
        return values;
    }
    std::vector<double> of(const std::vector<Sample>& samples, const std::string& span) const {
        std::vector<double> values;
        for (const Sample& s : samples)
            if (auto it = s.spanMs.find(span); it != s.spanMs.end()) values.push_back(it->second);
        return values;
    }
    // The median of the pairs' ratios: both programs of a pair met the same load on the machine.
    static double pairedRatio(const std::vector<double>& ours, const std::vector<double>& theirs) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i)
            if (theirs[i] > 0) ratios.push_back(ours[i] / theirs[i]);
        return median(ratios);
    }
    void printRow(const char* label, const std::vector<double>& ours, const std::vector<double>& theirs,
                  const char* unit) const {
        if (ours.empty() || theirs.empty()) return;
        std::printf("| %s | %.1f %s | %.1f %s | %.2f |\n", label, median(ours), unit, median(theirs), unit,
                    pairedRatio(ours, theirs));
    }
    void print(const char* title) const {
        std::printf("\n%s: %zu pairs; medians, ratio = median of the pairs' ratios\n\n", title, client.size());
        std::printf("| figure | client | bare window | ratio |\n|---|---|---|---|\n");
        for (const Span& span : kSpans) printRow(span.label, of(client, span.label), of(bare, span.label), "ms");
        std::printf("| idle CPU after load (%% of a core) | %.2f | %.2f | %+.2f points |\n",
                    median(of(client, &Sample::idleCpuPercent)), median(of(bare, &Sample::idleCpuPercent)),
                    median(of(client, &Sample::idleCpuPercent)) - median(of(bare, &Sample::idleCpuPercent)));
        printRow("peak RSS of the whole tree", of(client, &Sample::peakRssMiB), of(bare, &Sample::peakRssMiB), "MiB");
        printRow("PSS of the whole tree after load", of(client, &Sample::pssMiB), of(bare, &Sample::pssMiB), "MiB");
        std::printf(
            "\nmarks both print, mark to mark (medians):\n\n| span | client | bare window | ratio |\n|---|---|---|---|\n");
        for (const Span& span : kSharedTrace) {
            const std::string key = std::string("both: ") + span.label;
            printRow(span.label, of(client, key), of(bare, key), "ms");
        }
        std::printf("\nthe client's start, mark to mark (medians):\n");
        for (const Span& span : kClientTrace)
            if (auto values = of(client, span.label); !values.empty())
                std::printf("  %-42s %8.1f ms\n", span.label, median(values));
    }
};

std::unique_ptr<bench::BenchPageServer> serveDemoPorts() {
    for (int attempt = 1;; ++attempt) {
        try {
            return std::make_unique<bench::BenchPageServer>();
        } catch (const std::exception& error) {
            if (attempt == kPortAttempts) throw;
            std::fprintf(stderr, "desktop_bench: %s; trying again in %lld s\n", error.what(),
                         static_cast<long long>(kPortRetry.count()));
            std::this_thread::sleep_for(kPortRetry);
        }
    }
}

void printTrips(const std::vector<Pairs>& modes) {
    std::vector<double> ours, theirs;
    double step = 0;
    for (const Pairs& pairs : modes) {
        for (const Sample& s : pairs.client) ours.insert(ours.end(), s.tripMeansMs.begin(), s.tripMeansMs.end());
        for (const Sample& s : pairs.bare) {
            theirs.insert(theirs.end(), s.tripMeansMs.begin(), s.tripMeansMs.end());
            step = s.timerStepMs;
        }
    }
    if (ours.empty() || theirs.empty()) return;
    std::printf("\nbridge round trip (mean of %d trips per batch; %zu / %zu batches; page timer step %.3f ms)\n\n",
                bench::kTripsPerBatch, ours.size(), theirs.size(), step);
    std::printf("| figure | client | bare window | ratio |\n|---|---|---|---|\n");
    for (double p : {0.5, 0.9, 0.99}) {
        const double a = percentile(ours, p), b = percentile(theirs, p);
        std::printf("| bridge round trip p%.0f | %.3f ms | %.3f ms | %.2f |\n", p * 100, a, b, b > 0 ? a / b : 0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string client, bare;
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--client") client = argv[i + 1];
        else if (flag == "--bare") bare = argv[i + 1];
        else if (flag == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    }
    if (client.empty() || bare.empty()) {
        std::fprintf(stderr, "usage: desktop_bench --client PATH --bare PATH [--runs N]\n");
        return 2;
    }
    char pattern[] = "/tmp/vorn-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path scratch = pattern;
    const std::string pageUrl = "http://www.vorn.localhost:" + std::to_string(VORN_DEMO_HTTP_PORT) + bench::kPagePath;
    setenv("VORN_START_MARKS", "1", 1);
    bench::adoptOrphans();

    const char* modeNames[] = {"fresh storage (logged out)", "a stored login"};
    std::vector<Pairs> modes(2);
    try {
        const std::unique_ptr<bench::BenchPageServer> served = serveDemoPorts();
        bench::BenchPageServer& server = *served;
        for (int run = 0; run < runs; ++run) {
            for (int mode = 0; mode < 2; ++mode) {
                const fs::path home = scratch / ("run-" + std::to_string(run) + "-" + std::to_string(mode));
                const fs::path storage = home / "client" / "storage";
                if (mode == 1 && !storeLogin(storage)) {
                    std::fprintf(stderr, "desktop_bench: the login could not be stored\n");
                    return 1;
                }
                auto runClient = [&] {
                    return measure(server, {client, "--storage", storage.string()}, home / "client");
                };
                auto runBare = [&] { return measure(server, {bare, pageUrl}, home / "bare"); };
                // Alternated, so that neither program always meets what the other left behind.
                const bool clientFirst = (run + mode) % 2 == 0;
                std::optional<Sample> a, b;
                if (clientFirst) {
                    a = runClient();
                    b = runBare();
                } else {
                    b = runBare();
                    a = runClient();
                }
                if (!a || !b) {
                    std::fprintf(stderr, "desktop_bench: run %d (%s) did not complete (%s)\n", run + 1, modeNames[mode],
                                 !a ? "client" : "bare window");
                    continue;
                }
                modes[mode].client.push_back(*a);
                modes[mode].bare.push_back(*b);
                std::printf("run %d, %s%s: first frame %.0f / %.0f ms, page loaded %.0f / %.0f ms\n", run + 1,
                            modeNames[mode], clientFirst ? "" : " (bare first)",
                            a->spanMs["spawn -> first frame on screen"], b->spanMs["spawn -> first frame on screen"],
                            a->spanMs["spawn -> page loaded"], b->spanMs["spawn -> page loaded"]);
                std::fflush(stdout);
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "desktop_bench: %s (is a stand-in already on the demo ports?)\n", error.what());
        fs::remove_all(scratch);
        return 1;
    }
    fs::remove_all(scratch);
    if (modes[0].client.empty()) return 1;
    for (int mode = 0; mode < 2; ++mode) modes[mode].print(modeNames[mode]);
    printTrips(modes);
    return 0;
}
