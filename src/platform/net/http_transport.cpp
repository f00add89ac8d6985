/*
 * Sends requests through CurlTransfer either on the caller's thread (sendSync) or on a single
 * worker thread created by the first sendAsync. Async requests go into the worker's incoming_
 * queue under mutex_, become CurlTransfers on one curl multi handle on the worker thread, and
 * finished answers are posted as tasks to the main run loop. A shared alive_ flag, cleared when
 * the worker is destroyed, keeps posted answers from reaching callers after the transport is gone.
 */
#include "platform/net/http_transport.h"

#include <atomic>
#include <deque>
#include <map>
#include <thread>

#include "platform/base/ascii_text.h"
#include "platform/net/curl_transfer.h"
#include "platform/runtime/run_loop.h"
#include "platform/runtime/running_launch.h"

namespace platform {

std::string HttpResponse::header(const std::string& name) const {
    // Linear scan, so the first of repeated headers wins.
    for (const auto& [key, value] : headers)
        if (equalsIgnoringAsciiCase(key, name)) return value;
    return {};
}

// One thread driving a curl multi handle: every asynchronous exchange of the transport runs on it
// concurrently, and curl_multi_wakeup lets new requests and the stop in without polling.
class HttpTransport::Worker {
public:
    Worker(const HttpTransportOptions& options, RunLoop& mainLoop)
        : options_(options), mainLoop_(mainLoop), multi_(curl_multi_init()) {
        // The thread starts in the body, after every member it reads has been constructed.
        thread_ = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex so run() sees it at one of its two checks; the wakeup then ends
            // a poll that could otherwise wait up to a second.
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        // Answers already posted to the run loop must not reach callers that are going away too.
        *alive_ = false;
        // Only after join, since the worker thread uses multi_ until run() returns.
        curl_multi_cleanup(multi_);
    }

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void submit(HttpRequest request, std::function<void(HttpResponse)> done) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back({std::move(request), std::move(done)});
        }
        // Wakes a curl_multi_poll in run() so the request starts without waiting out the poll.
        curl_multi_wakeup(multi_);
    }

private:
    struct Pending {
        HttpRequest request;
        std::function<void(HttpResponse)> done;
    };
    struct Active {
        std::unique_ptr<CurlTransfer> transfer;
        std::function<void(HttpResponse)> done;
    };

    void run() {
        for (;;) {
            // Swapping out the whole queue keeps the lock short; start() then runs without it.
            std::deque<Pending> arrived;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                arrived.swap(incoming_);
            }
            for (Pending& pending : arrived) start(std::move(pending));

            int running = 0;
            // Drives every added transfer as far as it can go without blocking.
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                auto found = active_.find(message->easy_handle);
                // Only handles in active_ belong to this worker; any other message is skipped.
                if (found == active_.end()) continue;
                curl_multi_remove_handle(multi_, found->first);
                // Moved out and erased before finish() and deliver, so the map no longer holds the
                // handle when the callback is posted.
                Active finished = std::move(found->second);
                active_.erase(found);
                deliver(std::move(finished.done), finished.transfer->finish(message->data.result));
            }

            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                // Requests that arrived meanwhile skip the poll and start on the next pass.
                if (!incoming_.empty()) continue;
            }
            // Waits up to 1000 ms for socket activity or a curl_multi_wakeup from submit or the
            // destructor.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Abandon what is still in flight: its callbacks never run.
        for (auto& [easy, active] : active_) curl_multi_remove_handle(multi_, easy);
        active_.clear();
    }

    void start(Pending pending) {
        auto transfer = std::make_unique<CurlTransfer>(std::move(pending.request), options_);
        // A request CurlTransfer refuses still gets its callback, with the failure response.
        if (!transfer->ready()) {
            deliver(std::move(pending.done), transfer->response());
            return;
        }
        CURL* easy = transfer->handle();
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            // A handle the multi handle refuses is answered as a CURLE_FAILED_INIT failure.
            deliver(std::move(pending.done), transfer->finish(CURLE_FAILED_INIT));
            return;
        }
        active_.emplace(easy, Active{std::move(transfer), std::move(pending.done)});
    }

    void deliver(std::function<void(HttpResponse)> done, HttpResponse response) {
        // An empty callback means nobody waits; nothing is posted.
        if (!done) return;
        mainLoop_.post([alive = alive_, done = std::move(done), response = std::move(response)]() mutable {
            // Checked on the main loop when the task runs, so a transport destroyed in between
            // drops the answer.
            if (*alive) done(std::move(response));
        });
    }

    // The transport owns both these options and the worker, and declares the options first, so
    // they outlive the worker.
    const HttpTransportOptions& options_;
    RunLoop& mainLoop_;
    CURLM* multi_;
    // Shared with every posted task so the flag stays valid after the worker is gone.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    std::mutex mutex_;
    std::deque<Pending> incoming_;
    bool stopping_ = false;
    std::map<CURL*, Active> active_;  // the worker thread's own
    std::thread thread_;
};

HttpTransport::HttpTransport(HttpTransportOptions options, RunLoop& mainLoop)
    : options_(std::move(options)), mainLoop_(mainLoop) {
    ensureCurlInitialised();
}

HttpTransport::HttpTransport(HttpTransportOptions options) : HttpTransport(std::move(options), RunLoop::main()) {}

HttpTransport::~HttpTransport() = default;

void HttpTransport::sendAsync(HttpRequest request, std::function<void(HttpResponse)> done) {
    std::lock_guard lock(workerMutex_);
    // workerMutex_ ensures concurrent first calls create only one worker.
    if (!worker_) worker_ = std::make_unique<Worker>(options_, mainLoop_);
    worker_->submit(std::move(request), std::move(done));
}

// A fresh transfer per call, sharing nothing with the worker but the options.
HttpResponse HttpTransport::sendSync(const HttpRequest& request) { return CurlTransfer(request, options_).perform(); }

}  // namespace platform
