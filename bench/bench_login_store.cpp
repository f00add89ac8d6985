// What storing and clearing a login costs: a native login reply of 5 and of 1,000 cookie pairs
// stored by the root controller (values, flag and page script), and the logout that clears it,
// against one bare atomic write (temporary file, fsync, rename, fsync of the directory) of the
// file each leaves. A login and a logout are each one write of the store, whatever their size; the
// counter "writes" reports the store's writes per operation. The ratios are printed at the end.
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/net/http_cookie.h"
#include "platform/storage/user_defaults.h"
#include "ratio_reporter.h"
#include "support/tarnu_window_stage.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<platform::HttpCookie> loginCookies(int pairs) {
    std::vector<platform::HttpCookie> cookies;
    for (int i = 0; i < pairs; ++i) {
        platform::HttpCookie cookie;
        cookie.name = i == 0 ? "sns_auth" : "sns_k" + std::to_string(i);
        cookie.value = "v%20" + std::to_string(i);
        cookie.domain = ".vorn.localhost";
        cookies.push_back(std::move(cookie));
    }
    return cookies;
}

// One launch with the root controller in a key window over fresh storage, as the player has it.
class Client : public vorntest::TarnuWindowStage {
public:
    Client() { showTarnu(); }

    platform::UserDefaults& defaults() { return context().userDefaults(); }
};

void reportWrites(benchmark::State& state, std::size_t writes, std::size_t operations) {
    state.counters["writes"] = static_cast<double>(writes) / static_cast<double>(operations);
}

void StoreLogin(benchmark::State& state) {
    Client client;
    const std::vector<platform::HttpCookie> cookies = loginCookies(static_cast<int>(state.range(0)));
    std::size_t writes = 0;
    for (auto _ : state) {
        const std::size_t before = client.defaults().writeCount();
        client.tarnu().gotbbsLoginWithCookies(cookies);
        writes += client.defaults().writeCount() - before;
        state.PauseTiming();
        client.tarnu().click_Logout();
        client.drain();
        state.ResumeTiming();
    }
    reportWrites(state, writes, state.iterations());
}
BENCHMARK(StoreLogin)->Arg(5)->Arg(1000)->Unit(benchmark::kMicrosecond);

void ClearLogin(benchmark::State& state) {
    Client client;
    const std::vector<platform::HttpCookie> cookies = loginCookies(static_cast<int>(state.range(0)));
    std::size_t writes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        client.tarnu().gotbbsLoginWithCookies(cookies);
        client.drain();
        const std::size_t before = client.defaults().writeCount();
        state.ResumeTiming();
        client.tarnu().click_Logout();
        writes += client.defaults().writeCount() - before;
    }
    reportWrites(state, writes, state.iterations());
}
BENCHMARK(ClearLogin)->Arg(5)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The least a durable store does for one change: the whole file written to a temporary file,
// synced, renamed over the old one, and the directory synced. Argument: the login's pairs (0: the
// logged-out file).
void BareAtomicWrite(benchmark::State& state) {
    const vorntest::TempDir scratch("vorn-bench");
    const fs::path& dir = scratch.path();
    const fs::path file = dir / "defaults.json";
    const fs::path temporary = dir / ".defaults.json.tmp";
    nlohmann::json stored = {{"cookie", state.range(0) > 0 ? "1" : "0"}};
    for (const platform::HttpCookie& cookie : loginCookies(static_cast<int>(state.range(0))))
        stored[cookie.name] = "v " + cookie.value.substr(3);
    for (auto _ : state) {
        const std::string text = stored.dump(1, '\t') + "\n";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0)
            state.SkipWithError("cannot write");
        ::close(fd);
        ::rename(temporary.c_str(), file.c_str());
        const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dirFd);
        ::close(dirFd);
    }
}
BENCHMARK(BareAtomicWrite)->Arg(0)->Arg(5)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchbase::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("store a login of 5 pairs vs one bare write", "StoreLogin/5", "BareAtomicWrite/5");
    reporter.printRatio("store a login of 1000 pairs vs one bare write", "StoreLogin/1000", "BareAtomicWrite/1000");
    reporter.printRatio("clear a login of 5 pairs vs one bare write", "ClearLogin/5", "BareAtomicWrite/0");
    reporter.printRatio("clear a login of 1000 pairs vs one bare write", "ClearLogin/1000", "BareAtomicWrite/0");
    benchmark::Shutdown();
    return 0;
}
