/*
 * Reads a multileader style in a single pass, in stored order. Plain values come from the main
 * reader, texts from the text reader and colours from the merged readers, while the style's line
 * type, arrowhead, text style and content block are left as handles in the template. Version
 * checks at the start and end take in fields that older records lack. Moving or dropping a read
 * shifts the fields behind it in the same stream.
 */
#include "draftel/Objects/MultiLeaderStyle.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadMLeaderStyleTemplate.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

DwgObjectReader::TemplatePtr DwgObjectReader::readMultiLeaderStyle() {
    // The style's name is the key its dictionary files it under.
    auto style = std::make_shared<Objects::MultiLeaderStyle>(std::string());
    auto cadTemplate = NewTemplate<CadMLeaderStyleTemplate>(style);
    readCommonNonEntityData(*cadTemplate);
    // A short name for the main reader; the text and handle reads in between go through their own
    // calls.
    IDwgStreamReader& r = *_objectReader;

    // Consumed but not kept. Older records begin directly with the content type, so an
    // unconditional read would take that value instead.
    if (R2010Plus) r.ReadBitShort();  // version
    style->ContentType = static_cast<Entities::LeaderContentType>(r.ReadBitShort());
    style->MultiLeaderDrawOrder = static_cast<Entities::MultiLeaderDrawOrderType>(r.ReadBitShort());
    style->LeaderDrawOrder = static_cast<Entities::LeaderDrawOrderType>(r.ReadBitShort());
    style->MaxLeaderSegmentsPoints = r.ReadBitLong();
    style->FirstSegmentAngleConstraint = r.ReadBitDouble();
    style->SecondSegmentAngleConstraint = r.ReadBitDouble();
    style->PathType = static_cast<Entities::MultiLeaderPathType>(r.ReadBitShort());
    style->LineColor = _mergedReaders->ReadCmColor();
    cadTemplate->LeaderLineTypeHandle = handleReference();
    // Stored as a long, unlike the other enumerations here, which are shorts.
    style->LeaderLineWeight = static_cast<LineWeightType>(r.ReadBitLong());
    style->EnableLanding = r.ReadBit();
    style->LandingGap = r.ReadBitDouble();
    style->EnableDogleg = r.ReadBit();
    style->LandingDistance = r.ReadBitDouble();
    style->Description = _textReader->ReadVariableText();
    cadTemplate->ArrowheadHandle = handleReference();
    style->ArrowheadSize = r.ReadBitDouble();
    style->DefaultTextContents = _textReader->ReadVariableText();
    cadTemplate->MTextStyleHandle = handleReference();
    style->TextLeftAttachment = static_cast<Entities::TextAttachmentType>(r.ReadBitShort());
    style->TextRightAttachment = static_cast<Entities::TextAttachmentType>(r.ReadBitShort());
    style->TextAngle = static_cast<Entities::TextAngleType>(r.ReadBitShort());
    style->TextAlignment = static_cast<Entities::TextAlignmentType>(r.ReadBitShort());
    style->TextColor = _mergedReaders->ReadCmColor();
    style->TextHeight = r.ReadBitDouble();
    style->TextFrame = r.ReadBit();
    style->TextAlignAlwaysLeft = r.ReadBit();
    style->AlignSpace = r.ReadBitDouble();
    // Block content settings start here. Scale and rotation are each followed by the flag that
    // enables them, so the values are read and kept even when the flag turns out false.
    cadTemplate->BlockContentHandle = handleReference();
    style->BlockContentColor = _mergedReaders->ReadCmColor();
    style->BlockContentScale = r.Read3BitDouble();
    style->EnableBlockContentScale = r.ReadBit();
    style->BlockContentRotation = r.ReadBitDouble();
    style->EnableBlockContentRotation = r.ReadBit();
    style->BlockContentConnection = static_cast<Entities::BlockContentConnectionType>(r.ReadBitShort());
    style->ScaleFactor = r.ReadBitDouble();
    style->OverwritePropertyValue = r.ReadBit();
    style->IsAnnotative = r.ReadBit();
    style->BreakGapSize = r.ReadBitDouble();
    // Older records have no such fields, and the style keeps its defaults. The bottom attachment
    // is stored before the top one.
    if (R2010Plus) {
        style->TextAttachmentDirection = static_cast<Entities::TextAttachmentDirectionType>(r.ReadBitShort());
        style->TextBottomAttachment = static_cast<Entities::TextAttachmentType>(r.ReadBitShort());
        style->TextTopAttachment = static_cast<Entities::TextAttachmentType>(r.ReadBitShort());
    }
    if (R2013Plus) style->UnknownFlag298 = r.ReadBit();
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
