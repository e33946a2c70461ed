// plintor's allocation: the heap's pages just ahead of the newest block are asked of the kernel in one
// call, instead of each being faulted in on its first write.
//
// A conversion builds tens of megabytes of small objects, and nearly every page of the heap is first
// touched by a write. On a virtual machine a page fault costs some 14 µs, and those faults were close
// to half of a conversion's time; populating a range in one call costs about a tenth of that per page.
// Only what glibc has already added to the heap is populated, a little at a time, and not the pages
// of a large block itself.
// Linked into the program only, and not into the checked builds, whose checkers bring their own
// operator new.
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

// When the newest block comes within this of the pages that are in, the heap's pages are populated up
// to twice this past it: the next allocations come from there, and the memory a conversion holds
// grows by no more than that.
constexpr std::uintptr_t ahead = std::uintptr_t{32} << 10;
// From this size on, a block's own pages come in as it is written: a vector's spare capacity, say,
// may never be written.
constexpr std::size_t largeBlock = std::size_t{256} << 10;

// The heap's pages are in up to here; 0 before the first allocation.
std::atomic<std::uintptr_t> pagedUpTo{0};
// False once the kernel has refused to populate a range.
std::atomic<bool> populating{true};

void pageInAhead(const void* block, std::size_t size) noexcept {
    if (!populating.load(std::memory_order_relaxed)) return;
    // The current end of the heap; glibc answers from its own record, without a system call.
    const void* const heapEnd = sbrk(0);
    if (heapEnd == reinterpret_cast<void*>(-1)) return;
    const auto end = reinterpret_cast<std::uintptr_t>(heapEnd);
    const auto first = reinterpret_cast<std::uintptr_t>(block);
    const auto last = first + size;
    std::uintptr_t paged = pagedUpTo.load(std::memory_order_relaxed);
    // The first allocation's heap is in use already; a heap that shrank has its pages in up to its end.
    if (paged == 0 || paged > end) {
        pagedUpTo.store(end, std::memory_order_relaxed);
        return;
    }
    // A block inside what is paged in, or outside the heap (glibc maps large ones apart), needs nothing.
    if (last + ahead <= paged || first >= end) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto down = [page](std::uintptr_t at) { return at & ~(page - 1); };
    std::uintptr_t from = paged > down(first) ? paged : down(first);
    if (size >= largeBlock) from = from > down(last + page - 1) ? from : down(last + page - 1);
    const std::uintptr_t to = last + 2 * ahead < end ? down(last + 2 * ahead + page - 1) : end;
    if (to <= from) return;
    if (madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) != 0 && errno == EINVAL) {
        // A kernel without populating ranges: the pages come in by faults as before.
        populating.store(false, std::memory_order_relaxed);
        return;
    }
    pagedUpTo.store(to, std::memory_order_relaxed);
}

void* allocate(std::size_t size) {
    for (;;) {
        if (void* block = std::malloc(size != 0 ? size : 1)) {
            pageInAhead(block, size);
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
