#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/ClassInfo.h"
#include "draftel/DxfDeclarations.h"
#include "draftel/util/InsertionOrderedMap.h"

namespace Draftel {

// Reads and writes one declared property by group code.
class DxfProperty {
public:
    static constexpr int InvalidCode = -9999;

    DxfProperty(const PropertyInfo& property, std::optional<int> assignedCode = std::nullopt);

    const PropertyInfo& Property() const { return *property_; }
    std::vector<int> DxfCodes() const { return {property_->Codes.begin(), property_->Codes.end()}; }
    DxfReferenceType ReferenceType() const { return property_->ReferenceType; }
    // The assigned code, else the only declared code, else -9999.
    int AssignedCode() const;

    DxfValue StoredValue;

    // The group value for a code: the handle of a referenced object, a vector component, a colour
    // index or true colour, or the value itself.
    DxfValue GetRawValue(int code, const CadObject& object) const;
    // Converts a group value into the property's type and stores it.
    void SetValue(int code, CadObject& object, const DxfValue& value) const;
    // Through the assigned code; a property without a single code is refused.
    void SetValue(CadObject& object, const DxfValue& value) const;

    // Codes followed by ":", then the property name (10:20:30:StartPoint).
    std::string ToString() const;

private:
    const PropertyInfo* property_;
    std::optional<int> assignedCode_;
};

using DxfPropertyMap = Vexutil::Collections::InsertionOrderedMap<int, DxfProperty>;

// The properties of one subclass section, by group code.
class DxfClassMap {
public:
    std::string Name;
    DxfPropertyMap DxfProperties;

    // A copy of the cached map of the class's own section; with an object, a fresh map whose
    // descriptors carry the object's current values.
    static DxfClassMap Create(const ClassInfo& type, const std::string& name = "", const CadObject* object = nullptr);
    template <typename T>
    static DxfClassMap Create() {
        return Create(T::StaticTypeInfo());
    }

    std::string ToString() const { return "DxfClassMap:" + Name; }
};

// A whole object type: its DXF name, the common object codes and one class map per subclass marker,
// from the class nearest the object base to the most derived.
class DxfMap {
public:
    std::string Name;
    DxfPropertyMap DxfProperties;
    Vexutil::Collections::InsertionOrderedMap<std::string, std::shared_ptr<const DxfClassMap>> SubClasses;

    static DxfMap Create(const ClassInfo& type);
    template <typename T>
    static DxfMap Create() {
        return Create(T::StaticTypeInfo());
    }

    // The descriptor for a group code in any section, or null.
    const DxfProperty* Find(int code) const;

    std::string ToString() const { return "DxfMap:" + Name; }
};

}  // namespace Draftel
