#pragma once

#include <cstdint>
#include <string>

#include "draftel/CadObject.h"
#include "draftel/INamedCadObject.h"
#include "draftel/util/Flags.h"

namespace Draftel::Tables {

enum class StandardFlags : std::int16_t {
    None = 0,
    XrefDependent = 16,
    XrefResolved = 32,
    Referenced = 64,
};

// A named record of one of the nine symbol tables.
class TableEntry : public CadObject, public INamedCadObject {
    DRAFTEL_DECLARE_CLASS()

public:
    std::string Name() const override { return name_; }
    // The name without a copy, for the tables' look-ups that run for every entity of a drawing.
    const std::string& NameRef() const { return name_; }
    // Refuses an empty or blank name; raises OnNameChanged before storing (a throwing handler keeps
    // the old name).
    virtual void SetName(const std::string& value);

    // The record's 16-bit flag word; layers, text styles and block records show it under their own
    // flag types.
    StandardFlags Flags() const { return static_cast<StandardFlags>(flags_); }
    void SetFlags(StandardFlags flags) { flags_ = static_cast<std::int16_t>(flags); }

    // ObjectName:Name (LAYER:0).
    std::string ToString() const override;
    bool IsValid(CadFileFormat format, ACadVersion version, std::vector<std::string>& errors) const override;

protected:
    // Unnamed: the reader names the record later.
    TableEntry() = default;
    // Refuses an empty name with "<Type> must have a name.".
    TableEntry(const ClassInfo& type, const std::string& name);
    TableEntry(const TableEntry&) = default;

    void storeName(const std::string& value) { name_ = value; }
    std::int16_t flags_ = 0;

private:
    std::string name_;
};

}  // namespace Draftel::Tables

template <>
struct Vexutil::EnableFlags<Draftel::Tables::StandardFlags> : std::true_type {};
