/*
 * Makes sure a table entry has a name that is not blank, announces renames and checks names for
 * DXF output. The named constructor and SetName both refuse blank text, so neither can store it.
 * Rename handlers run before the new name is stored.
 */
#include "draftel/Tables/TableEntry.h"

#include "draftel/CadObjectExtensions.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/AppId.h"
#include "draftel/Tables/Collections/AppIdsTable.h"

namespace Draftel::Tables {

namespace {
// Empty text counts as blank too, since the search then finds nothing.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}
}  // namespace


TableEntry::TableEntry(const ClassInfo& type, const std::string& name) {
    // The type is passed in because a virtual call made in a base constructor would not reach the
    // derived class.
    if (name.empty()) throw ArgumentNullException("name", type.ShortName() + " must have a name.");
    if (isBlank(name)) {
        throw ArgumentNullException("value", std::string("Table entry [") + type.FullName + "] must have a name");
    }
    name_ = name;
}

void TableEntry::SetName(const std::string& value) {
    if (isBlank(value)) {
        throw ArgumentNullException("value", std::string("Table entry [") + TypeInfo().FullName + "] must have a name");
    }
    if (OnNameChanged.HasHandlers()) {
        // Handlers get the old and the new name while the entry still has the old one; if a
        // handler throws, the name stays unchanged.
        OnNameChangedArgs args{name_, value};
        OnNameChanged.Raise(args);
    }
    name_ = value;
}

std::string TableEntry::ToString() const { return ObjectName() + ":" + name_; }

bool TableEntry::IsValid(CadFileFormat format, ACadVersion version, std::vector<std::string>& errors) const {
    // The base check runs first, so its messages are collected even when the name fails as well.
    const bool valid = CadObject::IsValid(format, version, errors);
    if (format == CadFileFormat::DXF && !HasValidDxfName(name_, version)) {
        errors.push_back(std::string(TypeInfo().FullName) + ": Name has an invalid name for a DXF file.");
        return false;
    }
    return valid;
}


}  // namespace Draftel::Tables

namespace Draftel::Tables::Collections {



}  // namespace Draftel::Tables::Collections
