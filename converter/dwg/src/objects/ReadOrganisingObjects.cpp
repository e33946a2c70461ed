/*
 * Reads three objects that organise others: groups, tables of sort handles and multiline styles.
 * Each method creates the object and its template, reads the common data first and then its own
 * fields in stored order. References to other objects stay in the template as handles, or as an
 * index for the line types of older multiline styles.
 */
#include "draftel/Objects/Group.h"
#include "draftel/Objects/MLineStyle.h"
#include "draftel/Objects/SortEntitiesTable.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadOrganisingTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;
using Objects::MLineStyleFlags;

DwgObjectReader::TemplatePtr DwgObjectReader::readGroup() {
    auto group = std::make_shared<Objects::Group>();
    auto cadTemplate = NewTemplate<CadGroupTemplate>(group);
    readCommonNonEntityData(*cadTemplate);
    group->Description = _textReader->ReadVariableText();
    _objectReader->ReadBitShort();  // unnamed flag
    // The flag is a short rather than a bit; zero and negative values both count as not
    // selectable.
    group->Selectable = _objectReader->ReadBitShort() > 0;
    const std::int32_t count = _objectReader->ReadBitLong();
    // A handle takes at least 8 bits, so 80 bits left in the handle reader leave room for at most
    // ten entities.
    checkCount(count, 8, *_handlesReader, "group entities");
    for (std::int32_t i = 0; i < count; ++i) cadTemplate->Handles.Add(handleReference());
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readSortentsTable() {
    auto table = std::make_shared<Objects::SortEntitiesTable>();
    auto cadTemplate = NewTemplate<CadSortensTableTemplate>(table);
    readCommonNonEntityData(*cadTemplate);
    cadTemplate->BlockOwnerHandle = handleReference();
    const std::int32_t count = _mergedReaders->ReadBitLong();
    checkCount(count, 8, *_handlesReader, "sorted entities");
    for (std::int32_t i = 0; i < count; ++i) {
        // The sort handle is stored in the main data, absolute and never queued.
        const std::uint64_t sortHandle = _objectReader->HandleReference();
        // The two handles of a pair come through different calls, so both must be read in every
        // pass for the pairs to stay matched. The sort handle comes first in the stored pair.
        const std::uint64_t entityHandle = handleReference();
        cadTemplate->Values.emplace_back(sortHandle, entityHandle);
    }
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readMLineStyle() {
    auto style = std::make_shared<Objects::MLineStyle>();
    auto cadTemplate = NewTemplate<CadMLineStyleTemplate>(style);
    readCommonNonEntityData(*cadTemplate);
    // Unlike the multileader style, this one carries its name in its own record.
    style->SetName(_textReader->ReadVariableText());
    style->Description = _textReader->ReadVariableText();

    // The stored bits are numbered differently from the style's flags.
    const std::int16_t stored = _objectReader->ReadBitShort();
    // Maps each stored bit to its flag. A stored value of 0x0111 yields DisplayJoints,
    // StartSquareCap and EndSquareCap; bits not listed, such as 0x0004, are ignored.
    static constexpr std::pair<std::int16_t, MLineStyleFlags> bits[] = {
        {0x0001, MLineStyleFlags::DisplayJoints},     {0x0002, MLineStyleFlags::FillOn},
        {0x0010, MLineStyleFlags::StartSquareCap},    {0x0020, MLineStyleFlags::StartRoundCap},
        {0x0040, MLineStyleFlags::StartInnerArcsCap}, {0x0100, MLineStyleFlags::EndSquareCap},
        {0x0200, MLineStyleFlags::EndRoundCap},       {0x0400, MLineStyleFlags::EndInnerArcsCap},
    };
    MLineStyleFlags flags = MLineStyleFlags::None;
    for (const auto& [bit, flag] : bits) {
        if ((stored & bit) != 0) flags = flags | flag;
    }
    style->Flags = flags;
    style->FillColor = _mergedReaders->ReadCmColor();
    style->StartAngle = _objectReader->ReadBitDouble();
    style->EndAngle = _objectReader->ReadBitDouble();

    // A single byte, so there are at most 255 elements.
    const std::uint8_t count = _objectReader->ReadByte();
    for (std::uint8_t i = 0; i < count; ++i) {
        CadMLineStyleTemplate::ElementTemplate element;
        element.Element = std::make_shared<Objects::MLineStyle::Element>();
        element.Element->Offset = _objectReader->ReadBitDouble();
        element.Element->Color = _mergedReaders->ReadCmColor();
        // From R2018 on the line type is a handle, before that an index held as a short. Just one
        // of the two is filled, and the version tells which.
        if (R2018Plus) {
            element.LineTypeHandle = handleReference();
        } else {
            element.LinetypeIndex = _objectReader->ReadBitShort();
        }
        // Must come before the push_back, because moving the element empties its pointer. Both
        // lists are filled in the same order.
        style->AddElement(element.Element);
        cadTemplate->ElementTemplates.push_back(std::move(element));
    }
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
