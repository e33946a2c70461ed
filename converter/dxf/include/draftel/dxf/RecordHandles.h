#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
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
//
// A sound drawing is the rule, so the first write only checks that each handle is new, not zero and
// below the seed: a bit per handle up to a bound of 64 handles per object of the document, a hash
// entry for each handle above it (drawings whose handles are sparse). Only when that check fails
// does a write note which object each record belongs to, and the repair follows that write.
class RecordHandles {
public:
    // objectCount: the objects the document holds; it bounds the handles the check keeps a bit for.
    explicit RecordHandles(std::size_t objectCount) : objectCount_(objectCount) {}

    // Called once per record as it is written: the handle to write for the object's record.
    std::uint64_t HandleFor(const CadObject& object);

    // Called when the header's $HANDSEED is written, with its value, before any record.
    void SeedWritten(std::uint64_t seed);

    // Whether the write since the last Restart gave a record a handle that is zero, repeated or not
    // below the $HANDSEED it wrote.
    bool NeedRepair() const;

    // Prepares the next write as said above; the document's seed ends up above every handle. After a
    // write that only checked, the next write notes instead, and the handles are repaired after it.
    void Repair(CadDocument& document);

    // Forgets what the last write noted (the handles kept ready for repeated records stay).
    void Restart();

private:
    bool checked(std::uint64_t handle);

    std::size_t objectCount_;
    bool checking_ = false;                 // this write only checks, in seen_
    bool note_ = false;                     // a check failed: every later write notes
    bool checkFailed_ = false;
    std::uint64_t checkedSeed_ = 0;
    std::uint64_t dense_ = 0;               // handles below it have a bit in seen_
    std::vector<std::uint64_t> seen_;
    std::unordered_set<std::uint64_t> sparse_;  // the handles seen from dense_ up

    std::unordered_map<std::uint64_t, CadObject*> written_;
    std::vector<CadObject*> clashing_;                          // objects written with 0 or a taken handle
    std::unordered_map<CadObject*, std::size_t> repeated_;      // objects whose record was written again
    std::unordered_map<CadObject*, std::vector<std::uint64_t>> spares_;  // fresh handles for such records
    std::unordered_map<CadObject*, std::size_t> sparesUsed_;
    std::uint64_t highest_ = 0;
    std::optional<std::uint64_t> seed_;
};

}  // namespace Draftel::IO::DXF
