#pragma once
// Memory for the small objects a large drawing holds by the million (points,
// their locations, lines, texts). Each size has its own blocks of 1 MiB, cut
// in order and refilled from a free list; a size's blocks go back when its
// last object does (closing a job). Without a heap header per object and
// without the general allocator's coalescing of neighbours, filing and
// freeing a million features costs a fraction of the time and memory.
//
// Single-threaded, as the core is. Sanitizer builds take the general
// allocator, so that leak and use-after-free checks see every object.

#include <cstddef>
#include <new>

namespace object_pool {

void* Allocate(std::size_t size);
void Free(void* object, std::size_t size) noexcept;
// Objects handed out and not yet freed, over every size (0 when the pool is
// not in use).
std::size_t LiveCount();
// Bytes of blocks held, over every size.
std::size_t HeldBytes();

}  // namespace object_pool

// In a class: its objects (and those of derived classes, whose size the
// virtual destructor hands to delete) come from the pool.
#define VLX_POOLED_OBJECTS                                                                       \
    static void* operator new(std::size_t size) { return object_pool::Allocate(size); }          \
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {                \
        try {                                                                                    \
            return object_pool::Allocate(size);                                                  \
        } catch (...) {                                                                          \
            return nullptr;                                                                      \
        }                                                                                        \
    }                                                                                            \
    static void operator delete(void* object, std::size_t size) noexcept {                       \
        object_pool::Free(object, size);                                                         \
    }
