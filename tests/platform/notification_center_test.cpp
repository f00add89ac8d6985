// Named notifications: synchronous delivery in the order observers were added, the sender filter,
// and observers added or removed while a notification is being delivered.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/notification_center.h"

using platform::Notification;
using platform::NotificationCenter;

namespace {

// post calls each observer of the name synchronously, in registration order, and skips observers
// of other names; userInfo reaches the handler unchanged.
TEST(NotificationCenter, DeliversBeforePostReturnsInTheOrderObserversWereAdded) {
    NotificationCenter center;
    std::vector<std::string> calls;
    nlohmann::json seenInfo;
    center.addObserver("WxloginSuccessed", [&](const Notification& n) {
        calls.push_back("first:" + n.name);
        seenInfo = n.userInfo;
    });
    center.addObserver("WxShareSuccessed", [&](const Notification&) { calls.push_back("other"); });
    center.addObserver("WxloginSuccessed", [&](const Notification&) { calls.push_back("second"); });
    center.post("WxloginSuccessed", nullptr, {{"code", "abc"}});
    EXPECT_EQ(calls, (std::vector<std::string>{"first:WxloginSuccessed", "second"}));
    EXPECT_EQ(seenInfo, (nlohmann::json{{"code", "abc"}}));
}

TEST(NotificationCenter, AbsentUserInfoIsNull) {
    NotificationCenter center;
    nlohmann::json seen = "unset";
    center.addObserver("WxShareSuccessed", [&](const Notification& n) { seen = n.userInfo; });
    // Posting with only a name delivers a null userInfo, overwriting the "unset" string.
    center.post("WxShareSuccessed");
    EXPECT_TRUE(seen.is_null());
}

// An observer added with a null sender hears posts from any sender or none; one added with a
// sender hears only posts carrying that exact pointer, so a post without a sender does not reach
// it.
TEST(NotificationCenter, SenderFilter) {
    int senderA = 0, senderB = 0;
    struct Case {
        const char* what;
        const void* observedSender;
        const void* postedBy;
        bool delivered;
    };
    const Case cases[] = {
        {"any sender, posted by A", nullptr, &senderA, true},
        {"any sender, posted without sender", nullptr, nullptr, true},
        {"only A, posted by A", &senderA, &senderA, true},
        {"only A, posted by B", &senderA, &senderB, false},
        {"only A, posted without sender", &senderA, nullptr, false},
    };
    // A fresh center per case, so no observer carries over between cases.
    for (const auto& c : cases) {
        NotificationCenter center;
        const void* seenSender = nullptr;
        bool delivered = false;
        center.addObserver(
            "reachabilityChanged",
            [&](const Notification& n) {
                delivered = true;
                seenSender = n.object;
            },
            c.observedSender);
        center.post("reachabilityChanged", c.postedBy);
        EXPECT_EQ(delivered, c.delivered) << c.what;
        if (c.delivered) {
            // The delivered notification's object is the pointer passed to post.
            EXPECT_EQ(seenSender, c.postedBy) << c.what;
        }
    }
}

// Removing an observer that has not yet run in the current post keeps it from running then; the
// third still runs, and the removal holds for the next post.
TEST(NotificationCenter, ObserverRemovedDuringDeliveryIsNotCalled) {
    NotificationCenter center;
    std::vector<std::string> calls;
    // Captured by reference and assigned after the first observer is added, so the first observer
    // reads the real id when it runs.
    NotificationCenter::ObserverId second = 0;
    center.addObserver("n", [&](const Notification&) {
        calls.push_back("first");
        center.removeObserver(second);
    });
    second = center.addObserver("n", [&](const Notification&) { calls.push_back("second"); });
    center.addObserver("n", [&](const Notification&) { calls.push_back("third"); });
    center.post("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    calls.clear();
    center.post("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

TEST(NotificationCenter, ObserverMayRemoveItselfWhileBeingCalled) {
    NotificationCenter center;
    int selfCalls = 0, otherCalls = 0;
    NotificationCenter::ObserverId self = 0;
    // self is captured by reference, so the handler sees the id that addObserver returned.
    self = center.addObserver("n", [&](const Notification&) {
        ++selfCalls;
        center.removeObserver(self);  // destroys the stored handler while it runs
    });
    center.addObserver("n", [&](const Notification&) { ++otherCalls; });
    center.post("n");
    center.post("n");
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 2);
}

// An observer added during delivery misses the post in progress: added is 0 after the first post
// and 1 after the second; once keeps the second post from adding another observer.
TEST(NotificationCenter, ObserverAddedDuringDeliveryHearsOnlyLaterPosts) {
    NotificationCenter center;
    int added = 0;
    bool once = false;
    center.addObserver("n", [&](const Notification&) {
        if (!once) {
            once = true;
            center.addObserver("n", [&](const Notification&) { ++added; });
        }
    });
    center.post("n");
    EXPECT_EQ(added, 0);
    center.post("n");
    EXPECT_EQ(added, 1);
}

// A post made inside a handler is delivered in full before that handler goes on, so deliveries
// nest rather than queue.
TEST(NotificationCenter, PostFromInsideAHandlerIsDeliveredAtOnce) {
    NotificationCenter center;
    std::vector<std::string> calls;
    center.addObserver("outer", [&](const Notification&) {
        calls.push_back("outer-begin");
        center.post("inner");
        calls.push_back("outer-end");
    });
    center.addObserver("inner", [&](const Notification&) { calls.push_back("inner"); });
    center.post("outer");
    EXPECT_EQ(calls, (std::vector<std::string>{"outer-begin", "inner", "outer-end"}));
}

}  // namespace
