#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace Draftel::IO::Templates {

// Where templates live. A drawing's templates are made in reading order, between the objects they
// build, and most of them (the entities') are let go one by one as the document is built. In the
// general heap each would leave a hole between two entities that nothing built later fits into;
// kept in blocks of their own, they free whole blocks as they go, which the objects built after them
// and the output then fill.
//
// Templates are made and let go on the thread that reads the drawing.
class TemplatePool {
public:
    // Templates are kept in blocks of this size (and alignment); a larger one gets a block of its own.
    static constexpr std::size_t BlockSize = 64 * 1024;

    static void* Allocate(std::size_t bytes);
    static void Deallocate(void* pointer) noexcept;
};

template <typename T>
struct TemplateAllocator {
    using value_type = T;

    TemplateAllocator() = default;
    template <typename U>
    TemplateAllocator(const TemplateAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(TemplatePool::Allocate(count * sizeof(T))); }
    void deallocate(T* pointer, std::size_t) noexcept { TemplatePool::Deallocate(pointer); }

    template <typename U>
    bool operator==(const TemplateAllocator<U>&) const noexcept {
        return true;
    }
};

// A template, and its shared count with it, in the pool.
template <typename T, typename... Args>
std::shared_ptr<T> NewTemplate(Args&&... args) {
    return std::allocate_shared<T>(TemplateAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace Draftel::IO::Templates
