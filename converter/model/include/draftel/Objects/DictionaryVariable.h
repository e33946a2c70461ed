/*
 * Pairs a name, kept by the NonGraphicalObject base, with an optional text value and a schema
 * number, one object to a setting. The string constants spell the names of four such variables.
 */
#pragma once

#include <optional>
#include <string>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Objects/NonGraphicalObject.h"

namespace Draftel::Objects {

// A named drawing variable kept in the variable dictionary.
class DictionaryVariable : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(DictionaryVariable)

public:
    static constexpr const char* CurrentAnnotationScale = "CANNOSCALE";
    static constexpr const char* CurrentMultiLeaderStyle = "CMLEADERSTYLE";
    static constexpr const char* CurrentTableStyle = "CTABLESTYLE";
    static constexpr const char* WipeoutFrame = "WIPEOUTFRAME";

    DictionaryVariable() = default;
    DictionaryVariable(const std::string& name, std::string value) : NonGraphicalObject(name), Value(std::move(value)) {}
    DictionaryVariable(const DictionaryVariable&) = default;

    std::int32_t ObjectSchemaNumber = 0;
    // Unset differs from empty text: a default-constructed variable has no value, while the
    // two-argument constructor sets one even when given "".
    std::optional<std::string> Value;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
};

}  // namespace Draftel::Objects
