/*
 * Reads the desktop sandbox store's catalogue from a JSON file and answers product lookups from
 * it. loadStoreCatalogue parses without exceptions, keeps each entry that productFrom accepts and
 * logs the rest. answerFromCatalogue then filters that list by the asked identifiers.
 */
#include "platform/store/store_catalogue.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/base/ascii_text.h"
#include "platform/runtime/log.h"
#include "platform/storage/atomic_file.h"

namespace platform {

namespace {

// "6", "0.99": the store's exact notation, which the order report passes on as the amount.
bool isDecimalText(const std::string& text) {
    const auto digits = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), isAsciiDigit);
    };
    // A single point splits the text into two digit runs, and both must be non-empty: "0.99" and
    // "6" pass, while ".5", "6." and "1.2.3" fail because the second part "2.3" still holds a
    // point.
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return digits(text);
    return digits(std::string_view(text).substr(0, point)) && digits(std::string_view(text).substr(point + 1));
}

std::optional<Product> productFrom(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    // Every field is checked as a string before any is read, so the at() and get calls below
    // cannot throw.
    for (const char* field : {"identifier", "title", "description", "price", "currency"}) {
        const auto it = entry.find(field);
        if (it == entry.end() || !it->is_string()) return std::nullopt;
    }
    const auto text = [&](const char* field) { return entry.at(field).get<std::string>(); };
    Product product{text("identifier"), text("title"), text("description"), text("price"), text("currency")};
    // An empty title or description is accepted; only the identifier, price and currency are
    // checked for content.
    if (product.productIdentifier.empty() || !isDecimalText(product.price) || product.currencyCode.empty())
        return std::nullopt;
    return product;
}

}  // namespace

std::vector<Product> loadStoreCatalogue(const std::filesystem::path& file) {
    const std::optional<std::string> text = readWholeFile(file);
    if (!text) {
        log("store catalogue: " + file.filename().string() + " cannot be read; the store sells nothing");
        return {};
    }
    // With exceptions off, bad JSON gives a discarded value, which is not an object and so lands
    // in the no-list case below.
    const nlohmann::json catalogue = nlohmann::json::parse(*text, nullptr, false);
    const auto products = catalogue.is_object() ? catalogue.find("products") : catalogue.end();
    if (!catalogue.is_object() || products == catalogue.end() || !products->is_array()) {
        log("store catalogue: " + file.filename().string() + " has no list of products; the store sells nothing");
        return {};
    }
    std::vector<Product> found;
    for (const nlohmann::json& entry : *products) {
        if (std::optional<Product> product = productFrom(entry)) found.push_back(std::move(*product));
        else
            log("store catalogue: an entry without a text identifier, title, description, currency or decimal price "
                "is left out");
    }
    return found;
}

ProductsResponse answerFromCatalogue(const std::vector<Product>& catalogue,
                                     const std::vector<std::string>& identifiers) {
    const auto asked = [&](const std::string& identifier) {
        return std::find(identifiers.begin(), identifiers.end(), identifier) != identifiers.end();
    };
    ProductsResponse response;
    for (const Product& product : catalogue)
        if (asked(product.productIdentifier)) response.products.push_back(product);
    // An asked identifier absent from the catalogue is reported invalid once for each time it
    // appears in identifiers.
    for (const std::string& identifier : identifiers)
        if (std::none_of(catalogue.begin(), catalogue.end(),
                         [&](const Product& product) { return product.productIdentifier == identifier; }))
            response.invalidProductIdentifiers.push_back(identifier);
    return response;
}

}  // namespace platform
