/*
 * Backs the global operator new and delete with malloc and free, counting allocations.
 */
#include "counting_new.h"

#include <cstdlib>
#include <new>

namespace {
size_t allocations = 0;
}  // namespace

size_t AllocationsSoFar() {
    return allocations;
}

void* operator new(size_t size) {
    ++allocations;
    // malloc(0) may return null, which would abort below on a valid request.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        std::abort();
    }
    return block;
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, size_t) noexcept {
    std::free(block);
}
