#pragma once
// Contract suites: cases written once, against a platform interface, and instantiated by each test
// program for its own backends (tests/platform for the headless ones, tests/desktop for the desktop
// ones). A backend is a value with a `name`, which names its instance of the suite.
#include <string>

#include <gtest/gtest.h>

namespace contract {

// INSTANTIATE_TEST_SUITE_P(Headless, RunLoopContract, ::testing::Values(...), contract::BackendName());
struct BackendName {
    template <class Backend>
    std::string operator()(const ::testing::TestParamInfo<Backend>& info) const {
        return info.param.name;
    }
};

}  // namespace contract
