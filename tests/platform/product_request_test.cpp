// Product requests: the store's answer forms reach the delegate on the run loop (the response then
// the finish, or the failure alone), and a started request lives until its last callback even when
// the caller let go of it at once.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/product_request.h"
#include "support/headless_launch.h"

using platform::Product;
using platform::ProductsRequest;
using platform::ProductsResponse;
using platform::StoreError;
using platform::headless::HeadlessPaymentControls;
using vorntest::HeadlessLaunch;

namespace {

// Builds a Product whose third field is empty and whose currency is "CNY"; RecordingDelegate
// writes out only the identifier and price, so the title never reaches an expectation.
Product product(const std::string& id, const std::string& title, const std::string& price) {
    return Product{id, title, "", price, "CNY"};
}

// Records the callbacks as text: "response gems60:6,gems60:12 invalid gone", "finish", "fail 5 no".
class RecordingDelegate : public platform::ProductsRequestDelegate {
public:
    // Lists the products in the order the response holds them, then always appends the word
    // "invalid", even when no identifier follows, so an answer with all ids known reads like
    // "response gems60:6 invalid".
    void didReceiveResponse(ProductsRequest& request, const ProductsResponse& response) override {
        check(request);
        std::string line = "response";
        for (const auto& p : response.products) line += " " + p.productIdentifier + ":" + p.price;
        line += " invalid";
        for (const auto& id : response.invalidProductIdentifiers) line += " " + id;
        calls.push_back(line);
    }
    void didFail(ProductsRequest& request, const StoreError& error) override {
        check(request);
        calls.push_back("fail " + std::to_string(error.code) + " " + error.message);
    }
    void didFinish(ProductsRequest& request) override {
        check(request);
        calls.push_back("finish");
    }
    // Each callback first checks that the request still names this recorder as its delegate, so a
    // callback sent to a delegate the request no longer holds fails the test.
    void check(ProductsRequest& request) { EXPECT_EQ(request.delegate(), this); }

    // One line per callback in the order they arrived; the tests compare the whole vector, so an
    // extra or a missing callback shows up as a mismatch.
    std::vector<std::string> calls;
};

// Starts a request and lets go of it; the weak pointer tells whether it is still alive.
std::weak_ptr<ProductsRequest> startAndDrop(std::set<std::string> ids, RecordingDelegate& delegate) {
    // The local shared_ptr is the only strong reference held here, so after the return the weak
    // pointer stays unexpired only if the started request holds itself.
    auto request = ProductsRequest::make(std::move(ids));
    request->setDelegate(&delegate);
    request->start();
    // Converting to weak_ptr on return drops that last strong reference.
    return request;
}

// One row of the parameterised test: a suffix for the test name, a setup applied to the headless
// store before the request starts, and the exact callback lines expected after one drain.
struct AnswerCase {
    const char* name;
    void (*setUp)(HeadlessPaymentControls&);
    std::vector<std::string> calls;
};

class ProductAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(ProductAnswers, TheDelegateHearsTheStoresAnswerOnTheRunLoopAndTheRequestThenGoes) {
    HeadlessLaunch app;
    // The setup runs before startAndDrop, so the store's setting is already in place when the
    // request is started.
    GetParam().setUp(app.controls().payments());
    RecordingDelegate delegate;
    std::weak_ptr<ProductsRequest> request = startAndDrop({"gems60", "gone"}, delegate);
    EXPECT_FALSE(request.expired());  // kept alive by its own start
    // start() delivers nothing synchronously; callbacks arrive only when the run loop is drained.
    EXPECT_TRUE(delegate.calls.empty());
    app.runLoop().drain();
    EXPECT_EQ(delegate.calls, GetParam().calls);
    // Once its last callback has run, the request stops holding itself, and with the caller's
    // reference already gone it is destroyed.
    EXPECT_TRUE(request.expired());
    // The store logs each request's identifiers as one list. They come from a std::set, so here
    // they arrive sorted as {"gems60", "gone"}, once.
    EXPECT_EQ(app.controls().payments().productRequests(), (std::vector<std::vector<std::string>>{{"gems60", "gone"}}));
}

// The empty prefix together with the naming lambda at the end gives names like
// ProductAnswers/CatalogueWithADuplicate.
INSTANTIATE_TEST_SUITE_P(, ProductAnswers,
                         testing::Values(AnswerCase{"CatalogueWithADuplicate",
                                                    [](HeadlessPaymentControls& s) {
                                                        // Two catalogue entries share the id "gems60", and
                                                        // both come back in catalogue order (prices 6, then
                                                        // 12). gems300 was not asked for, so it is left out,
                                                        // and "gone" has no entry, so it is listed as
                                                        // invalid.
                                                        s.setCatalogue({product("gems60", "60 gems", "6"),
                                                                        product("gems300", "300 gems", "30"),
                                                                        product("gems60", "60 gems", "12")});
                                                    },
                                                    {"response gems60:6 gems60:12 invalid gone", "finish"}},
                                         AnswerCase{"EmptyCatalogue",
                                                    [](HeadlessPaymentControls&) {},
                                                    {"response invalid gems60 gone", "finish"}},
                                         AnswerCase{"Verbatim",
                                                    [](HeadlessPaymentControls& s) {
                                                        // A verbatim answer is passed on as given: the
                                                        // response carries only "other" and no invalid ids,
                                                        // even though neither requested id appears in it.
                                                        s.answerProductRequestsWith({{product("other", "x", "1")}, {}});
                                                    },
                                                    {"response other:1 invalid", "finish"}},
                                         AnswerCase{"Failure",
                                                    [](HeadlessPaymentControls& s) {
                                                        // A failure yields the fail line alone; no finish
                                                        // follows it.
                                                        s.failProductRequests({-1001, "timed out"});
                                                    },
                                                    {"fail -1001 timed out"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProductsRequest, AnUnansweredRequestStaysAliveUntilTheStoreAnswersOrTheLaunchEnds) {
    HeadlessLaunch app;
    HeadlessPaymentControls& store = app.controls().payments();
    // In hold mode, requests stay with the store instead of being answered.
    store.leaveProductRequestsUnanswered();
    RecordingDelegate answered, abandoned;
    std::weak_ptr<ProductsRequest> first = startAndDrop({"gems60"}, answered);
    app.runLoop().drain();
    EXPECT_TRUE(answered.calls.empty());
    EXPECT_FALSE(first.expired());
    EXPECT_EQ(store.heldProductRequests(), 1u);
    // While the store is still set to hold, answering releases nothing and returns 0.
    EXPECT_EQ(store.answerHeldProductRequests(), 0u);  // still set to hold

    // After a catalogue is set, the next answer call releases the one held request and returns 1.
    store.setCatalogue({product("gems60", "60 gems", "6")});
    EXPECT_EQ(store.answerHeldProductRequests(), 1u);
    app.runLoop().drain();
    EXPECT_EQ(answered.calls, (std::vector<std::string>{"response gems60:6 invalid", "finish"}));
    EXPECT_TRUE(first.expired());

    // Hold mode is set again for a request that is never answered.
    store.leaveProductRequestsUnanswered();
    std::weak_ptr<ProductsRequest> second = startAndDrop({"gems60"}, abandoned);
    // Relaunching drops the held request without any callback, expires it and brings the store's
    // held count back to zero.
    app.relaunch();
    EXPECT_TRUE(second.expired());
    EXPECT_TRUE(abandoned.calls.empty());
    EXPECT_EQ(store.heldProductRequests(), 0u);
}

TEST(ProductsRequest, ACancelledRequestTellsNothingAndLetsGoOfItself) {
    HeadlessLaunch app;
    app.controls().payments().leaveProductRequestsUnanswered();
    RecordingDelegate delegate;
    auto request = ProductsRequest::make({"gems60"});
    request->setDelegate(&delegate);
    request->start();
    std::weak_ptr<ProductsRequest> weak = request;
    // cancel runs while the caller still holds the request; after reset the weak pointer expires
    // at once, so the cancelled request no longer holds itself.
    request->cancel();
    request.reset();
    EXPECT_TRUE(weak.expired());
    // Even when the store answers with an empty catalogue and the loop is drained, the cancelled
    // request's delegate hears nothing.
    app.controls().payments().setCatalogue({});
    app.controls().payments().answerHeldProductRequests();
    app.runLoop().drain();
    EXPECT_TRUE(delegate.calls.empty());
}

// The finish goes to the delegate as it stands after the response.
TEST(ProductsRequest, ADelegateThatClearsItselfInTheResponseGetsNoFinish) {
    HeadlessLaunch app;
    struct Clearing : RecordingDelegate {
        void didReceiveResponse(ProductsRequest& request, const ProductsResponse& response) override {
            RecordingDelegate::didReceiveResponse(request, response);
            // The delegate is cleared inside the response callback, so the finish has no delegate
            // to reach, and the recorded calls end with the response line.
            request.setDelegate(nullptr);
        }
    } delegate;
    startAndDrop({"gems60"}, delegate);
    app.runLoop().drain();
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"response invalid gems60"});
}

}  // namespace
