#include "launcher/last_resort.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int AfterFailureCalls = 0;

void AfterFailure() {
    ++AfterFailureCalls;
}

void Returns() {}

void AsksAContainerForMoreThanItCanHold() {
    std::vector<int> values;
    values.reserve(values.max_size() + 1);  // std::length_error
}

void AsksForAnArrayNoSizeCanHold() {
    volatile size_t count = static_cast<size_t>(-1) / 2;
    delete[] new int[count];  // std::bad_array_new_length, a std::bad_alloc
}

// Under AddressSanitizer a refused allocation is reported and ends the process instead of
// throwing, so this row throws what the allocator would; tests/win32/send_key_script_test.cpp
// has a real allocation fail in the middle of typing.
void IsRefusedMemory() {
    throw std::bad_alloc();
}

void FailsOtherwise() {
    throw std::runtime_error("not an allocation");
}

TEST(RunUnlessAllocationFails, EndsARunWhoseAllocationFailsAndThenCallsTheAfterFailure) {
    struct Case {
        const char* what;
        void (*run)();
        bool withAfterFailure;
        bool returned;
        int afterFailureCalls;
    } const cases[] = {
        {"a run that returns", Returns, true, true, 0},
        {"a container asked for more than it can hold", AsksAContainerForMoreThanItCanHold, true,
         false, 1},
        {"an array no size can hold", AsksForAnArrayNoSizeCanHold, true, false, 1},
        {"refused memory", IsRefusedMemory, true, false, 1},
        {"refused memory, nothing to call after it", IsRefusedMemory, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AfterFailureCalls = 0;
        EXPECT_EQ(RunUnlessAllocationFails(c.run, c.withAfterFailure ? AfterFailure : nullptr),
                  c.returned);
        EXPECT_EQ(AfterFailureCalls, c.afterFailureCalls);
    }
}

TEST(RunUnlessAllocationFails, LetsEveryOtherExceptionPassOn) {
    AfterFailureCalls = 0;
    EXPECT_THROW(RunUnlessAllocationFails(FailsOtherwise, AfterFailure), std::runtime_error);
    EXPECT_EQ(AfterFailureCalls, 0);
}

}  // namespace
