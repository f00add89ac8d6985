#include "platform/net/curl_transfer.h"

#include <climits>
#include <cmath>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/base/ascii_text.h"

namespace platform {

namespace {

constexpr double defaultTimeoutSeconds = 60;

// Header lines come with their CR LF.
std::string_view trimHeaderText(std::string_view text) { return trimAsciiSpace(text, kSpaceTabAndLineEnds); }

// A header name is an RFC 9110 token; anything else (":" or a line break above all) would let the
// caller's text add headers or end the head of the request.
bool isHeaderName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool tokenChar =
            isAsciiAlphanumeric(c) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
        if (!tokenChar) return false;
    }
    return true;
}

bool isHeaderValue(std::string_view value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

long timeoutMilliseconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) seconds = defaultTimeoutSeconds;
    const double ms = std::ceil(seconds * 1000);
    return ms >= static_cast<double>(LONG_MAX) ? LONG_MAX : static_cast<long>(ms);
}

}  // namespace

void ensureCurlInitialised() {
    // curl_global_init must run once per process before any other curl call and is not safe to
    // repeat concurrently; curl's global state then lives as long as the process. This flag is
    // process-wide state of the library, not of a launch, so it does not belong to LaunchContext.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpError httpErrorFromCurl(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return HttpError::None;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return HttpError::NoAnswer;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        return HttpError::Tls;
    default:
        return HttpError::Other;
    }
}

CurlTransfer::CurlTransfer(HttpRequest request, const HttpTransportOptions& options)
    : request_(std::move(request)), cookies_(options.cookies) {
    ensureCurlInitialised();
    response_.url = request_.url;
    ready_ = configure(options);
    if (!ready_) response_.error = HttpError::Other;
}

CurlTransfer::~CurlTransfer() {
    if (easy_) curl_easy_cleanup(easy_);
    curl_slist_free_all(headerList_);
    curl_slist_free_all(connectToList_);
}

bool CurlTransfer::configure(const HttpTransportOptions& options) {
    const bool isGet = request_.method == "GET";
    const bool isPost = request_.method == "POST";
    if (!isGet && !isPost) return false;

    for (const auto& [name, value] : request_.headers) {
        if (!isHeaderName(name) || !isHeaderValue(value)) return false;
        // "Name;" is curl's way to send a header with an empty value ("Name:" would remove it).
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        headerList_ = curl_slist_append(headerList_, line.c_str());
    }
    addStoredCookies();
    // No "Expect: 100-continue" round trip before large bodies.
    headerList_ = curl_slist_append(headerList_, "Expect:");
    for (const std::string& entry : options.connectTo)
        connectToList_ = curl_slist_append(connectToList_, entry.c_str());

    easy_ = curl_easy_init();
    if (!easy_ || !headerList_) return false;

    bool ok = true;
    const auto set = [&](CURLoption option, auto value) {
        ok = ok && curl_easy_setopt(easy_, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, request_.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) {
        // Only the given authorities, not the system's as well.
        set(CURLOPT_CAINFO, options.caFile.c_str());
        set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    if (connectToList_) set(CURLOPT_CONNECT_TO, connectToList_);
    set(CURLOPT_HTTPHEADER, headerList_);
    set(CURLOPT_TIMEOUT_MS, timeoutMilliseconds(request_.timeoutSeconds));
    if (isPost) {
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
        set(CURLOPT_POSTFIELDS, request_.body.data());
    } else {
        set(CURLOPT_HTTPGET, 1L);
    }
    // An announced length above the limit fails before any of the body is read.
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request_.bodyLimit));
    set(CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    // Behind a proxy (curl takes one from the environment) an https:// request first asks it for a
    // tunnel. The proxy's reply to that CONNECT is not the server's answer: kept from the header
    // callback, its status line cannot pass for the server's, nor its headers for the answer's. A
    // curl without proxies refuses the option, and has no such reply to keep out.
    curl_easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    return ok;
}

void CurlTransfer::addStoredCookies() {
    if (!cookies_) return;
    for (const auto& [name, value] : request_.headers)
        if (equalsIgnoringAsciiCase(name, "Cookie")) return;  // the caller's own, used as given
    const std::optional<std::string> stored = cookies_->cookieHeaderFor(request_.url);
    if (!stored || !isHeaderValue(*stored)) return;
    const std::string line = "Cookie: " + *stored;
    headerList_ = curl_slist_append(headerList_, line.c_str());
}

HttpResponse CurlTransfer::perform() {
    if (!ready_) return response_;
    return finish(curl_easy_perform(easy_));
}

HttpResponse CurlTransfer::finish(CURLcode code) {
    if (statusLineSeen_) {
        // Cut short on purpose once the answer began: an answer, with its status alone.
        response_.error = HttpError::None;
        clearReceived();
        return std::move(response_);
    }
    const bool overLimit = tooLarge_ || code == CURLE_FILESIZE_EXCEEDED;
    response_.error = overLimit ? HttpError::TooLarge : httpErrorFromCurl(code);
    if (response_.error == HttpError::None) {
        long status = 0;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        response_.status = status;
        // Kept before the answer is handed on, so that a request made on its arrival carries them.
        if (cookies_) cookies_->setCookiesFromReply(response_.setCookies, request_.url);
    } else {
        // A failed exchange carries no partial answer.
        response_.status = 0;
        clearReceived();
    }
    return std::move(response_);
}

void CurlTransfer::clearReceived() {
    response_.body.clear();
    response_.headers.clear();
    response_.setCookies.clear();
}

size_t CurlTransfer::onBody(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const std::size_t bytes = size * count;
    std::string& body = transfer.response_.body;
    if (bytes > transfer.request_.bodyLimit - body.size()) {
        // Any count other than the one given makes curl end the exchange at once.
        transfer.tooLarge_ = true;
        return 0;
    }
    body.append(data, bytes);
    return bytes;
}

size_t CurlTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    std::string line(data, size * count);
    if (transfer.request_.statusLineOnly && transfer.readStatusLine(line)) {
        transfer.statusLineSeen_ = true;
        return 0;
    }
    transfer.readHeaderLine(std::move(line));
    return size * count;
}

bool CurlTransfer::readStatusLine(const std::string& line) {
    // "HTTP/1.1 200 OK" or "HTTP/2 200": the three digits after the first space.
    if (line.rfind("HTTP/", 0) != 0) return false;
    const std::size_t space = line.find(' ');
    if (space == std::string::npos || line.size() < space + 4) return false;
    long status = 0;
    for (std::size_t i = space + 1; i < space + 4; ++i) {
        if (!isAsciiDigit(line[i])) return false;
        status = status * 10 + (line[i] - '0');
    }
    response_.status = status;
    return true;
}

void CurlTransfer::readHeaderLine(std::string line) {
    HttpResponse& response = response_;
    if (line.rfind("HTTP/", 0) == 0) {
        // A new head: what came before belonged to an interim (1xx) answer.
        response.headers.clear();
        response.setCookies.clear();
        lastHeader_ = LastHeader::None;
        return;
    }
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        // Obsolete line folding continues the previous header.
        const std::string_view more = trimHeaderText(line);
        std::string* previous = nullptr;
        if (lastHeader_ == LastHeader::Cookie) previous = &response.setCookies.back();
        if (lastHeader_ == LastHeader::Other) previous = &response.headers.back().second;
        if (previous && !more.empty()) *previous += " " + std::string(more);
        return;
    }
    lastHeader_ = LastHeader::None;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return;  // the blank line that ends the head, or junk
    std::string name(trimHeaderText(std::string_view(line).substr(0, colon)));
    std::string value(trimHeaderText(std::string_view(line).substr(colon + 1)));
    if (equalsIgnoringAsciiCase(name, "Set-Cookie")) {
        response.setCookies.push_back(std::move(value));
        lastHeader_ = LastHeader::Cookie;
    } else {
        response.headers.emplace_back(std::move(name), std::move(value));
        lastHeader_ = LastHeader::Other;
    }
}

}  // namespace platform
