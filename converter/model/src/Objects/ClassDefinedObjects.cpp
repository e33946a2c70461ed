/*
 * Supplies the class records of two dictionary-related types and handles replacing a dictionary's
 * default entry.
 */
#include "draftel/CadDocument.h"
#include "draftel/Objects/CadDictionaryWithDefault.h"
#include "draftel/Objects/DictionaryVariable.h"

namespace Draftel::Objects {


std::shared_ptr<Classes::DxfClass> DictionaryVariable::GetDxfClass() const {
    return Classes::MakeDxfClass("DICTIONARYVAR", "AcDbDictionaryVar", nullptr, 0, false, 20, 0);
}


std::shared_ptr<Classes::DxfClass> CadDictionaryWithDefault::GetDxfClass() const {
    return Classes::MakeDxfClass("ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", nullptr, 32768, false, 22, 42);
}

// Takes the previous default out of the document before dropping it; without a document there is
// nothing to take out. A null value clears the entry.
void CadDictionaryWithDefault::SetDefaultEntry(std::shared_ptr<CadObject> value) {
    if (Document() && defaultEntry_) Document()->RemoveCadObject(defaultEntry_);
    defaultEntry_ = std::move(value);
}

}  // namespace Draftel::Objects
