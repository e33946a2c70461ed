#include "draftel/CadObjectReferenceHandler.h"

#include <atomic>

namespace Draftel {

std::uint32_t NewReferenceRegisterNumber() {
    static std::atomic<std::uint32_t> last{0};
    // After four billion registers the numbers come round again; 0 stays the mark of a free record.
    std::uint32_t number = last.fetch_add(1, std::memory_order_relaxed) + 1;
    while (number == 0) number = last.fetch_add(1, std::memory_order_relaxed) + 1;
    return number;
}

}  // namespace Draftel
