#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "draftel/CadDocument.h"
#include "draftel/CadObject.h"

namespace Draftel::IO::DXF {

// The handles that one write gives its records, and their repair. Every record of a file needs a
// handle of its own, not zero and below $HANDSEED, while a damaged drawing can hold objects with
// handle 0, two objects with one handle, one object reached twice (one block end named by two block
// records) or a seed below its handles. A write notes what it finds; the repair then gives each
// such object (the one the document does not file under the handle) a fresh handle above the seed,
// keeps fresh handles ready for the repeated records, and raises the seed above them all, so that a
// second write, in which every reference follows the objects' new handles, is consistent.
class RecordHandles {
public:
    // Called once per record as it is written: the handle to write for the object's record.
    std::uint64_t HandleFor(const CadObject& object);

    // Called when the header's $HANDSEED is written, with its value.
    void SeedWritten(std::uint64_t seed) { seed_ = seed; }

    // Whether the write since the last Restart gave a record a handle that is zero, repeated or not
    // below the $HANDSEED it wrote.
    bool NeedRepair() const;

    // Prepares the next write as said above; the document's seed ends up above every handle.
    void Repair(CadDocument& document);

    // Forgets what the last write noted (the handles kept ready for repeated records stay).
    void Restart();

private:
    std::unordered_map<std::uint64_t, CadObject*> written_;
    std::vector<CadObject*> clashing_;                          // objects written with 0 or a taken handle
    std::unordered_map<CadObject*, std::size_t> repeated_;      // objects whose record was written again
    std::unordered_map<CadObject*, std::vector<std::uint64_t>> spares_;  // fresh handles for such records
    std::unordered_map<CadObject*, std::size_t> sparesUsed_;
    std::uint64_t highest_ = 0;
    std::optional<std::uint64_t> seed_;
};

}  // namespace Draftel::IO::DXF
