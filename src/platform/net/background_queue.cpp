/*
 * Runs each job on a thread of its own and ties its exchanges and main-loop posts to the queue's
 * life through one Shared block held by the queue and every Job. The destructor sets closing,
 * which refuses new exchanges and posts and makes curl's progress callback stop running transfers.
 * It then joins every thread and clears alive, so tasks already queued on the main loop are
 * skipped. Threads that have finished are joined lazily at the next async call.
 */
#include "platform/net/background_queue.h"

#include <atomic>
#include <exception>
#include <utility>

#include "platform/net/curl_transfer.h"
#include "platform/runtime/log.h"
#include "platform/runtime/running_launch.h"

namespace platform {

struct BackgroundQueue::Job::Shared {
    Shared(RunLoop& loop, HttpTransportOptions http) : mainLoop(loop), options(std::move(http)) {}

    RunLoop& mainLoop;  // outlives every job: the queue joins them before the launch drops the loop
    const HttpTransportOptions options;
    std::atomic<bool> closing{false};
    // A separate shared_ptr because posted tasks capture it: they may run after the queue and this
    // block are gone and must still read it.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
};

namespace {

// curl asks about once a second even while nothing arrives, so a closing queue waits that long at most.
int cutShortWhenClosing(void* closing, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return tells curl to abort the transfer in progress.
    return static_cast<std::atomic<bool>*>(closing)->load() ? 1 : 0;
}

}  // namespace

HttpResponse BackgroundQueue::Job::sendSync(const HttpRequest& request) {
    HttpResponse cut;
    cut.url = request.url;
    cut.error = HttpError::Other;
    // A closing queue answers at once with HttpError::Other and no status, without opening a
    // connection.
    if (shared_->closing) return cut;
    CurlTransfer transfer(request, shared_->options);
    // When the transfer could not be set up, its own error response is returned unchanged.
    if (!transfer.ready()) return transfer.response();
    CURL* easy = transfer.handle();
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &cutShortWhenClosing);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, static_cast<void*>(&shared_->closing));
    // Progress reporting is off by default in curl; without this line cutShortWhenClosing is never
    // called.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    return transfer.perform();
}

void BackgroundQueue::Job::postToMain(Task task) {
    // A task that gets past this check while the queue closes is still dropped by the alive test
    // when it runs.
    if (shared_->closing) return;
    shared_->mainLoop.post([alive = shared_->alive, task = std::move(task)] {
        if (*alive) task();
    });
}

BackgroundQueue::BackgroundQueue(RunLoop& mainLoop, HttpTransportOptions http)
    : shared_(std::make_shared<Job::Shared>(mainLoop, std::move(http))) {}

BackgroundQueue::~BackgroundQueue() {
    shared_->closing = true;
    std::vector<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    // Joined outside the mutex; the swap leaves workers_ empty for the rest of destruction.
    for (Worker& worker : workers) worker.thread.join();
    // Results already queued on the main loop belong to a launch that is ending.
    *shared_->alive = false;
}

void BackgroundQueue::async(std::function<void(Job&)> work) {
    // Reaps finished threads first, so workers_ does not grow with every job over a long launch.
    joinFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([shared = shared_, work = std::move(work), done] {
        Job job(shared);
        try {
            work(job);
        } catch (const std::exception& error) {
            log(std::string("background job failed: ") + error.what());
        }
        *done = true;
    });
    std::lock_guard lock(mutex_);
    workers_.push_back({std::move(thread), std::move(done)});
}

void BackgroundQueue::joinFinished() {
    std::lock_guard lock(mutex_);
    for (auto worker = workers_.begin(); worker != workers_.end();) {
        // done is the thread's last step, so this join returns almost at once.
        if (*worker->done) {
            worker->thread.join();
            worker = workers_.erase(worker);
        } else {
            ++worker;
        }
    }
}

}  // namespace platform
