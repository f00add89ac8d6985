// What a signed request costs on top of the bare library calls: the MD5 signature of a login request
// against one OpenSSL EVP MD5 call over the same bytes, and the percent-encoding of a login
// request's query values against curl_easy_escape. Each figure is a ratio of two timings of one run,
// so it holds across machines; the ratios are printed at the end.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <openssl/evp.h>

#include "core/app_settings.h"
#include "core/config.h"
#include "core/utils.h"
#include "ratio_reporter.h"

namespace {

// The values of an account login, as they go into the query and the signature.
struct LoginRequest {
    std::string appid = "1";
    std::string username = "玩家_Vorn2024";
    std::string password = "5f4dcc3b5aa765d61d8327deb882cf99";
    std::string time = "1718000000123";
    std::string gameid = "117";
    std::string aid = "100001";
};

std::string signatureSource(const LoginRequest& request) {
    return request.appid + request.username + request.password + request.time + AppSettings::Get().SigningKey;
}

void LoginSignature(benchmark::State& state) {
    const LoginRequest request;
    for (auto _ : state) {
        std::string sign = Config::md5(signatureSource(request));
        benchmark::DoNotOptimize(sign);
    }
}
BENCHMARK(LoginSignature);

void BareEvpMd5(benchmark::State& state) {
    const std::string source = signatureSource(LoginRequest());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        EVP_Digest(source.data(), source.size(), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
}
BENCHMARK(BareEvpMd5);

std::vector<std::string> queryValues() {
    const LoginRequest request;
    const std::string sign = Config::md5(signatureSource(request));
    return {request.appid, request.username, request.password, request.time, sign, request.gameid, request.aid};
}

void QueryEncoding(benchmark::State& state) {
    const std::vector<std::string> values = queryValues();
    for (auto _ : state) {
        for (const std::string& value : values) {
            std::string encoded = Utils::urlEncodedString(value);
            benchmark::DoNotOptimize(encoded);
        }
    }
}
BENCHMARK(QueryEncoding);

void CurlEscape(benchmark::State& state) {
    const std::vector<std::string> values = queryValues();
    CURL* curl = curl_easy_init();
    for (auto _ : state) {
        for (const std::string& value : values) {
            char* encoded = curl_easy_escape(curl, value.data(), static_cast<int>(value.size()));
            benchmark::DoNotOptimize(encoded);
            curl_free(encoded);
        }
    }
    curl_easy_cleanup(curl);
}
BENCHMARK(CurlEscape);

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchbase::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("login signature vs bare EVP MD5", "LoginSignature", "BareEvpMd5");
    reporter.printRatio("query encoding vs curl_easy_escape", "QueryEncoding", "CurlEscape");
    benchmark::Shutdown();
    curl_global_cleanup();
    return 0;
}
