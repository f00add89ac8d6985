/*
 * Holds the table of API calls and builds each request from it. Request takes its time when
 * constructed and then, for signed rows, hashes signSource, which reads the signed fields through
 * rawValue in the row's signing order. rawValue takes table-sourced values from AppSettings, the
 * time or the signature, and caller fields from the given values. encodedFields joins all fields
 * in sending order, and address or body places that text by the row's delivery.
 */
#include "api/endpoints.h"

#include <stdexcept>

#include "api/request_signing.h"
#include "core/app_settings.h"
#include "core/config.h"
#include "core/null_text.h"
#include "core/utils.h"

namespace api {

namespace {

using enum FieldSource;
constexpr FieldPresence kWhenGiven = FieldPresence::WhenGiven;
constexpr FieldPresence kAlways = FieldPresence::Always;
constexpr FieldEncoding kPrepared = FieldEncoding::Prepared;

// Built once on first use; every lookup is a linear scan of this vector.
const std::vector<Endpoint>& table() {
    static const std::vector<Endpoint> endpoints = {
        // clang-format off
        {Call::HistoryLogin, ApiPrefix::Root, "Mobileapp/historyLogin",
         {{"appid", AppId}, {"username"}, {"pwd"}, {"time", Time}, {"sign", Sign}, {"gameid", GameId}, {"aid", Aid}},
         {"appid", "username", "pwd", "time"}, Signing::WithKey, Delivery::AsyncQuery},
        {Call::Login, ApiPrefix::Base, "Login",
         {{"appid", AppId}, {"username"}, {"password"}, {"time", Time}, {"sign", Sign}, {"gameid", GameId}, {"aid", Aid}},
         {"appid", "username", "password", "time"}, Signing::WithKey, Delivery::AsyncQuery},
        {Call::FastRegVorn, ApiPrefix::Base, "fastRegVorn",
         {{"appid", AppId}, {"username"}, {"pwd"}, {"time", Time}, {"sign", Sign}, {"gameid", GameId}, {"aid", Aid}},
         {"appid", "username", "pwd", "time"}, Signing::WithKey, Delivery::AsyncQuery},
        // No gameid; the token is sent but not signed.
        {Call::OpenLogin, ApiPrefix::Base, "OpenLogin",
         {{"appid", AppId}, {"openid"}, {"opentype"}, {"time", Time}, {"sign", Sign}, {"token"}, {"aid", Aid}},
         {"appid", "openid", "opentype", "time"}, Signing::WithKey, Delivery::AsyncQuery},
        // The stored guest credentials follow the aid when there are any; the sign does not cover them.
        {Call::FastLogin, ApiPrefix::Root, "Mobileapp/fastLogin",
         {{"appid", AppId}, {"time", Time}, {"sign", Sign}, {"gameid", GameId}, {"aid", Aid},
          {"username", Caller, kWhenGiven}, {"pwd", Caller, kWhenGiven}},
         {"appid", "time"}, Signing::WithKey, Delivery::AsyncQuery},
        // Signed without the key.
        {Call::SendSms, ApiPrefix::Root, "VornSdk/sendsms2",
         {{"mobile"}, {"time", Time}, {"sign", Sign}},
         {"mobile", "time"}, Signing::WithoutKey, Delivery::SyncForm},
        // No signature; the aid stands before the gameid.
        {Call::MobileRegVorn, ApiPrefix::Root, "Mobileapp/mobileRegVorn",
         {{"appid", AppId}, {"username"}, {"pwd"}, {"smsid"}, {"vcode"}, {"time", Time}, {"aid", Aid}, {"gameid", GameId}},
         {}, Signing::None, Delivery::AsyncQuery},
        {Call::ProductLookup, ApiPrefix::Base, "tarnuProductid",
         {{"pid"}, {"time", Time}, {"sign", Sign}},
         {"pid", "time"}, Signing::WithKey, Delivery::SyncForm},
        // The receipt arrives with its "+" already written "%2B"; ext and goodid only for some orders.
        {Call::OrderReport, ApiPrefix::Base, "appleOrder",
         {{"bid"}, {"receipt", Caller, kAlways, kPrepared}, {"syninfo"}, {"paytype"}, {"amount"}, {"gameid"},
          {"serverid"}, {"pid"}, {"time", Time}, {"sign", Sign}, {"client"}, {"unii"},
          {"ext", Caller, kWhenGiven}, {"goodid", Caller, kWhenGiven}},
         {"bid", "paytype", "amount", "gameid", "serverid", "time"}, Signing::WithKey, Delivery::SyncForm},
    };
    // clang-format on
    return endpoints;
}

const EndpointField* findField(const Endpoint& endpoint, std::string_view name) {
    for (const EndpointField& field : endpoint.fields)
        if (field.name == name) return &field;
    return nullptr;
}

}  // namespace

// A call missing from the table throws logic_error instead of falling back to some row.
const Endpoint& endpoint(Call call) {
    for (const Endpoint& entry : table())
        if (entry.call == call) return entry;
    throw std::logic_error("API call missing from the endpoint table");
}

std::string endpointUrl(const Endpoint& endpoint) {
    const AppSettings& settings = AppSettings::Get();
    return (endpoint.prefix == ApiPrefix::Root ? settings.ApiRoot : settings.ApiBase) + std::string(endpoint.path);
}

Request::Request(Call call, FieldValues values) : Request(call, std::move(values), RequestTime()) {}

Request::Request(Call call, FieldValues values, std::string time)
    : endpoint_(api::endpoint(call)), values_(std::move(values)), time_(std::move(time)) {
    // Members are set in declaration order before this body runs, so time_ is ready when
    // signSource reads it through rawValue.
    if (endpoint_.signing != Signing::None) sign_ = Config::md5(signSource());
}

// A name that is not one of the endpoint's fields gives nullopt.
std::optional<std::string> Request::rawValue(std::string_view name) const {
    const EndpointField* field = findField(endpoint_, name);
    if (!field) return std::nullopt;
    const AppSettings& settings = AppSettings::Get();
    switch (field->source) {
    case AppId:
        return settings.AppId;
    case GameId:
        return settings.GameId;
    case Aid:
        return settings.Aid;
    case Time:
        return time_;
    case Sign:
        return sign_;
    // For caller fields, the first given pair with a matching name wins, and later duplicates are
    // ignored.
    case Caller:
        break;
    }
    for (const auto& [given, value] : values_)
        if (given == name) return core::textOrNull(value);
    // Example: FastLogin without a username leaves the field out, while OrderReport without bid
    // sends it as the null text.
    if (field->presence == FieldPresence::WhenGiven) return std::nullopt;
    return core::textOrNull(std::nullopt);
}

std::string Request::signSource() const {
    std::vector<std::optional<std::string>> signedValues;
    // The order comes from signedFields, not fields; OpenLogin signs appid, openid, opentype and
    // time but sends token unsigned.
    for (const std::string_view name : endpoint_.signedFields) signedValues.push_back(rawValue(name));
    return RequestSignSource(signedValues, endpoint_.signing == Signing::WithKey);
}

std::string Request::encodedFields() const {
    std::string text;
    for (const EndpointField& field : endpoint_.fields) {
        const std::optional<std::string> value = rawValue(field.name);
        // Only an ungiven WhenGiven field is skipped, which leaves neither "name=" nor a stray
        // ampersand.
        if (!value) continue;
        if (!text.empty()) text += '&';
        text += field.name;
        text += '=';
        // Prepared values go in untouched, so escapes already in them, such as a receipt's "%2B",
        // are not encoded again.
        text += field.encoding == FieldEncoding::Prepared ? *value : Utils::urlEncodedString(*value);
    }
    return text;
}

std::string Request::address() const {
    const std::string url = endpointUrl(endpoint_);
    // Example: a Login request becomes ApiBase + "Login?appid=...&username=...", while a SyncForm
    // row gets the bare URL and its fields go in body.
    return endpoint_.delivery == Delivery::AsyncQuery ? url + "?" + encodedFields() : url;
}

std::string Request::body() const { return endpoint_.delivery == Delivery::SyncForm ? encodedFields() : std::string(); }

}  // namespace api
