// The shared test helpers that decide a test's outcome themselves.
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <unistd.h>
#include <vector>

using namespace mztest;

namespace {

// A body that throws in the child ends the child there, reported as a failure:
// nothing of the test runs again in the child.
TEST(RunWithAddressLimit, AThrowInTheChildEndsItThereAsAFailure)
{
    const pid_t self = getpid();
    struct Case {
        const char* what;
        std::function<int()> body;
    } cases[] = {
#ifndef __SANITIZE_ADDRESS__
        // AddressSanitizer's operator new ends the process instead of throwing.
        {"memory past the limit",
         [] {
             volatile size_t size = 1u << 30;
             return static_cast<int>(std::vector<char>(size, 1)[size - 1]);
         }},
#endif
        {"an exception thrown", []() -> int { throw std::bad_alloc(); }},
        {"not an exception class", []() -> int { throw 7; }},
    };
    for (const Case& c : cases) {
        const int result = RunWithAddressLimit(64u << 20, c.body);
        ASSERT_EQ(getpid(), self) << c.what << ": the child ran on";
        EXPECT_EQ(result, -1) << c.what;
    }
    EXPECT_EQ(RunWithAddressLimit(64u << 20, [] { return 7; }), 7);
}

}  // namespace
