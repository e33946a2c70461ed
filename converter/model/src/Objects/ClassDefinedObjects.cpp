#include "draftel/CadDocument.h"
#include "draftel/Objects/CadDictionaryWithDefault.h"
#include "draftel/Objects/DictionaryVariable.h"

namespace Draftel::Objects {

const ClassInfo& DictionaryVariable::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.DictionaryVariable", &NonGraphicalObject::StaticTypeInfo(),
                                "DICTIONARYVAR", "DictionaryVariables", ObjectKind::DictionaryVariable};
    return info;
}

std::shared_ptr<Classes::DxfClass> DictionaryVariable::GetDxfClass() const {
    return Classes::MakeDxfClass("DICTIONARYVAR", "AcDbDictionaryVar", nullptr, 0, false, 20, 0);
}

const ClassInfo& CadDictionaryWithDefault::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.CadDictionaryWithDefault", &CadDictionary::StaticTypeInfo(),
                                "ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault",
                                ObjectKind::CadDictionaryWithDefault};
    return info;
}

std::shared_ptr<Classes::DxfClass> CadDictionaryWithDefault::GetDxfClass() const {
    return Classes::MakeDxfClass("ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", nullptr, 32768, false, 22, 42);
}

void CadDictionaryWithDefault::SetDefaultEntry(std::shared_ptr<CadObject> value) {
    if (Document() && defaultEntry_) Document()->RemoveCadObject(defaultEntry_);
    defaultEntry_ = std::move(value);
}

}  // namespace Draftel::Objects
