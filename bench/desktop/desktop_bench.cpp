// Whole-process figures of the desktop client against a bare WebKitGTK window, measured in one run
// and given as ratios (machines are shared and noisy; only the ratio means something):
//   cold start:   process start to the game-page request arriving at the stand-in
//   memory:       proportional set size of the process and its WebKit processes, once the page has
//                 loaded and settled
//   bridge trip:  page -> native -> page, "ios_getCookie" answered by running getAuth in the page,
//                 timed in the page; p50 and p99
//
//     desktop_bench --client build/src/vorn-tarnu --bare build/bench/bare-webkit-window [--runs 5]
//
// It serves the demo profile's ports itself (no vorn-maker may run), with a bench page in place of
// the sample game page. Run it under a display (bench/desktop_bench.sh uses Xvfb).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "maker/stand_in_server.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kTrips = 2000;
constexpr int kWarmUpTrips = 200;
constexpr auto kSettle = std::chrono::seconds(2);
constexpr auto kPatience = std::chrono::seconds(120);
constexpr const char* kPagePath = "/server/tarnu-1.html";

std::string benchPage() {
    return R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>bench</title></head>
<body style="background:#2060a0">
<script>
var trips = )" + std::to_string(kTrips) + R"(, warmUp = )" + std::to_string(kWarmUpTrips) + R"(, times = [], t0 = 0;
function report(event, value) {
  return fetch('/server/page-report', { method: 'POST', body: JSON.stringify({ event: event, value: value }) });
}
function next() { t0 = performance.now(); window.webkit.messageHandlers.ios_getCookie.postMessage(null); }
function getAuth(text) {
  times.push(performance.now() - t0);
  if (times.length < trips + warmUp) next(); else report('trips', times.slice(warmUp));
}
function resolution() {
  var best = 1e9, last = performance.now();
  for (var i = 0; i < 200000; ++i) { var t = performance.now(); if (t > last) { best = Math.min(best, t - last); last = t; } }
  return best;
}
window.addEventListener('load', function () {
  report('load', null);
  fetch('/bench/go').then(function () { report('resolution', resolution()); next(); });
});
</script></body></html>)";
}

// What one launch of a program gave.
struct Sample {
    double coldMs = 0;
    double pssMiB = 0;
    std::vector<double> tripsMs;
    double resolutionMs = 0;
};

// The stand-in with the bench page: it notes when the page is asked for, collects the page's
// reports, and holds the page's "go" until the memory has been measured.
class BenchServer {
public:
    BenchServer() : server_(options()) {
        server_.handle(kPagePath, [](const maker::RecordedRequest&) {
            // A cross-origin isolated page gets the engine's fine timer; otherwise it is cut to 1 ms.
            return maker::Reply::html(benchPage())
                .header("Cross-Origin-Opener-Policy", "same-origin")
                .header("Cross-Origin-Embedder-Policy", "require-corp");
        });
        server_.handle("/bench/go", [this](const maker::RecordedRequest&) {
            std::unique_lock lock(mutex_);
            changed_.wait_for(lock, kPatience, [this] { return go_; });
            return maker::Reply::text("go");
        });
        server_.handle("/server/page-report", [this](const maker::RecordedRequest& request) {
            nlohmann::json report = nlohmann::json::parse(request.body, nullptr, false);
            if (report.is_object() && report.contains("event")) {
                std::lock_guard lock(mutex_);
                reports_[report["event"].get<std::string>()] = report["value"];
                changed_.notify_all();
            }
            return maker::Reply::text("ok");
        });
        server_.onRequest([this](const maker::RecordedRequest& request) {
            if (request.path != kPagePath) return;
            std::lock_guard lock(mutex_);
            if (!pageAsked_) pageAsked_ = Clock::now();
            changed_.notify_all();
        });
    }

    void reset() {
        std::lock_guard lock(mutex_);
        pageAsked_.reset();
        reports_.clear();
        go_ = false;
    }
    std::optional<Clock::time_point> waitForPageRequest() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, kPatience, [this] { return pageAsked_.has_value(); });
        return pageAsked_;
    }
    std::optional<nlohmann::json> waitForReport(const std::string& event) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, kPatience, [&] { return reports_.count(event) > 0; });
        if (!reports_.count(event)) return std::nullopt;
        return reports_[event];
    }
    void go() {
        std::lock_guard lock(mutex_);
        go_ = true;
        changed_.notify_all();
    }

private:
    static maker::StandInOptions options() {
        maker::StandInOptions options;
        options.certificate = {VORN_BENCH_SERVER_CERT, VORN_BENCH_SERVER_KEY};
        options.httpPort = VORN_DEMO_HTTP_PORT;
        options.httpsPort = VORN_DEMO_HTTPS_PORT;
        return options;
    }

    maker::StandInServer server_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Clock::time_point> pageAsked_;
    std::map<std::string, nlohmann::json> reports_;
    bool go_ = false;
};

pid_t spawn(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// The process and everything it started, by walking the parent links of /proc.
std::vector<pid_t> processTree(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        children.emplace(parent, std::stoi(name));
    }
    std::vector<pid_t> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (auto [it, end] = children.equal_range(tree[i]); it != end; ++it) tree.push_back(it->second);
    return tree;
}

double pssMiB(pid_t root) {
    double kib = 0;
    for (pid_t pid : processTree(root)) {
        std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
        for (std::string line; std::getline(rollup, line);)
            if (line.starts_with("Pss:")) kib += std::atof(line.c_str() + 4);  // "Pss:   1234 kB"
    }
    return kib / 1024;
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::optional<Sample> measure(BenchServer& server, const std::vector<std::string>& command, const fs::path& home) {
    fs::create_directories(home);
    // Fresh caches and data for every launch: a cold start.
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    server.reset();
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn(command);
    if (pid < 0) return std::nullopt;
    Sample sample;
    std::optional<Sample> result;
    if (auto asked = server.waitForPageRequest(); asked && server.waitForReport("load")) {
        sample.coldMs = std::chrono::duration<double, std::milli>(*asked - start).count();
        std::this_thread::sleep_for(kSettle);
        sample.pssMiB = pssMiB(pid);
        server.go();
        auto resolution = server.waitForReport("resolution");
        auto trips = server.waitForReport("trips");
        if (trips && trips->is_array()) {
            sample.tripsMs = trips->get<std::vector<double>>();
            sample.resolutionMs = resolution && resolution->is_number() ? resolution->get<double>() : 0;
            result = sample;
        }
    }
    server.go();  // never leave the page's request held
    stop(pid);
    return result;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    if (values.empty()) return 0;
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

struct Figures {
    std::vector<double> cold, pss, trips;
    double resolution = 0;
    void add(const Sample& s) {
        cold.push_back(s.coldMs);
        pss.push_back(s.pssMiB);
        trips.insert(trips.end(), s.tripsMs.begin(), s.tripsMs.end());
        resolution = s.resolutionMs;
    }
};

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
    const std::string pageUrl = "http://www.vorn.localhost:" + std::to_string(VORN_DEMO_HTTP_PORT) + kPagePath;

    Figures ours, theirs;
    try {
        BenchServer server;
        for (int run = 0; run < runs; ++run) {
            // Interleaved, so that both meet the same load on the machine.
            const fs::path home = scratch / ("run-" + std::to_string(run));
            auto a = measure(server, {client, "--storage", (home / "client" / "storage").string()}, home / "client");
            auto b = measure(server, {bare, pageUrl}, home / "bare");
            if (!a || !b) {
                std::fprintf(stderr, "desktop_bench: run %d did not complete (%s)\n", run + 1, !a ? "client" : "bare");
                continue;
            }
            ours.add(*a);
            theirs.add(*b);
            std::printf("run %d: cold %.0f / %.0f ms, memory %.1f / %.1f MiB\n", run + 1, a->coldMs, b->coldMs,
                        a->pssMiB, b->pssMiB);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "desktop_bench: %s (is a stand-in already on the demo ports?)\n", error.what());
        fs::remove_all(scratch);
        return 1;
    }
    fs::remove_all(scratch);
    if (ours.cold.empty()) return 1;

    const double cold = median(ours.cold), coldBare = median(theirs.cold);
    const double pss = median(ours.pss), pssBare = median(theirs.pss);
    const double p50 = percentile(ours.trips, 0.50), p99 = percentile(ours.trips, 0.99);
    const double p50Bare = percentile(theirs.trips, 0.50), p99Bare = percentile(theirs.trips, 0.99);
    std::printf("\n%zu runs; medians of client / bare window\n", ours.cold.size());
    std::printf("cold start to page request   %8.0f ms  %8.0f ms   ratio %.2f  (goal <= 1.15)\n", cold, coldBare,
                cold / coldBare);
    std::printf("memory after load (PSS)      %8.1f MiB %8.1f MiB  ratio %.2f  (goal <= 1.10)\n", pss, pssBare,
                pss / pssBare);
    std::printf("bridge round trip p50        %8.3f ms  %8.3f ms   ratio %.2f  (goal p50 < 1 ms)\n", p50, p50Bare,
                p50Bare > 0 ? p50 / p50Bare : 0);
    std::printf("bridge round trip p99        %8.3f ms  %8.3f ms   ratio %.2f\n", p99, p99Bare,
                p99Bare > 0 ? p99 / p99Bare : 0);
    std::printf("page timer resolution        %8.3f ms  (%zu trips each)\n", ours.resolution, ours.trips.size());
    return 0;
}
