/*
 * Serves the bench page on the demo ports and gives the harness blocking waits on what the page
 * does. The constructor registers three routes and a request hook that share one mutex and
 * condition variable, and each one that changes state notifies it. The harness calls reset before
 * each launch, waits for the page request and the "load" report, and then calls letTripsGo, which
 * releases the held "/bench/go" request so the page measures its timer and starts its trips. Every
 * wait gives up after kPatience.
 */
#include "bench_page_server.h"

#include <chrono>

#include "process_tree.h"

namespace bench {

namespace {

// The page's first 200 trips go untimed; the batch clock t0 starts only when this count reaches
// zero, so start-up noise stays out of the means.
constexpr int kWarmUpTrips = 200;
// Bounds each wait; on timeout a wait returns whatever state exists, so "/bench/go" still answers
// "go" after two minutes even if letTripsGo never came.
constexpr auto kPatience = std::chrono::seconds(120);

// Reports "load", then waits for "go", reports the timer's step ("resolution") and runs the trips:
// the page posts "ios_getCookie", the native side answers by running getAuth in the page. Each
// batch's time over its trips is one mean round trip ("trips": one per batch).
std::string benchPage() {
    // The counts are spliced into the script; with 40 batches of 100 the page posts one "trips"
    // array of 40 values, each a batch's elapsed milliseconds divided by 100.
    return R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>bench</title></head>
<body style="background:#2060a0">
<script>
var batches = )" +
           std::to_string(kTripBatches) + R"(, perBatch = )" + std::to_string(kTripsPerBatch) + R"(;
var warmUp = )" +
           std::to_string(kWarmUpTrips) + R"(, means = [], inBatch = 0, t0 = 0;
function report(event, value) {
  return fetch('/server/page-report', { method: 'POST', body: JSON.stringify({ event: event, value: value }) });
}
function next() { window.webkit.messageHandlers.ios_getCookie.postMessage(null); }
function getAuth(text) {
  if (warmUp > 0) {
    if (--warmUp == 0) t0 = performance.now();
    next();
    return;
  }
  if (++inBatch == perBatch) {
    var now = performance.now();
    means.push((now - t0) / perBatch);
    t0 = now;
    inBatch = 0;
  }
  if (means.length < batches) next(); else report('trips', means);
}
function resolution() {
  var best = 1e9, last = performance.now();
  for (var i = 0; i < 200000; ++i) { var t = performance.now(); if (t > last) { best = Math.min(best, t - last); last = t; } }
  return best;
}
window.addEventListener('load', function () {
  report('load', null);
  fetch('/bench/go').then(function () { return report('resolution', resolution()); }).then(next);
});
</script></body></html>)";
}

maker::StandInOptions demoPorts() {
    maker::StandInOptions options;
    options.certificate = {VORN_BENCH_SERVER_CERT, VORN_BENCH_SERVER_KEY};
    options.httpPort = VORN_DEMO_HTTP_PORT;
    options.httpsPort = VORN_DEMO_HTTPS_PORT;
    return options;
}

}  // namespace

BenchPageServer::BenchPageServer() : server_(demoPorts()) {
    server_.handle(kPagePath, [](const maker::RecordedRequest&) { return maker::Reply::html(benchPage()); });
    server_.handle("/bench/go", [this](const maker::RecordedRequest&) {
        std::unique_lock lock(mutex_);
        // Holds this server thread, and so the page's fetch, until letTripsGo sets go_ or patience
        // runs out.
        changed_.wait_for(lock, kPatience, [this] { return go_; });
        return maker::Reply::text("go");
    });
    server_.handle("/server/page-report", [this](const maker::RecordedRequest& request) {
        // Parsed without exceptions: a body that is not JSON fails is_object and is still answered
        // "ok". A report with a missing value stores null, and a repeated event replaces the
        // earlier value.
        nlohmann::json report = nlohmann::json::parse(request.body, nullptr, false);
        if (report.is_object() && report.contains("event") && report["event"].is_string()) {
            std::lock_guard lock(mutex_);
            reports_[report["event"].get<std::string>()] = report["value"];
            changed_.notify_all();
        }
        return maker::Reply::text("ok");
    });
    // Sees every request; only the first one for the page path sets pageAsked_, so a reload does
    // not move the mark.
    server_.onRequest([this](const maker::RecordedRequest& request) {
        if (request.path != kPagePath) return;
        const long long now = monotonicMicros();
        std::lock_guard lock(mutex_);
        if (!pageAsked_) pageAsked_ = now;
        changed_.notify_all();
    });
}

// Must run before each launch, or the waits would return at once with the previous launch's page
// time and reports.
void BenchPageServer::reset() {
    std::lock_guard lock(mutex_);
    pageAsked_.reset();
    reports_.clear();
    go_ = false;
}

std::optional<long long> BenchPageServer::waitForPageRequest() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kPatience, [this] { return pageAsked_.has_value(); });
    return pageAsked_;
}

std::optional<nlohmann::json> BenchPageServer::waitForReport(const std::string& event) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kPatience, [&] { return reports_.count(event) > 0; });
    // wait_for also returns on timeout, so the event is checked again before it is read.
    if (!reports_.count(event)) return std::nullopt;
    return reports_[event];
}

void BenchPageServer::letTripsGo() {
    std::lock_guard lock(mutex_);
    go_ = true;
    changed_.notify_all();
}

}  // namespace bench
