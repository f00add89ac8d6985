#pragma once
// An application delegate that only records the addresses the application was opened with.
#include <string>
#include <vector>

#include "platform/views/application.h"

namespace vorntest {

struct OpenedUrls : platform::ApplicationDelegate {
    std::vector<std::string> urls;
    bool openURL(platform::Application&, const std::string& url, const std::string&) override {
        urls.push_back(url);
        return true;
    }
};

}  // namespace vorntest
