#include "draftel/dwg/templates/TemplatePool.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define DRAFTEL_TEMPLATE_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRAFTEL_TEMPLATE_POOL_OFF 1
#endif
#endif

namespace Draftel::IO::Templates {

#ifdef DRAFTEL_TEMPLATE_POOL_OFF

// Under the address checker every template keeps its own allocation, so that overruns are caught.
void* TemplatePool::Allocate(std::size_t bytes) { return ::operator new(bytes); }
void TemplatePool::Deallocate(void* pointer) noexcept { ::operator delete(pointer); }

#else

namespace {

// Blocks are aligned to their size, so that the block of any template is found from its address.
constexpr std::size_t TemplateBlockSize = TemplatePool::BlockSize;
constexpr std::size_t TemplateAlignment = alignof(std::max_align_t);

struct TemplateBlockHeader {
    // Templates in the block, plus one while the pool still fills it.
    std::size_t Live;
};
constexpr std::size_t roundUpTo(std::size_t value, std::size_t step) { return (value + step - 1) / step * step; }

constexpr std::size_t TemplateHeaderBytes = roundUpTo(sizeof(TemplateBlockHeader), TemplateAlignment);

// A block of the given size whose start is a multiple of TemplateBlockSize, from the general heap, so
// that an emptied block serves the allocations made after it.
TemplateBlockHeader* newTemplateBlock(std::size_t bytes) {
    void* start = std::aligned_alloc(TemplateBlockSize, bytes);
    if (!start) throw std::bad_alloc();
    auto* header = static_cast<TemplateBlockHeader*>(start);
    header->Live = 0;
    return header;
}

void releaseTemplateBlock(TemplateBlockHeader* header) noexcept {
    if (--header->Live == 0) std::free(header);
}

TemplateBlockHeader* templateBlockOf(void* pointer) {
    return reinterpret_cast<TemplateBlockHeader*>(reinterpret_cast<std::uintptr_t>(pointer) & ~(TemplateBlockSize - 1));
}

// The block being filled on this thread.
struct FillingTemplateBlock {
    TemplateBlockHeader* Block = nullptr;
    char* Next = nullptr;
    char* End = nullptr;

    ~FillingTemplateBlock() {
        if (Block) releaseTemplateBlock(Block);
    }

    void start() {
        TemplateBlockHeader* block = newTemplateBlock(TemplateBlockSize);
        block->Live = 1;
        if (Block) releaseTemplateBlock(Block);
        Block = block;
        Next = reinterpret_cast<char*>(block) + TemplateHeaderBytes;
        End = reinterpret_cast<char*>(block) + TemplateBlockSize;
    }
};

thread_local FillingTemplateBlock fillingTemplateBlock;

}  // namespace

void* TemplatePool::Allocate(std::size_t bytes) {
    bytes = roundUpTo(bytes == 0 ? 1 : bytes, TemplateAlignment);
    // A template larger than a quarter block gets a block of its own, which goes with it.
    if (bytes > (TemplateBlockSize - TemplateHeaderBytes) / 4) {
        TemplateBlockHeader* own = newTemplateBlock(roundUpTo(TemplateHeaderBytes + bytes, TemplateBlockSize));
        own->Live = 1;
        return reinterpret_cast<char*>(own) + TemplateHeaderBytes;
    }
    if (!fillingTemplateBlock.Block || static_cast<std::size_t>(fillingTemplateBlock.End - fillingTemplateBlock.Next) < bytes) fillingTemplateBlock.start();
    void* pointer = fillingTemplateBlock.Next;
    fillingTemplateBlock.Next += bytes;
    ++fillingTemplateBlock.Block->Live;
    return pointer;
}

void TemplatePool::Deallocate(void* pointer) noexcept {
    if (pointer) releaseTemplateBlock(templateBlockOf(pointer));
}

#endif

}  // namespace Draftel::IO::Templates
