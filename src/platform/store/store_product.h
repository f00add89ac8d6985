#pragma once
// Products as the store describes them in answer to a product request.
#include <string>
#include <vector>

namespace platform {

struct Product {
    std::string productIdentifier;
    std::string localizedTitle;
    std::string localizedDescription;
    // Decimal text in the store's notation ("6", "0.99"): exact, never a binary fraction.
    std::string price;
    std::string currencyCode;  // ISO 4217, e.g. "CNY"

    friend bool operator==(const Product&, const Product&) = default;
};

struct ProductsResponse {
    // In the store's order; the store may list one identifier more than once.
    std::vector<Product> products;
    // Asked identifiers the store does not know.
    std::vector<std::string> invalidProductIdentifiers;

    friend bool operator==(const ProductsResponse&, const ProductsResponse&) = default;
};

}  // namespace platform
