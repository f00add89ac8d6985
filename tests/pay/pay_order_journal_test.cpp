// The durable order copies: bound to their transaction, found again after a relaunch, matched to
// a transaction when the launch ended before the binding, and pruned of what no unfinished
// transaction can claim.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "pay/pay_order_journal.h"
#include "support/files.h"
#include "support/headless_launch.h"

using nlohmann::json;
using pay::PayOrderJournal;

namespace {

const json kOrder = {{"price", 6}, {"pid", "gems60"}, {"gid", "117"}, {"sid", "7"}};

class JournalTest : public ::testing::Test {
protected:
    PayOrderJournal journal() { return PayOrderJournal(app.context().userDefaults()); }
    platform::PaymentQueue& queue() { return app.context().paymentQueue(); }
    std::shared_ptr<platform::PaymentTransaction> purchase(const std::string& product,
                                                           std::optional<std::string> user) {
        app.controls().payments().setNextPaymentOutcome(std::nullopt);
        queue().addPayment({product, 1, std::move(user)});
        return queue().transactions().back();
    }

    vorntest::HeadlessLaunch app;
};

TEST_F(JournalTest, ABoundCopySurvivesARelaunchUntilForgotten) {
    const std::string key = journal().recordPayment(kOrder, "buyer");
    const std::string unii = purchase("gems60", kOrder.dump())->transactionIdentifier();
    journal().bind(key, unii);
    app.relaunch();

    ASSERT_EQ(queue().transactions().size(), 1u);
    const std::optional<pay::JournalEntry> entry = journal().entryFor(*queue().transactions()[0]);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->orderInfo, kOrder);
    EXPECT_EQ(entry->syninfo, "buyer");
    journal().forget(unii);
    EXPECT_TRUE(journal().entries().empty());
    EXPECT_FALSE(app.context().userDefaults().object(PayOrderJournal::kDefaultsKey));
}

TEST_F(JournalTest, AnUnboundCopyIsClaimedByItsTransaction) {
    // The launch ended between recording and binding: two copies for the same product, the
    // second with other order data.
    json other = kOrder;
    other["sid"] = "8";
    journal().recordPayment(kOrder, "first");
    journal().recordPayment(other, "second");

    // A payment that still carries its order data claims the copy with the same data.
    const auto carried = purchase("gems60", other.dump());
    EXPECT_EQ(journal().entryFor(*carried)->syninfo, "second");
    // One that lost it claims the oldest unclaimed copy for its product, and only for its product.
    EXPECT_FALSE(journal().entryFor(*purchase("gems300", std::nullopt)));
    const auto lost = purchase("gems60", std::nullopt);
    EXPECT_EQ(journal().entryFor(*lost)->syninfo, "first");
    // Claims are bindings: asked again, each finds its own.
    EXPECT_EQ(journal().entryFor(*carried)->syninfo, "second");
    EXPECT_EQ(journal().entryFor(*lost)->syninfo, "first");
}

TEST_F(JournalTest, PruningKeepsOnlyWhatAnUnfinishedTransactionCanClaim) {
    const auto kept = purchase("gems60", std::nullopt);
    journal().bind(journal().recordPayment(kOrder, "kept"), kept->transactionIdentifier());
    journal().bind(journal().recordPayment(kOrder, "finished"), "0000000000000099");
    journal().recordPayment(kOrder, "unbound, no transaction awaits it");
    const auto awaiting = purchase("gems300", std::nullopt);
    json order300 = kOrder;
    order300["pid"] = "gems300";
    journal().recordPayment(order300, "unbound, awaited");

    journal().prune(queue().transactions());
    std::vector<std::string> left;
    for (const pay::JournalEntry& entry : journal().entries()) left.push_back(entry.syninfo.value_or(""));
    EXPECT_EQ(left, (std::vector<std::string>{"kept", "unbound, awaited"}));
    (void)awaiting;
}

TEST_F(JournalTest, DamagedEntriesAreNeverUsedNorDroppedAndTheFileIsCopiedAside) {
    const json damaged = json::array({1, "x", {{"key", "k"}}, {{"key", "k3"}, {"order", kOrder}, {"syninfo", 5}}});
    json stored = damaged;
    stored.push_back({{"key", "k2"}, {"order", kOrder}});
    app.context().userDefaults().set(PayOrderJournal::kDefaultsKey, stored);
    const auto copies = [&] { return vorntest::namesStartingWith(app.storageDir(), "defaults.json.unreadable-"); };
    ASSERT_EQ(journal().entries().size(), 1u);
    EXPECT_EQ(journal().entries()[0].key, "k2");
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(json::parse(vorntest::readFile(app.storageDir() / copies()[0]))[PayOrderJournal::kDefaultsKey], stored);

    // A purchase recorded, bound and finished; then everything readable pruned away.
    const auto bought = purchase("gems60", std::nullopt);
    journal().bind(journal().recordPayment(kOrder, "buyer"), bought->transactionIdentifier());
    journal().forget(bought->transactionIdentifier());
    journal().prune({});
    app.relaunch();
    EXPECT_TRUE(journal().entries().empty());
    EXPECT_EQ(app.context().userDefaults().object(PayOrderJournal::kDefaultsKey), damaged);
    EXPECT_EQ(copies().size(), 1u);

    // A stored value that is not a list at all is left out, after a copy.
    app.context().userDefaults().set(PayOrderJournal::kDefaultsKey, "not a list");
    EXPECT_TRUE(journal().entries().empty());
    EXPECT_EQ(copies().size(), 2u);
}

}  // namespace
