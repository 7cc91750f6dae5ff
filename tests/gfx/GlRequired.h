#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace busline::test {

// CI sets BUSLINE_REQUIRE_GL=1: there a missing GL context is a failure, so a
// machine without GL cannot go green without testing the renderer.
inline bool GlRequired() {
    const char* value = std::getenv("BUSLINE_REQUIRE_GL");
    return value && std::string_view(value) != "" && std::string_view(value) != "0";
}

}  // namespace busline::test

// Skips the test, or fails it when GL is required. Use in a test body or SetUp.
#define BUSLINE_NO_GL(why)                                                        \
    do {                                                                          \
        if (::busline::test::GlRequired()) {                                      \
            GTEST_FAIL() << "no GL context, and BUSLINE_REQUIRE_GL is set: " << why; \
        } else {                                                                  \
            GTEST_SKIP() << "no GL context: " << why;                              \
        }                                                                         \
    } while (0)
