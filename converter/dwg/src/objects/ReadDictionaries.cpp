/*
 * Reads dictionaries, which map names to object handles, and dictionary variables. Both dictionary
 * methods make their template and leave the entries to readCommonDictionary, which fills the
 * template with pairs of name and handle. Names come from the text reader and handles from
 * handleReference, so the two must advance together.
 */
#include "draftel/Objects/DictionaryVariable.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadDictionaryTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

DwgObjectReader::TemplatePtr DwgObjectReader::readDictionary() {
    auto cadTemplate = NewTemplate<CadDictionaryTemplate>(std::make_shared<Objects::CadDictionary>());
    readCommonDictionary(*cadTemplate);
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readDictionaryWithDefault() {
    auto cadTemplate =
        NewTemplate<CadDictionaryWithDefaultTemplate>(std::make_shared<Objects::CadDictionaryWithDefault>());
    readCommonDictionary(*cadTemplate);
    // Must follow the entries: the default's handle stands behind theirs, so taking it earlier
    // would shift each entry onto the wrong handle.
    cadTemplate->DefaultEntryHandle = handleReference();
    return cadTemplate;
}

void DwgObjectReader::readCommonDictionary(CadTemplate& base) {
    // The cast holds only for a CadDictionaryTemplate or a type derived from it, which both
    // callers pass.
    auto& cadTemplate = static_cast<CadDictionaryTemplate&>(base);
    const auto dictionary = cadTemplate.Object();
    readCommonNonEntityData(cadTemplate);

    const std::int32_t count = _objectReader->ReadBitLong();
    checkCount(count, 8, *_handlesReader, "dictionary entries");
    if (_version == ACadVersion::AC1014) _objectReader->ReadByte();
    if (R2000Plus) {
        dictionary->ClonningFlags = static_cast<Objects::DictionaryCloningFlags>(_objectReader->ReadBitShort());
        dictionary->HardOwnerFlag = _objectReader->ReadByte() > 0;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string name = _textReader->ReadVariableText();
        const std::uint64_t handle = handleReference();
        // Tested after both reads, so a skipped entry still uses up its name and its handle and
        // the next pair stays matched.
        if (handle == 0 || name.empty()) continue;
        // A repeated name keeps its first entry; losing the whole dictionary for it would lose every
        // object it lists.
        if (!cadTemplate.AddEntry(name, handle)) {
            _builder.Notify("Dictionary " + std::to_string(dictionary->Handle()) + " lists the name " + name +
                                " more than once; the entry with handle " + std::to_string(handle) + " is dropped",
                            NotificationType::Warning);
        }
    }
}

DwgObjectReader::TemplatePtr DwgObjectReader::readDictionaryVar() {
    auto variable = std::make_shared<Objects::DictionaryVariable>();
    auto cadTemplate = NewTemplate<CadTemplateT<Objects::DictionaryVariable>>(variable);
    readCommonNonEntityData(*cadTemplate);
    // This byte is passed over to reach the value.
    _objectReader->ReadByte();
    variable->Value = _textReader->ReadVariableText();
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
