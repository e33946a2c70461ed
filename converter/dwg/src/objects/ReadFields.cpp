// Text fields and the drawing's field list.
#include "draftel/Objects/Field.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadFieldTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

// Fills the field in stored order, where several values are read only to reach the next one. Links
// to children and objects are collected as handles in the template. CadValueTemplates receives the
// template of the field's own value first and those of the keyed values after it.
DwgObjectReader::TemplatePtr DwgObjectReader::readField() {
    auto field = std::make_shared<Objects::Field>();
    auto cadTemplate = NewTemplate<CadFieldTemplate>(field);
    readCommonNonEntityData(*cadTemplate);

    field->EvaluatorId = _mergedReaders->ReadVariableText();
    field->FieldCode = _mergedReaders->ReadVariableText();
    const std::int32_t children = _mergedReaders->ReadBitLong();
    // The count is in the data but the handles are in the handle stream, so it is checked there. A
    // handle takes at least 8 bits: 3 children need 24.
    checkCount(children, 8, *_handlesReader, "child fields");
    for (std::int32_t i = 0; i < children; ++i) cadTemplate->ChildrenHandles.push_back(handleReference());
    const std::int32_t objects = _mergedReaders->ReadBitLong();
    checkCount(objects, 8, *_handlesReader, "field objects");
    for (std::int32_t i = 0; i < objects; ++i) cadTemplate->CadObjectsHandles.push_back(handleReference());
    // Before R2007 one more text is stored here. It is dropped, but must be read, or the option
    // flags would be taken from its bits.
    if (!R2007Plus) _mergedReaders->ReadVariableText();
    field->EvaluationOptionFlags = static_cast<Objects::EvaluationOptionFlags>(_mergedReaders->ReadBitLong());
    field->FilingOptionFlags = static_cast<Objects::FilingOptionFlags>(_mergedReaders->ReadBitLong());
    field->FieldStateFlags = static_cast<Objects::FieldStateFlags>(_mergedReaders->ReadBitLong());
    field->EvaluationStatusFlags = static_cast<Objects::EvaluationStatusFlags>(_mergedReaders->ReadBitLong());
    field->EvaluationErrorCode = _mergedReaders->ReadBitLong();
    field->EvaluationErrorMessage = _mergedReaders->ReadVariableText();
    cadTemplate->CadValueTemplates.push_back(readCadValue(field->Value));
    field->FormatString = _mergedReaders->ReadVariableText();
    // This value is not kept; reading it moves on to the count of keyed values.
    _mergedReaders->ReadBitLong();

    // Each entry holds at least a key and a value type: a count beyond that fails before any entry
    // is read. The values are filed once all are read, so that their templates point at their
    // final place.
    const std::int32_t values = _mergedReaders->ReadBitLong();
    checkCount(values, 2 + 2, *_objectReader, "field values");
    std::vector<std::pair<std::string, CadValue>> read;
    std::vector<std::optional<std::uint64_t>> handles;
    for (std::int32_t i = 0; i < values; ++i) {
        std::string key = _mergedReaders->ReadVariableText();
        CadValue value;
        // Only the handle is kept from this template, because the value it was made for is local
        // to the turn and is moved away below.
        handles.push_back(readCadValue(value).ValueHandle);
        read.emplace_back(std::move(key), std::move(value));
    }
    for (std::size_t i = 0; i < read.size(); ++i) {
        field->Values.Add(read[i].first, read[i].second);
        // Found again by key, so that the new template refers to the value held by the field and
        // not to the copy in the list. Entry i of both lists belongs to the same value, which
        // holds because the loop above adds one to each.
        CadValueTemplate valueTemplate(*field->Values.Find(read[i].first));
        valueTemplate.ValueHandle = handles[i];
        cadTemplate->CadValueTemplates.push_back(valueTemplate);
    }
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readFieldList() {
    auto list = std::make_shared<Objects::FieldList>();
    auto cadTemplate = NewTemplate<CadFieldListTemplate>(list);
    readCommonNonEntityData(*cadTemplate);
    const std::int32_t count = _mergedReaders->ReadBitLong();
    _mergedReaders->ReadBit();
    // The bit after the count is read but not kept. The count is then held against the handle
    // stream, at 8 bits or more a field.
    checkCount(count, 8, *_handlesReader, "fields");
    for (std::int32_t i = 0; i < count; ++i) cadTemplate->OwnedObjectsHandlers.Add(handleReference());
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
