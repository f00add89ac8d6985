// The background queue: jobs run off the main thread and hand results to the main loop; a queue
// that goes (its launch ended) cuts its jobs' exchanges short, waits for them, and drops their results.
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "maker/stand_in_server.h"
#include "platform/headless/headless_run_loop.h"
#include "platform/net/background_queue.h"
#include "support/stand_in.h"

using maker::Fault;
using maker::RecordedRequest;
using maker::Reply;
using platform::BackgroundQueue;
using platform::HttpError;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

template <class Done>
bool waitFor(Done done) {
    for (int i = 0; i < 6000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

class BackgroundQueueTest : public testing::Test {
protected:
    maker::StandInServer server{vorntest::standInOptions()};
    platform::headless::HeadlessRunLoop loop;
    std::unique_ptr<BackgroundQueue> queue =
        std::make_unique<BackgroundQueue>(loop, vorntest::transportOptionsFor(server));
};

TEST_F(BackgroundQueueTest, AJobFetchesOffTheMainThreadAndItsResultRunsOnTheMainLoop) {
    server.handle("/token", [](const RecordedRequest&) { return Reply::json({{"unionid", "u1"}}); });
    std::atomic<bool> jobOnMain{true};
    bool resultOnMain = false;
    std::string body;
    queue->async([&](BackgroundQueue::Job& job) {
        jobOnMain = loop.isMainThread();
        HttpRequest request;
        request.url = "https://api.wechat.localhost/token?code=1";
        HttpResponse response = job.sendSync(request);
        job.postToMain([&, response] {
            resultOnMain = loop.isMainThread();
            body = response.body;
        });
    });
    ASSERT_TRUE(loop.runUntil([&] { return !body.empty(); }, 60));
    EXPECT_FALSE(jobOnMain);
    EXPECT_TRUE(resultOnMain);
    EXPECT_EQ(body, R"({"unionid":"u1"})");
}

TEST_F(BackgroundQueueTest, AQueueThatGoesCutsItsJobsShortAndDropsTheirResults) {
    server.setFault("/held", Fault::NeverAnswer);
    server.handle("/quick", [](const RecordedRequest&) { return Reply::text("quick"); });
    std::atomic<HttpError> heldError{HttpError::None};
    std::atomic<int> finished{0};
    int resultsRun = 0;
    queue->async([&](BackgroundQueue::Job& job) {
        HttpRequest request;
        request.url = "http://www.vorn.localhost/held";
        request.timeoutSeconds = 600;
        heldError = job.sendSync(request).error;
        job.postToMain([&] { ++resultsRun; });
        ++finished;
    });
    queue->async([&](BackgroundQueue::Job& job) {
        HttpRequest request;
        request.url = "http://www.vorn.localhost/quick";
        job.sendSync(request);
        job.postToMain([&] { ++resultsRun; });
        ++finished;
    });
    // The quick result waits on the loop; the held exchange is still in flight.
    ASSERT_TRUE(waitFor([&] { return loop.pendingTasks() == 1 && server.requestsTo("/held").size() == 1; }));

    queue.reset();  // the held exchange is cut short well before its time-out
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(heldError, HttpError::Other);
    loop.drain();
    EXPECT_EQ(resultsRun, 0);
}

}  // namespace
