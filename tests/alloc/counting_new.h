// Allocations counted: a program that links tests/alloc/counting_new.cpp replaces the global
// operator new with one that counts every call, so that a test or a benchmark can say how many
// allocations a piece of work makes.
#pragma once

#include <cstddef>

// The calls of operator new so far in this process.
size_t AllocationsSoFar();
