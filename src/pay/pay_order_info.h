#pragma once
// The order data a payment carries as its application user name (PayOrderInfo), and the text
// forms in which the page's values enter the order requests.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pay {

// A value of the page's dictionaries as text: a text as it is, a whole number in decimal, another
// number in its shortest exact form, true and false as "1" and "0", other objects as JSON text.
// Missing values and the JSON null give nullopt: the page's null counts as a missing value.
std::optional<std::string> valueText(const nlohmann::json& value);
// The member of an object as valueText gives it; nullopt when `object` is not an object.
std::optional<std::string> memberText(const nlohmann::json& object, const char* name);

// The store's decimal price text ("6", "0.99") as the JSON number the order data holds.
nlohmann::json priceNumber(const std::string& decimalText);

// Collects "price", "pid", then the PayInfo's "gameid", "serverid", "goodid" and "ext" as "gid",
// "sid", "goodid" and "ext", stopping at the first missing value.
nlohmann::json collectPayOrderInfo(const std::string& price, const std::string& productIdentifier,
                                   const nlohmann::json& payInfo);

// Whether these values, joined in this order as the order signature joins them, enter it without
// the text "(null)": none is missing, and "(null)" stands neither in one nor across two of them.
// The order server can never check a signature made over "(null)", so such an order can never be
// credited.
bool joinsWithoutNull(const std::vector<std::optional<std::string>>& values);
// Whether the order data holds what the order signature is made of ("price", "gid", "sid").
bool orderSignable(const nlohmann::json& orderInfo);

// The PayOrderInfo of an application user name; nullopt for no text, text that does not parse,
// and anything but a JSON object.
std::optional<nlohmann::json> readPayOrderInfo(const std::optional<std::string>& applicationUsername);

}  // namespace pay
