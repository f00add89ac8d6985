// The store's catalogue: what a catalogue file sells, and the answer to a product request.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "maker/order_endpoints.h"
#include "platform/storage/atomic_file.h"
#include "platform/store/store_catalogue.h"
#include "support/temp_dir.h"

namespace {

using platform::Product;

// kGems is exactly what the good catalogue entry below loads as. Its price stays the string "6".
const Product kGems{"gems60", "60 宝石", "60 颗宝石", "6", "CNY"};

TEST(StoreCatalogue, TheBundledCatalogueSellsEveryProductTheDemoOrderServerKnows) {
    const std::vector<Product> catalogue =
        platform::loadStoreCatalogue(std::filesystem::path(VORN_RESOURCE_DIR) / platform::kStoreCatalogueFile);
    // Each pair maps a page product to a store identifier. Only the store identifier is requested,
    // one per call, so a failure names the product that is missing.
    for (const auto& [pageProduct, storeProduct] : maker::demoOrderCatalogue()) {
        const platform::ProductsResponse answer = platform::answerFromCatalogue(catalogue, {storeProduct});
        // Exactly one product means the identifier is in the bundled file and was not reported as
        // invalid.
        ASSERT_EQ(answer.products.size(), 1u) << storeProduct;
        EXPECT_FALSE(answer.products[0].localizedTitle.empty()) << storeProduct;
        EXPECT_EQ(answer.products[0].currencyCode, "CNY") << storeProduct;
    }
}

TEST(StoreCatalogue, EntriesThatCannotBeSoldAreLeftOut) {
    vorntest::TempDir dir;
    // good is a sellable entry, and each variant built below differs from it in one field.
    const nlohmann::json good = {{"identifier", "gems60"},
                                 {"title", "60 宝石"},
                                 {"description", "60 颗宝石"},
                                 {"price", "6"},
                                 {"currency", "CNY"}};
    // with copies good, then removes the field when value is null and otherwise overwrites it with
    // value.
    const auto with = [&](const char* field, nlohmann::json value) {
        nlohmann::json entry = good;
        if (value.is_null()) entry.erase(field);
        else entry[field] = std::move(value);
        return entry;
    };
    // Only good and the "0.99" variant survive loading. Dropped are the missing title, the empty
    // identifier, the numeric price, the non-numeric, trailing-dot and negative prices, the
    // missing currency, and the bare string that is not an object.
    const nlohmann::json products = {
        good,
        with("title", nullptr),
        with("identifier", ""),
        with("price", 6),
        with("price", "six"),
        with("price", "6."),
        with("price", "-6"),
        with("currency", nullptr),
        "gems300",
        with("price", "0.99"),
    };
    const auto file = dir.path() / "catalogue.json";
    ASSERT_TRUE(platform::writeFileAtomically(file, nlohmann::json{{"products", products}}.dump()));
    // The two survivors share the identifier gems60 and both are kept, in file order, so loading
    // does not remove duplicates.
    const std::vector<Product> expected = {kGems, {"gems60", "60 宝石", "60 颗宝石", "0.99", "CNY"}};
    EXPECT_EQ(platform::loadStoreCatalogue(file), expected);

    // Each of these makes the whole file unreadable: an empty file, products as an object, a
    // top-level array, truncated JSON, and bytes that are not valid text. Each one yields an empty
    // catalogue rather than an exception.
    for (const char* unreadable : {"", "{\"products\": {}}", "[1, 2]", "{\"products\": [", "\xff\xfe"}) {
        ASSERT_TRUE(platform::writeFileAtomically(file, unreadable));
        EXPECT_TRUE(platform::loadStoreCatalogue(file).empty()) << unreadable;
    }
    // A file that does not exist likewise gives an empty catalogue.
    EXPECT_TRUE(platform::loadStoreCatalogue(dir.path() / "missing.json").empty());
}

TEST(StoreCatalogue, AProductRequestGetsTheKnownProductsAndTheUnknownIdentifiers) {
    const Product monthCard{"monthcard", "月卡", "", "30", "CNY"};
    // The catalogue lists gems60 twice and the request names it once.
    const platform::ProductsResponse answer =
        platform::answerFromCatalogue({kGems, monthCard, kGems}, {"gems60", "unknown", "zzz"});
    // Both gems60 entries come back, so every catalogue match is returned and monthcard, which was
    // not asked for, is not.
    EXPECT_EQ(answer.products, (std::vector<Product>{kGems, kGems}));
    // Identifiers the catalogue lacks are reported in request order.
    EXPECT_EQ(answer.invalidProductIdentifiers, (std::vector<std::string>{"unknown", "zzz"}));
}

}  // namespace
