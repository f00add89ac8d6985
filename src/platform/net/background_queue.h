#pragma once
// The phone's global concurrent queue, for the little work the system does off the main thread
// (the WeChat token fetch). Each job runs on a thread of its own and hands its result back to the
// main loop. The launch owns the queue: when the launch ends, the exchanges of jobs still running
// are cut short, their threads are joined, and whatever they hand back is dropped unrun.
//
//     BackgroundQueue::global().async([](BackgroundQueue::Job& job) {
//         HttpResponse reply = job.sendSync(request);   // blocks this thread only
//         job.postToMain([reply] { ... });              // runs on the main loop
//     });
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/http_transport.h"
#include "platform/runtime/run_loop.h"

namespace platform {

class BackgroundQueue {
public:
    // What a job may use on its thread; it must not touch the launch otherwise.
    class Job {
    public:
        // As HttpTransport::sendSync with the launch's transport options; cut short (HttpError::Other)
        // when the launch ends meanwhile.
        HttpResponse sendSync(const HttpRequest& request);
        // Queues `task` for the main loop; it runs only while the launch that started the job does.
        void postToMain(Task task);

    private:
        friend class BackgroundQueue;
        struct Shared;
        explicit Job(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
        std::shared_ptr<Shared> shared_;
    };

    BackgroundQueue(RunLoop& mainLoop, HttpTransportOptions http);
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    // The running launch's queue, made on first use.
    static BackgroundQueue& global();

    // Returns at once; `work` runs on a new thread.
    void async(std::function<void(Job&)> work);

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;  // set by the thread as it ends
    };
    void joinFinished();

    std::shared_ptr<Job::Shared> shared_;
    std::mutex mutex_;
    std::vector<Worker> workers_;
};

}  // namespace platform
