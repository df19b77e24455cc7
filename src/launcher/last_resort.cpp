/*
 * Turns the two allocation exceptions of a run into a false result.
 */
#include "launcher/last_resort.h"

#include <new>
#include <stdexcept>

bool RunUnlessAllocationFails(const std::function<void()>& run,
                              const std::function<void()>& afterFailure) {
    bool failed = false;
    try {
        run();
    } catch (const std::bad_alloc&) {
        failed = true;
    } catch (const std::length_error&) {
        failed = true;
    }
    // Called outside the handlers, so the caught exception is already destroyed by then.
    if (failed && afterFailure) {
        afterFailure();
    }
    return !failed;
}
