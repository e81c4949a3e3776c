// SPDX-License-Identifier: MIT
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> allocation_count{0};

void* counted_allocation(std::size_t size) {
  allocation_count.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

// Replacing the plain forms is enough: the array and nothrow forms of the
// standard library forward to them.
void* operator new(std::size_t size) { return counted_allocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace rtconf::bench {

std::uint64_t allocations_so_far() { return allocation_count.load(std::memory_order_relaxed); }

}  // namespace rtconf::bench
