/*
 * Stores a field's named values and child fields, and clones field lists. The children sit in a
 * collection created with the field and bound to it, which is registered with the document on
 * assignment and unregistered on removal.
 */
#include "draftel/Objects/Field.h"

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Exceptions.h"
#include "draftel/util/CaseInsensitive.h"

namespace Draftel::Objects {

// Throws if the key exists in any letter case; otherwise the pair goes at the end.
void Field::ValueMap::Add(const std::string& key, const CadValue& value) {
    if (Find(key)) throw DuplicateKeyException(key);
    entries_.emplace_back(key, value);
}

// Searches in insertion order, ignoring case, and returns a pointer to the stored value that lets
// the caller change it, or nullptr.
CadValue* Field::ValueMap::Find(const std::string& key) {
    for (auto& [name, value] : entries_) {
        if (Vexutil::Text::EqualsIgnoreCase(name, key)) return &value;
    }
    return nullptr;
}

const CadValue* Field::ValueMap::Find(const std::string& key) const {
    // The cast is sound because the other overload only reads the entries, and the result is const
    // again.
    return const_cast<ValueMap*>(this)->Find(key);
}

Field::Field() : children_(std::make_unique<CadObjectCollection<Field>>(*this)) {}

// A copy has no children of its own: they belong to the original.
Field::Field(const Field& other)
    : NonGraphicalObject(other),
      CadObjects(other.CadObjects),
      EvaluationErrorCode(other.EvaluationErrorCode),
      EvaluationErrorMessage(other.EvaluationErrorMessage),
      EvaluationOptionFlags(other.EvaluationOptionFlags),
      EvaluationStatusFlags(other.EvaluationStatusFlags),
      EvaluatorId(other.EvaluatorId),
      FieldCode(other.FieldCode),
      FieldStateFlags(other.FieldStateFlags),
      FilingOptionFlags(other.FilingOptionFlags),
      FormatString(other.FormatString),
      Value(other.Value),
      Values(other.Values),
      children_(std::make_unique<CadObjectCollection<Field>>(*this)) {}

Field::~Field() = default;

void Field::AssignDocument(CadDocument& document) {
    NonGraphicalObject::AssignDocument(document);
    document.RegisterCollection(*children_);
}

void Field::UnassignDocument() {
    // Must run before the base call, while Document() still gives the document that holds the
    // collection.
    if (Document()) Document()->UnregisterCollection(*children_);
    NonGraphicalObject::UnassignDocument();
}

std::shared_ptr<Classes::DxfClass> Field::GetDxfClass() const {
    return Classes::MakeDxfClass("FIELD", "AcDbField", nullptr, 1152, false, 25, 0);
}

std::shared_ptr<Classes::DxfClass> FieldList::GetDxfClass() const {
    return Classes::MakeDxfClass("FIELDLIST", "AcDbFieldList", nullptr, 1152, false, 25, 0);
}

void FieldList::afterClone(const CadObject& source) {
    NonGraphicalObject::afterClone(source);
    // Drops any fields carried over from the source before adding clones, so the lists share none.
    // Null entries are kept to preserve positions.
    Fields.clear();
    for (const auto& field : static_cast<const FieldList&>(source).Fields) {
        Fields.push_back(field ? CloneTyped(*field) : nullptr);
    }
}

}  // namespace Draftel::Objects
