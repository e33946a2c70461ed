#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "draftel/Objects/CadDictionary.h"
#include "draftel/Objects/NonGraphicalObject.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Objects {

// A value of an extended record: the kind follows the value type of its group code. Reference codes
// hold the handle number until the reader finds the object, then the object, weakly: the drawing owns
// it, and a record naming its owner (or anything above it) must not keep the whole drawing alive.
using XRecordValue = std::variant<std::monostate, std::string, Vexmath::XYZ, double, std::uint8_t, std::int16_t,
                                  std::int32_t, std::int64_t, std::uint64_t, bool, std::vector<std::uint8_t>,
                                  std::weak_ptr<CadObject>>;

// One group-code/value pair of an extended record; made by its record.
class XRecordEntry {
public:
    XRecordEntry(std::int32_t code, XRecordValue value) : code_(code), Value(std::move(value)) {}

    std::int32_t Code() const { return code_; }

private:
    std::int32_t code_;

public:
    XRecordValue Value;

    // The referenced object of a reference entry, or null (also while it holds only a handle number, or
    // once the object is gone).
    std::shared_ptr<CadObject> Object() const;
    // The code in decimal, ":", the value's text: 1:abc.
    std::string ToString() const;
};

// Arbitrary group-code/value pairs that applications keep in dictionaries.
class XRecord : public NonGraphicalObject {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(XRecord)

public:
    using Entry = XRecordEntry;

    XRecord() = default;
    explicit XRecord(const std::string& name) : NonGraphicalObject(name) {}
    // Entries are not shared: Clone gives the copy its own, holding the same values.
    XRecord(const XRecord& other) : NonGraphicalObject(other), CloningFlags(other.CloningFlags) {}

    DictionaryCloningFlags CloningFlags = DictionaryCloningFlags::NotApplicable;

    // In insertion order.
    const std::vector<std::shared_ptr<Entry>>& Entries() const { return entries_; }
    // Appends a new entry owned by this record and returns it.
    Entry& CreateEntry(std::int32_t code, XRecordValue value);

protected:
    void afterClone(const CadObject& source) override;

private:
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace Draftel::Objects
