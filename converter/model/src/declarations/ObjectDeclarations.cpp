// The constant declarations of the object base and the non-graphical objects.
#include "draftel/CadObject.h"
#include "draftel/DxfDeclarations.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Objects/CadDictionaryWithDefault.h"
#include "draftel/Objects/DictionaryVariable.h"

namespace Draftel {

namespace {
// Both setters are null, so handle and owner can be read through the table but not assigned. An
// object without an owner reports handle 0 instead of dereferencing a null pointer, and the
// std::uint64_t braces give both outcomes the same type.
const PropertyInfo cadObjectProperties[] = {
    {"Handle", DxfCodes<5>, DxfReferenceType::None, DRAFTEL_GETTER(CadObject, self.Handle()), nullptr},
    {"Owner", DxfCodes<330>, DxfReferenceType::Handle,
     DRAFTEL_GETTER(CadObject, std::uint64_t{self.Owner() ? self.Owner()->Handle() : 0}), nullptr},
};
}  // namespace

// The root of the base chain: its null base pointer is what ends a walk from a derived class
// upwards.
const ClassInfo& CadObject::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.CadObject", nullptr, nullptr, nullptr, ObjectKind::Abstract, false,
                                cadObjectProperties};
    return info;
}

}  // namespace Draftel

namespace Draftel::Objects {

namespace {
// The enum is read as a 16-bit integer and assigned as DictionaryCloningFlags, while HardOwnerFlag
// is a bool in both directions.
const PropertyInfo dictionaryProperties[] = {
    {"ClonningFlags", DxfCodes<281>, DxfReferenceType::None,
     DRAFTEL_GETTER(CadDictionary, static_cast<std::int16_t>(self.ClonningFlags)),
     DRAFTEL_SETTER(CadDictionary, DictionaryCloningFlags, self.ClonningFlags = value)},
    {"HardOwnerFlag", DxfCodes<280>, DxfReferenceType::None, DRAFTEL_GETTER(CadDictionary, self.HardOwnerFlag),
     DRAFTEL_SETTER(CadDictionary, bool, self.HardOwnerFlag = value)},
};

// The entry deals in object pointers and is marked as a handle reference. Assignment goes through
// SetDefaultEntry, not straight to a field, so whatever that method keeps in order also holds for
// values set here.
const PropertyInfo dictionaryWithDefaultProperties[] = {
    {"DefaultEntry", DxfCodes<340>, DxfReferenceType::Handle,
     DRAFTEL_GETTER(CadDictionaryWithDefault, self.DefaultEntry()),
     DRAFTEL_SETTER(CadDictionaryWithDefault, std::shared_ptr<CadObject>, self.SetDefaultEntry(value))},
};

// Value may be unset; the getter then gives a default-constructed DxfValue instead of
// dereferencing it.
const PropertyInfo dictionaryVariableProperties[] = {
    {"ObjectSchemaNumber", DxfCodes<280>, DxfReferenceType::None,
     DRAFTEL_GETTER(DictionaryVariable, self.ObjectSchemaNumber),
     DRAFTEL_SETTER(DictionaryVariable, std::int32_t, self.ObjectSchemaNumber = value)},
    {"Value", DxfCodes<1>, DxfReferenceType::None,
     DRAFTEL_GETTER(DictionaryVariable, self.Value ? DxfValue(*self.Value) : DxfValue()),
     DRAFTEL_SETTER(DictionaryVariable, std::string, self.Value = value)},
};
}  // namespace

// Common base of the object classes below. It has neither DXF name nor marker and passes no
// property table of its own.
const ClassInfo& NonGraphicalObject::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.NonGraphicalObject", &CadObject::StaticTypeInfo(), nullptr, nullptr,
                                ObjectKind::Abstract, true};
    return info;
}

const ClassInfo& CadDictionary::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.CadDictionary", &NonGraphicalObject::StaticTypeInfo(), "DICTIONARY",
                                "AcDbDictionary", ObjectKind::CadDictionary, false, dictionaryProperties};
    return info;
}

// The base is CadDictionary, not NonGraphicalObject, so codes 281 and 280 stay declared there and
// this class adds 340 alone.
const ClassInfo& CadDictionaryWithDefault::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.CadDictionaryWithDefault", &CadDictionary::StaticTypeInfo(),
                                "ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault",
                                ObjectKind::CadDictionaryWithDefault, false, dictionaryWithDefaultProperties};
    return info;
}

// The marker is "DictionaryVariables", plural and without the AcDb prefix of its neighbours. It is
// text of the file format, so it must not be brought into line with the class name.
const ClassInfo& DictionaryVariable::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.DictionaryVariable", &NonGraphicalObject::StaticTypeInfo(),
                                "DICTIONARYVAR", "DictionaryVariables", ObjectKind::DictionaryVariable, false,
                                dictionaryVariableProperties};
    return info;
}

}  // namespace Draftel::Objects
