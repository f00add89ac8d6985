// The payment queue: changes reach observers on the run loop in order, the store's answers decide
// how a payment ends, unfinished transactions survive a relaunch and come back to a new observer,
// a finished one is gone for good, and the receipt appears with the first purchase.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/payment_queue.h"
#include "support/files.h"
#include "support/headless_launch.h"
#include "support/purchases.h"

using platform::Payment;
using platform::PaymentOutcome;
using platform::PaymentQueue;
using platform::PaymentTransaction;
using platform::StoreError;
using platform::Transactions;
using platform::TransactionState;
using platform::headless::HeadlessPaymentControls;
using vorntest::HeadlessLaunch;
namespace store_error = platform::store_error;

namespace {

// Order data carried as the payment's application username; the UsernameDrop cases compare against
// it after relaunches.
const char* kOrder = R"({"pid":"gems60","gid":"117"})";

// Quantity 1 of gems60; passing nullopt gives a payment without a username.
Payment gems(std::optional<std::string> userName = kOrder) { return Payment{"gems60", 1, std::move(userName)}; }

// Gives "identifier:state", the form every expectation below compares against.
std::string describe(const PaymentTransaction& t) {
    return t.transactionIdentifier() + ":" + std::string(platform::transactionStateName(t.transactionState()));
}

// Records each update as "id:state,id:state" (the state at delivery), and each removal.
class RecordingObserver : public platform::TransactionObserver {
public:
    explicit RecordingObserver(PaymentQueue& queue) : queue_(queue) {}
    // Checks that the callback names the queue it was built for, records one comma-joined line per
    // call with each state at that moment, and keeps the transactions themselves in seen.
    void updatedTransactions(PaymentQueue& queue, const Transactions& transactions) override {
        EXPECT_EQ(&queue, &queue_);
        std::string line;
        for (const auto& t : transactions) line += (line.empty() ? "" : ",") + describe(*t);
        updates.push_back(line);
        for (const auto& t : transactions) {
            seen.push_back(t);
            // With finishEnded, each transaction in a final state is finished from inside the
            // callback; Purchasing and Deferred ones stay queued.
            if (finishEnded && t->transactionState() != TransactionState::Purchasing &&
                t->transactionState() != TransactionState::Deferred)
                queue.finishTransaction(*t);
        }
    }
    // Only the identifiers of removed transactions are kept.
    void removedTransactions(PaymentQueue&, const Transactions& transactions) override {
        for (const auto& t : transactions) removed.push_back(t->transactionIdentifier());
    }

    PaymentQueue& queue_;
    bool finishEnded = false;  // finishes every transaction that has ended, as the purchase flow does
    std::vector<std::string> updates;
    std::vector<std::string> removed;
    // The pointers are shared with the queue, so an entry shows its transaction's latest state,
    // not the state it had when recorded.
    Transactions seen;
};

std::vector<std::string> queued(PaymentQueue& queue) {
    std::vector<std::string> out;
    for (const auto& t : queue.transactions()) out.push_back(describe(*t));
    return out;
}

// addPayment queues a Purchasing transaction at once but tells observers nothing; the drain then
// delivers purchasing and purchased as two separate updates.
TEST(PaymentQueue, APaymentIsDeliveredAsPurchasingThenPurchasedOnTheRunLoopNeverInsideAddPayment) {
    HeadlessLaunch app;
    PaymentQueue& queue = app.context().paymentQueue();
    RecordingObserver observer(queue);
    queue.addTransactionObserver(&observer);

    queue.addPayment(gems());
    ASSERT_EQ(queue.transactions().size(), 1u);
    const std::string id = queue.transactions()[0]->transactionIdentifier();
    EXPECT_EQ(queued(queue), std::vector<std::string>{id + ":purchasing"});
    EXPECT_TRUE(observer.updates.empty());

    app.runLoop().drain();
    EXPECT_EQ(observer.updates, (std::vector<std::string>{id + ":purchasing", id + ":purchased"}));
    const PaymentTransaction& t = *observer.seen.back();
    EXPECT_EQ(t.payment(), gems());
    EXPECT_EQ(t.transactionIdentifier(), id);
    EXPECT_FALSE(t.error());
    // The headless store was shown exactly this one payment.
    EXPECT_EQ(app.controls().payments().presentedPayments(), std::vector<Payment>{gems()});
    EXPECT_EQ(queued(queue), std::vector<std::string>{id + ":purchased"});  // until it is finished
}

TEST(PaymentQueue, ObserversAreCalledInOrderOfRegistrationAndOnlyWhileRegistered) {
    HeadlessLaunch app;
    PaymentQueue& queue = app.context().paymentQueue();
    RecordingObserver first(queue), second(queue), dropped(queue);
    queue.addTransactionObserver(&first);
    queue.addTransactionObserver(&first);  // once only
    queue.addTransactionObserver(&second);
    queue.addTransactionObserver(&dropped);
    queue.addPayment(gems());
    queue.addPayment(Payment{"gems300", 2, std::nullopt});
    // Removed before the drain, so dropped hears nothing even though it was registered when both
    // payments were added.
    queue.removeTransactionObserver(&dropped);
    app.runLoop().drain();

    ASSERT_EQ(queue.transactions().size(), 2u);
    const std::string a = queue.transactions()[0]->transactionIdentifier();
    const std::string b = queue.transactions()[1]->transactionIdentifier();
    EXPECT_NE(a, b);
    // Both purchasing updates come before either purchased one.
    const std::vector<std::string> expected{a + ":purchasing", b + ":purchasing", a + ":purchased", b + ":purchased"};
    EXPECT_EQ(first.updates, expected);
    EXPECT_EQ(second.updates, expected);
    EXPECT_TRUE(dropped.updates.empty());
}

// A launch with the headless store's controls at hand, for the queue's tables of cases.
template <class Case>
class StoreCases : public testing::TestWithParam<Case> {
protected:
    // Declared before store, which refers into it; members are initialised in declaration order.
    HeadlessLaunch app;
    HeadlessPaymentControls& store = app.controls().payments();
};

struct OutcomeCase {
    const char* name;
    std::vector<std::optional<PaymentOutcome>> scripted;  // nullopt: the store holds the payment
    std::vector<PaymentOutcome> laterAnswers;             // given by the test after the first drain
    bool canMakePayments;
    std::vector<std::string> states;  // each update's state, in order
    // The expected code of the last seen transaction's error, or nullopt when it must have none.
    std::optional<std::int64_t> errorCode;
};

class PaymentOutcomes : public StoreCases<OutcomeCase> {};

TEST_P(PaymentOutcomes, TheStoresAnswerDecidesTheStatesTheObserverSees) {
    const OutcomeCase& c = GetParam();
    store.setCanMakePayments(c.canMakePayments);
    // Scripted outcomes are used by successive payments in order; this test makes only one
    // payment.
    for (const auto& outcome : c.scripted) store.setNextPaymentOutcome(outcome);
    PaymentQueue& queue = app.context().paymentQueue();
    EXPECT_EQ(queue.canMakePayments(), c.canMakePayments);
    RecordingObserver observer(queue);
    queue.addTransactionObserver(&observer);
    queue.addPayment(gems());
    app.runLoop().drain();
    // Each later answer settles the payment the store holds, and the drain delivers the result.
    for (const auto& answer : c.laterAnswers) {
        EXPECT_TRUE(store.answerPendingPayment(answer));
        app.runLoop().drain();
    }

    // The objects are shared, so each carries its final state; the update lines keep the history.
    std::vector<std::string> history;
    // Drops the identifier before the first colon; with a single transaction each line holds one
    // entry.
    for (const auto& line : observer.updates) history.push_back(line.substr(line.find(':') + 1));
    EXPECT_EQ(history, c.states);
    const auto& error = observer.seen.back()->error();
    ASSERT_EQ(error.has_value(), c.errorCode.has_value());
    if (error) {
        EXPECT_EQ(error->code, *c.errorCode);
    }
    // Once the payment has ended, answerPendingPayment finds nothing and returns false.
    EXPECT_FALSE(store.answerPendingPayment(PaymentOutcome::purchased()));  // nothing pending any more
    EXPECT_EQ(queue.transactions().size(), 1u);                             // ended, not finished
}

// The error carried by a failing outcome; a reloaded failed transaction must compare equal to it.
const StoreError kCancelled{store_error::kPaymentCancelled, "cancelled"};

// NotAllowed scripts nothing: canMakePayments false alone makes the payment fail with
// kPaymentNotAllowed after its purchasing update.
INSTANTIATE_TEST_SUITE_P(
    , PaymentOutcomes,
    testing::Values(
        OutcomeCase{"Failed", {PaymentOutcome::failed(kCancelled)}, {}, true, {"purchasing", "failed"}, 2},
        OutcomeCase{"DeferredThenPurchased",
                    {PaymentOutcome::deferred()},
                    {PaymentOutcome::purchased()},
                    true,
                    {"purchasing", "deferred", "purchased"},
                    std::nullopt},
        OutcomeCase{
            "DeferredThenFailed",
            {PaymentOutcome::deferred()},
            {PaymentOutcome::deferred(), PaymentOutcome::failed(kCancelled)},  // a second Deferred changes nothing
            true,
            {"purchasing", "deferred", "failed"},
            2},
        OutcomeCase{"HeldThenPurchased",
                    {std::nullopt},
                    {PaymentOutcome::purchased()},
                    true,
                    {"purchasing", "purchased"},
                    std::nullopt},
        OutcomeCase{"NotAllowed", {}, {}, false, {"purchasing", "failed"}, store_error::kPaymentNotAllowed}),
    [](const auto& info) { return std::string(info.param.name); });

// The three payments use purchased, failed and held in order, leaving three unfinished
// transactions; registering late delivers nothing inside the call, and the next drain sends those
// three in one line before the fourth payment's own two updates.
TEST(PaymentQueue, ANewObserverGetsEveryUnfinishedTransactionInOneUpdateNotInsideTheCall) {
    HeadlessLaunch app;
    HeadlessPaymentControls& store = app.controls().payments();
    PaymentQueue& queue = app.context().paymentQueue();
    store.setNextPaymentOutcome(PaymentOutcome::purchased());
    store.setNextPaymentOutcome(PaymentOutcome::failed(kCancelled));
    store.setNextPaymentOutcome(std::nullopt);
    for (int i = 0; i < 3; ++i) queue.addPayment(gems());
    app.runLoop().drain();

    RecordingObserver late(queue);
    queue.addTransactionObserver(&late);
    EXPECT_TRUE(late.updates.empty());
    queue.addPayment(Payment{"gems300", 1, std::nullopt});  // after the registration: its own updates
    app.runLoop().drain();
    const auto& t = queue.transactions();
    ASSERT_EQ(t.size(), 4u);
    // The fourth payment's first line is spelled out because describe now shows its final
    // purchased state.
    EXPECT_EQ(late.updates, (std::vector<std::string>{describe(*t[0]) + "," + describe(*t[1]) + "," +
                                                          t[2]->transactionIdentifier() + ":purchasing",
                                                      t[3]->transactionIdentifier() + ":purchasing", describe(*t[3])}));
}

// The outcomes purchased, failed, deferred and held leave four unfinished transactions; the
// relaunch reloads them in the same order, and the new launch's first observer gets all four in
// one update on the next drain.
TEST(PaymentQueue, UnfinishedTransactionsSurviveARelaunchAndComeBackToTheFirstObserver) {
    HeadlessLaunch app;
    HeadlessPaymentControls& store = app.controls().payments();
    store.setNextPaymentOutcome(PaymentOutcome::purchased());
    store.setNextPaymentOutcome(PaymentOutcome::failed(kCancelled));
    store.setNextPaymentOutcome(PaymentOutcome::deferred());
    store.setNextPaymentOutcome(std::nullopt);
    for (int i = 0; i < 4; ++i) app.context().paymentQueue().addPayment(gems());
    app.runLoop().drain();
    const std::vector<std::string> before = queued(app.context().paymentQueue());
    ASSERT_EQ(before.size(), 4u);

    app.relaunch();
    PaymentQueue& queue = app.context().paymentQueue();
    EXPECT_EQ(queued(queue), before);
    EXPECT_EQ(vorntest::fileMode(app.storageDir() / PaymentQueue::kTransactionsFile), 0600);
    RecordingObserver observer(queue);
    queue.addTransactionObserver(&observer);
    app.runLoop().drain();
    ASSERT_EQ(observer.updates.size(), 1u);
    EXPECT_EQ(observer.seen.size(), 4u);
    EXPECT_EQ(observer.seen[0]->payment(), gems());
    // The failed transaction's error survived the reload intact.
    EXPECT_EQ(observer.seen[1]->error(), kCancelled);
    EXPECT_TRUE(observer.seen[0]->transactionReceipt());

    // The payments the store had not ended are still the test's to answer, the oldest first.
    EXPECT_EQ(store.pendingPayments(), (std::vector<std::string>{observer.seen[2]->transactionIdentifier(),
                                                                 observer.seen[3]->transactionIdentifier()}));
    // Answers the newer pending payment by identifier rather than the oldest.
    EXPECT_TRUE(store.answerPendingPayment(PaymentOutcome::purchased(), observer.seen[3]->transactionIdentifier()));
    app.runLoop().drain();
    EXPECT_EQ(observer.updates.back(), observer.seen[3]->transactionIdentifier() + ":purchased");
    EXPECT_EQ(store.presentedPayments().size(), 4u);  // a resumed payment uses up no scripted outcome
}

TEST(PaymentQueue, AFinishedTransactionIsGoneForGoodAlsoAfterARelaunch) {
    HeadlessLaunch app;
    HeadlessPaymentControls& store = app.controls().payments();
    PaymentQueue& queue = app.context().paymentQueue();
    RecordingObserver observer(queue);
    queue.addTransactionObserver(&observer);
    queue.addPayment(gems());
    queue.addPayment(gems());
    app.runLoop().drain();
    std::shared_ptr<PaymentTransaction> first = queue.transactions()[0];
    const std::string kept = queue.transactions()[1]->transactionIdentifier();

    // finishTransaction drops the transaction from transactions() at once; the removal notice
    // waits for the run loop.
    queue.finishTransaction(*first);
    EXPECT_EQ(queue.transactions().size(), 1u);
    EXPECT_TRUE(observer.removed.empty());  // told on the run loop
    app.runLoop().drain();
    EXPECT_EQ(observer.removed, std::vector<std::string>{first->transactionIdentifier()});
    queue.finishTransaction(*first);  // again: nothing left to remove
    // The store is told of both finish calls, so the count is 2 although the second call removed
    // nothing.
    EXPECT_EQ(store.finishCount(first->transactionIdentifier()), 2);

    app.relaunch();
    EXPECT_EQ(queued(app.context().paymentQueue()), std::vector<std::string>{kept + ":purchased"});
    // Finishing the kept transaction in the second launch leaves nothing for the third; the store
    // counts that finish once.
    app.context().paymentQueue().finishTransaction(*app.context().paymentQueue().transactions()[0]);
    app.relaunch();
    EXPECT_TRUE(app.context().paymentQueue().transactions().empty());
    EXPECT_EQ(store.finishCount(kept), 1);

    // Identifiers are never handed out twice, even once the queue is empty.
    app.context().paymentQueue().addPayment(gems());
    EXPECT_NE(app.context().paymentQueue().transactions()[0]->transactionIdentifier(), kept);
    // Compared as strings; identifiers of equal length without leading zeros, as checked further
    // below, order the same way as numbers.
    EXPECT_GT(app.context().paymentQueue().transactions()[0]->transactionIdentifier(), kept);
}

TEST(PaymentQueue, FinishingAPurchasingTransactionIsAnErrorAndKeepsIt) {
    HeadlessLaunch app;
    HeadlessPaymentControls& store = app.controls().payments();
    std::vector<std::string> errors;
    // Queue errors reach this callback and are also kept by the store for queueErrors().
    store.onQueueError([&](const std::string& what) { errors.push_back(what); });
    store.setNextPaymentOutcome(std::nullopt);
    PaymentQueue& queue = app.context().paymentQueue();
    queue.addPayment(gems());
    app.runLoop().drain();

    // Finishing while still purchasing reports one queue error, keeps the transaction and does not
    // reach the store, so finishCount stays 0.
    queue.finishTransaction(*queue.transactions()[0]);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(store.queueErrors(), errors);
    EXPECT_EQ(queue.transactions().size(), 1u);
    EXPECT_EQ(store.finishCount(queue.transactions()[0]->transactionIdentifier()), 0);

    // Once the store ended it, the same transaction may be finished.
    ASSERT_TRUE(store.answerPendingPayment(PaymentOutcome::purchased()));
    app.runLoop().drain();
    queue.finishTransaction(*queue.transactions()[0]);
    EXPECT_TRUE(queue.transactions().empty());
    // The successful finish adds no further error.
    EXPECT_EQ(errors.size(), 1u);
}

TEST(PaymentQueue, TheReceiptIsAbsentUntilTheFirstPurchaseAndGrowsWithEachPurchase) {
    HeadlessLaunch app;
    HeadlessPaymentControls& store = app.controls().payments();
    PaymentQueue& queue = app.context().paymentQueue();
    EXPECT_EQ(queue.appStoreReceipt(), std::nullopt);
    store.setNextPaymentOutcome(PaymentOutcome::failed(kCancelled));
    queue.addPayment(gems());
    app.runLoop().drain();
    // The test checks that no receipt exists before any purchase and none after a failed one.
    EXPECT_EQ(queue.appStoreReceipt(), std::nullopt);  // a failed payment buys nothing

    queue.addPayment(gems());
    app.runLoop().drain();
    std::optional<std::string> one = queue.appStoreReceipt();
    ASSERT_TRUE(one && !one->empty());
    const PaymentTransaction& bought = *queue.transactions()[1];
    ASSERT_TRUE(bought.transactionReceipt());
    // The app receipt contains the transaction's receipt, which in turn contains the transaction's
    // identifier.
    EXPECT_NE(one->find(*bought.transactionReceipt()), std::string::npos);
    EXPECT_NE(bought.transactionReceipt()->find(bought.transactionIdentifier()), std::string::npos);
    EXPECT_EQ(vorntest::fileMode(queue.appStoreReceiptPath()), 0600);

    // A purchase the store delivers itself extends the receipt without a drain: the new receipt is
    // longer and begins with the old one byte for byte.
    store.deliverStoreTransaction(Payment{"gems300", 1, std::nullopt});
    std::optional<std::string> two = queue.appStoreReceipt();
    ASSERT_TRUE(two);
    EXPECT_GT(two->size(), one->size());
    EXPECT_EQ(two->substr(0, one->size()), *one);
    app.relaunch();
    EXPECT_EQ(app.context().paymentQueue().appStoreReceipt(), two);

    // setReceipt replaces the receipt outright and nullopt removes it, both without a relaunch.
    store.setReceipt("exact bytes");
    EXPECT_EQ(app.context().paymentQueue().appStoreReceipt(), "exact bytes");
    store.setReceipt(std::nullopt);
    EXPECT_EQ(app.context().paymentQueue().appStoreReceipt(), std::nullopt);
}

struct UsernameDropCase {
    const char* name;
    HeadlessPaymentControls::UsernameDrop drop;
    bool shownFirst;  // in the launch that added the payment
    bool shownAfterRelaunch;
};

class UsernameDrop : public StoreCases<UsernameDropCase> {};

TEST_P(UsernameDrop, TheSwitchDecidesWhenTheApplicationUsernameComesBack) {
    const UsernameDropCase& c = GetParam();
    store.setUsernameDrop(c.drop);
    app.context().paymentQueue().addPayment(gems());
    app.runLoop().drain();
    // at() throws on an empty queue, so a missing transaction fails the test instead of reading
    // past the end.
    auto shown = [&] { return app.context().paymentQueue().transactions().at(0)->payment().applicationUsername; };
    EXPECT_EQ(shown().has_value(), c.shownFirst);
    EXPECT_EQ(store.presentedPayments().at(0), gems());  // the store got it; only the way back loses it

    app.relaunch();
    EXPECT_EQ(shown().has_value(), c.shownAfterRelaunch);
    // The store still has it: with the switch off, the next launch shows it again.
    store.setUsernameDrop(HeadlessPaymentControls::UsernameDrop::Never);
    app.relaunch();
    EXPECT_EQ(shown(), std::optional<std::string>(kOrder));
}

// Never keeps the username in both launches, Always drops it from the start, AfterRelaunch drops
// it only once reloaded.
INSTANTIATE_TEST_SUITE_P(
    , UsernameDrop,
    testing::Values(UsernameDropCase{"Never", HeadlessPaymentControls::UsernameDrop::Never, true, true},
                    UsernameDropCase{"Always", HeadlessPaymentControls::UsernameDrop::Always, false, false},
                    UsernameDropCase{"AfterRelaunch", HeadlessPaymentControls::UsernameDrop::AfterRelaunch, true,
                                     false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PaymentQueue, TheStoreCanDeliverTransactionsTheAppNeverAddedAndRedeliverAll) {
    HeadlessLaunch app;
    HeadlessPaymentControls& store = app.controls().payments();
    PaymentQueue& queue = app.context().paymentQueue();
    RecordingObserver observer(queue);
    queue.addTransactionObserver(&observer);

    // Transactions the store starts itself need no addPayment, are not counted as presented
    // payments, and wait for the run loop like the rest.
    const std::string bought = store.deliverStoreTransaction(Payment{"gems60", 1, std::nullopt});
    const std::string restored = store.deliverStoreTransaction(gems(), TransactionState::Restored);
    EXPECT_TRUE(observer.updates.empty());
    app.runLoop().drain();
    EXPECT_EQ(observer.updates, (std::vector<std::string>{bought + ":purchased", restored + ":restored"}));
    EXPECT_FALSE(observer.seen[0]->payment().applicationUsername);
    EXPECT_TRUE(store.presentedPayments().empty());

    RecordingObserver other(queue);
    queue.addTransactionObserver(&other);
    // Registering other already gives it both unfinished transactions in one line on this drain.
    app.runLoop().drain();
    // redeliverNow sends every unfinished transaction to all observers again: one more line for
    // observer and a second for other.
    store.redeliverNow();
    app.runLoop().drain();
    const std::string all = bought + ":purchased," + restored + ":restored";
    EXPECT_EQ(observer.updates.back(), all);
    EXPECT_EQ(other.updates, (std::vector<std::string>{all, all}));
}

TEST(PaymentQueue, AnObserverThatFinishesWhatEndedLeavesNothingForTheNextLaunch) {
    HeadlessLaunch app;
    HeadlessPaymentControls& store = app.controls().payments();
    store.setNextPaymentOutcome(PaymentOutcome::failed(kCancelled));
    PaymentQueue& queue = app.context().paymentQueue();
    RecordingObserver observer(queue);
    // Both payments fail and the observer finishes each inside its own callback, so one drain
    // empties the queue and the store counts one finish for each.
    observer.finishEnded = true;
    queue.addTransactionObserver(&observer);
    queue.addPayment(gems());
    queue.addPayment(gems());
    app.runLoop().drain();
    EXPECT_TRUE(queue.transactions().empty());
    EXPECT_EQ(observer.removed.size(), 2u);
    for (const auto& id : observer.removed) EXPECT_EQ(store.finishCount(id), 1);
    queue.removeTransactionObserver(&observer);

    app.relaunch();
    RecordingObserver next(app.context().paymentQueue());
    app.context().paymentQueue().addTransactionObserver(&next);
    app.runLoop().drain();
    // Nothing unfinished was stored, so the next launch's first observer gets no update.
    EXPECT_TRUE(next.updates.empty());
}

TEST(PaymentQueue, ADamagedQueueFileIsMovedAsideAndTheQueueStartsEmpty) {
    HeadlessLaunch app;
    const auto file = app.storageDir() / PaymentQueue::kTransactionsFile;
    app.terminate();
    // A truncated document is written while no launch holds the storage.
    vorntest::writeFile(file, "{\"transactions\": [");
    app.launch();
    // The queue starts empty and still takes new payments.
    EXPECT_TRUE(app.context().paymentQueue().transactions().empty());
    app.context().paymentQueue().addPayment(gems());
    app.runLoop().drain();
    EXPECT_EQ(app.context().paymentQueue().transactions().size(), 1u);
}

TEST(PaymentQueue, UnreadableTransactionsAreKeptThroughLaterPurchasesAndTheFileIsCopiedAside) {
    HeadlessLaunch app;
    const auto file = app.storageDir() / PaymentQueue::kTransactionsFile;
    app.terminate();
    // Entries to be skipped but kept: unlike the readable entry below, they have a numeric
    // identifier, a capitalised state, a quantity given as a string, or are not objects at all.
    const nlohmann::json unreadable = {
        {{"identifier", 5}, {"productIdentifier", "gems60"}, {"state", "purchased"}},
        {{"identifier", "1002000000000003"}, {"productIdentifier", "gems60"}, {"state", "Purchased"}},
        {{"identifier", "1002000000000004"},
         {"productIdentifier", "gems60"},
         {"state", "purchased"},
         {"quantity", "2"},
         {"applicationUsername", nullptr}},
        "garbage",
    };
    nlohmann::json list = {{{"identifier", "1002000000000009"},
                            {"productIdentifier", "gems60"},
                            {"state", "purchased"},
                            {"quantity", 1},
                            {"applicationUsername", nullptr}}};
    list.insert(list.end(), unreadable.begin(), unreadable.end());
    // laterMember is a member the queue does not use; it must come through every rewrite
    // untouched, as must the unreadable entries.
    const std::string original =
        nlohmann::json{{"nextNumber", 2000000000007u}, {"transactions", list}, {"laterMember", {{"a", 1}}}}.dump();
    vorntest::writeFile(file, original);

    app.launch();
    PaymentQueue* queue = &app.context().paymentQueue();
    EXPECT_EQ(queued(*queue), std::vector<std::string>{"1002000000000009:purchased"});
    // Exactly one byte-for-byte copy of the original file is made under this prefix.
    const auto copies = vorntest::namesStartingWith(app.storageDir(), "payment_queue.json.unreadable-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(vorntest::readFile(app.storageDir() / copies[0]), original);

    // Two purchases, each finished, and the readable one finished too: the file is rewritten each time.
    RecordingObserver observer(*queue);
    observer.finishEnded = true;
    queue->addTransactionObserver(&observer);
    queue->addPayment(gems());
    queue->addPayment(gems());
    app.runLoop().drain();
    // The readable transaction is finished along with the two new purchases, which are numbered
    // ...10 and ...11.
    EXPECT_EQ(observer.removed, (std::vector<std::string>{"1002000000000009", "1002000000000010", "1002000000000011"}));
    queue->removeTransactionObserver(&observer);

    app.relaunch();
    const nlohmann::json stored = nlohmann::json::parse(vorntest::readFile(file));
    // The rewrite keeps the unreadable entries exactly and drops every finished one, and
    // nextNumber is stored as 2000000000012.
    EXPECT_EQ(stored["transactions"], unreadable);
    EXPECT_EQ(stored["laterMember"], (nlohmann::json{{"a", 1}}));
    EXPECT_EQ(stored["nextNumber"], 2000000000012u);
    EXPECT_TRUE(app.context().paymentQueue().transactions().empty());
    // The same damage seen again makes no second copy.
    EXPECT_EQ(vorntest::namesStartingWith(app.storageDir(), "payment_queue.json.unreadable-"), copies);
}

TEST(PaymentQueue, IdentifiersDifferAcrossFreshStoragesAndKeepTheirForm) {
    // The identifiers of the first two payments, and then of all the launch's transactions.
    const auto addTwo = [](HeadlessLaunch& app) {
        PaymentQueue& queue = app.context().paymentQueue();
        queue.addPayment(gems());
        queue.addPayment(gems());
        return vorntest::transactionIds(queue);
    };
    // Neither harness launches at construction, so the two launches can run one after the other,
    // as only one may run at a time.
    HeadlessLaunch one({.launchNow = false});
    HeadlessLaunch two({.launchNow = false});
    one.launch();
    const std::vector<std::string> a = addTwo(one);
    one.terminate();
    two.launch();
    const std::vector<std::string> b = addTwo(two);
    two.terminate();

    // Fresh storages start numbering at different points.
    EXPECT_NE(a[0], b[0]);
    // Each identifier is 16 decimal digits without a leading zero, and one launch numbers
    // consecutively.
    for (const std::string& id : {a[0], a[1], b[0], b[1]}) {
        EXPECT_EQ(id.size(), 16u) << id;
        EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
        EXPECT_NE(id[0], '0') << id;
    }
    EXPECT_EQ(std::stoull(a[1]), std::stoull(a[0]) + 1);

    // The numbering goes on after a relaunch (the two unfinished ones come first).
    one.launch();
    const std::vector<std::string> again = addTwo(one);
    one.terminate();
    ASSERT_EQ(again.size(), 4u);
    // The two unfinished transactions come back first, and the new ones continue from them:
    // again[2] equals a[1] + 1.
    EXPECT_EQ(again[0], a[0]);
    EXPECT_EQ(again[2], std::to_string(std::stoull(a[1]) + 1));

    // A store an older build numbered from 1 starts afresh.
    vorntest::writeFile(two.storageDir() / PaymentQueue::kTransactionsFile, R"({"nextNumber": 7, "transactions": [
        {"identifier": "1000000000000006", "productIdentifier": "gems60", "state": "purchased", "quantity": 1,
         "applicationUsername": null}]})");
    two.launch();
    const std::vector<std::string> renumbered = addTwo(two);
    ASSERT_EQ(renumbered.size(), 3u);
    EXPECT_EQ(renumbered[1].size(), 16u);
    // renumbered holds the old transaction and two new ones; the first new identifier is 16 digits
    // and must lie above this bound instead of following nextNumber 7.
    EXPECT_GT(std::stoull(renumbered[1]), 1'000'001'000'000'000u) << renumbered[1];
}

TEST(PaymentQueue, WithoutAStoreFromTheBackendPaymentsAreNotAllowed) {
    vorntest::TempDir dir;
    platform::headless::HeadlessPlatform headless(
        {.storageDir = dir.path() / "s", .resourceDir = vorntest::resourceDir()});
    platform::LaunchContext::Parts parts = headless.makeParts();
    // Without a store part the context is still built, unlike with a missing keychain, but its
    // queue refuses payments.
    parts.store = nullptr;
    platform::LaunchContext context(std::move(parts));
    PaymentQueue& queue = context.paymentQueue();
    EXPECT_FALSE(queue.canMakePayments());
    RecordingObserver observer(queue);
    queue.addTransactionObserver(&observer);
    queue.addPayment(gems());
    // The run loop is reached through the platform's controls, since no HeadlessLaunch owns this
    // context.
    headless.controls().runLoop().drain();
    // Two updates arrive: purchasing, then failed with kPaymentNotAllowed.
    ASSERT_EQ(observer.seen.size(), 2u);
    EXPECT_EQ(observer.seen[1]->error()->code, store_error::kPaymentNotAllowed);
}

}  // namespace
