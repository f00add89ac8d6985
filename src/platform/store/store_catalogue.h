#pragma once
// The products a store sells, and how it answers a product request from them.
//
//     {"products": [{"identifier": "com.vorn.tarnu.gems60", "title": "60 宝石",
//                    "description": "60 颗宝石", "price": "6", "currency": "CNY"}]}
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/store_product.h"

namespace platform {

// The bundle's catalogue of the desktop's sandbox store.
inline constexpr const char* kStoreCatalogueFile = "StoreCatalogue.json";

// The products of a catalogue file, in its order. An entry without every field as text, or whose
// price is not decimal text, is left out with a log line; a missing or unreadable file sells nothing.
std::vector<Product> loadStoreCatalogue(const std::filesystem::path& file);

// Each catalogue product whose identifier was asked, in catalogue order (a listed duplicate too),
// and the asked identifiers the catalogue does not know.
ProductsResponse answerFromCatalogue(const std::vector<Product>& catalogue,
                                     const std::vector<std::string>& identifiers);

}  // namespace platform
