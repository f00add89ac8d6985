#pragma once
// What the purchase tests share of the store: the catalogue their stages sell from, and the queue
// read back by transaction id.
#include <string>
#include <vector>

#include "platform/store/payment_queue.h"
#include "platform/store/store_product.h"

namespace vorntest {

// The store's 60-gem product (the stand-in's demo catalogue puts it behind the page's product
// "1") and its price.
inline constexpr const char* kGems = "com.vorn.tarnu.gems60";
inline constexpr const char* kGemsPrice = "6";
// The store's catalogue in the purchase stages: 60 gems and 300 gems, in yuan.
inline const std::vector<platform::Product> kGemCatalogue = {
    {.productIdentifier = kGems, .price = kGemsPrice, .currencyCode = "CNY"},
    {.productIdentifier = "com.vorn.tarnu.gems300", .price = "30", .currencyCode = "CNY"},
};

// The ids of the queue's transactions, oldest first.
std::vector<std::string> transactionIds(const platform::PaymentQueue& queue);

}  // namespace vorntest
