#include "platform/ObjectPool.h"

#include <sys/mman.h>

#include <array>
#include <cstdint>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VLX_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VLX_POOL_OFF 1
#endif
#endif

namespace object_pool {

#if !defined(VLX_POOL_OFF)
namespace {

// Slots are cut in steps of eight bytes, the alignment of a pointer or a
// double: a 72-byte point takes 72 bytes, not 80. A type aligned to sixteen
// has a size that is a multiple of sixteen, so its slots, cut from
// page-aligned blocks, stay aligned to sixteen as well.
constexpr std::size_t kGrain = 8;
// Larger objects take the general allocator.
constexpr std::size_t kLargest = 512;
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

struct FreeSlot {
    FreeSlot* next;
};

// Blocks are mapped from the system, not the heap: a heap block freed at a
// job's close would make the heap merge every small chunk freed before it.
// Their pages are mapped at once rather than on first touch, one fault each.
std::byte* MapBlock() {
    void* block = mmap(nullptr, kBlockBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    return static_cast<std::byte*>(block);
}

void UnmapBlock(std::byte* block) { munmap(block, kBlockBytes); }

struct SizeClass {
    std::vector<std::byte*> blocks;
    FreeSlot* free = nullptr;
    std::byte* cut = nullptr;  // next unused slot of the last block
    std::byte* end = nullptr;
    std::size_t live = 0;
};

struct Pools {
    std::array<SizeClass, kClasses> classes;
    std::size_t live = 0;
};

Pools& ThePools() {
    // Never destroyed: objects of static lifetime may be freed after main.
    static Pools* pools = new Pools;
    return *pools;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace
#endif

void* Allocate(std::size_t size) {
#if defined(VLX_POOL_OFF)
    return ::operator new(size);
#else
    if (size == 0 || size > kLargest) return ::operator new(size);
    Pools& pools = ThePools();
    SizeClass& pool = pools.classes[ClassOf(size)];
    void* object = nullptr;
    if (pool.free) {
        object = pool.free;
        pool.free = pool.free->next;
    } else {
        const std::size_t slot = (ClassOf(size) + 1) * kGrain;
        if (pool.cut == nullptr || pool.end - pool.cut < static_cast<std::ptrdiff_t>(slot)) {
            pool.blocks.push_back(nullptr);
            pool.blocks.back() = MapBlock();
            pool.cut = pool.blocks.back();
            pool.end = pool.cut + kBlockBytes / slot * slot;
        }
        object = pool.cut;
        pool.cut += slot;
    }
    ++pool.live;
    ++pools.live;
    return object;
#endif
}

void Free(void* object, std::size_t size) noexcept {
    if (!object) return;
#if defined(VLX_POOL_OFF)
    ::operator delete(object, size);
#else
    if (size == 0 || size > kLargest) {
        ::operator delete(object, size);
        return;
    }
    Pools& pools = ThePools();
    SizeClass& pool = pools.classes[ClassOf(size)];
    --pools.live;
    if (--pool.live == 0) {
        // The last object of its size: every block but the first goes at
        // once, and the first is cut again from its start.
        for (std::size_t i = 1; i < pool.blocks.size(); ++i) UnmapBlock(pool.blocks[i]);
        pool.blocks.resize(1);
        pool.blocks.shrink_to_fit();
        pool.free = nullptr;
        pool.cut = pool.blocks.front();
        pool.end = pool.cut + kBlockBytes / ((ClassOf(size) + 1) * kGrain) * ((ClassOf(size) + 1) * kGrain);
        return;
    }
    auto* slot = static_cast<FreeSlot*>(object);
    slot->next = pool.free;
    pool.free = slot;
#endif
}

std::size_t LiveCount() {
#if defined(VLX_POOL_OFF)
    return 0;
#else
    return ThePools().live;
#endif
}

std::size_t HeldBytes() {
#if defined(VLX_POOL_OFF)
    return 0;
#else
    std::size_t bytes = 0;
    for (const SizeClass& pool : ThePools().classes) bytes += pool.blocks.size() * kBlockBytes;
    return bytes;
#endif
}

}  // namespace object_pool
