// Raster images, wipeouts, PDF underlays and their definition, reactor and settings objects.
#include "draftel/Entities/CadWipeoutBase.h"
#include "draftel/Entities/PdfUnderlay.h"
#include "draftel/Objects/ImageDefinition.h"
#include "draftel/Objects/RasterVariables.h"
#include "draftel/Objects/UnderlayDefinition.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadImageTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

namespace {

// Bits of one raw 2D point.
constexpr std::int64_t imageRawPointBits = 128;

// A picture adjustment above 100 keeps the object: the value is taken as 100, with a Warning.
template <typename Set>
void setImagePercent(CadDocumentBuilder& builder, const CadObject& object, const char* property, std::uint8_t value,
                     Set set) {
    // A value of 130 is reported and becomes 100, while 100 itself passes without a message. The
    // setter is therefore never handed more than 100, and as the value is an unsigned byte there
    // is no lower bound to check.
    if (value > 100) {
        builder.Notify(std::string(property) + " value " + std::to_string(value) + " of " + object.ObjectName() + " " +
                           std::to_string(object.Handle()) + " is above 100; it is kept as 100.",
                       NotificationType::Warning);
        value = 100;
    }
    set(value);
}

}  // namespace

// The caller creates the image, so one reader serves any entity type derived from CadWipeoutBase.
// Its fields are filled in place, while the links to the definition and the reactor stay handles
// in the template.
DwgObjectReader::TemplatePtr DwgObjectReader::readCadImage(std::shared_ptr<Entities::CadWipeoutBase> image) {
    auto cadTemplate = NewTemplate<CadWipeoutBaseTemplate>(image);
    readCommonEntityData(*cadTemplate);

    image->ClassVersion = _objectReader->ReadBitLong();
    image->InsertPoint = _objectReader->Read3BitDouble();
    image->UVector = _objectReader->Read3BitDouble();
    image->VVector = _objectReader->Read3BitDouble();
    image->Size = _objectReader->Read2RawDouble();
    image->Flags = static_cast<Entities::ImageDisplayFlags>(_objectReader->ReadBitShort());
    image->ClippingState = _objectReader->ReadBit();
    // The byte is read as the argument of the call, one in each of three separate statements. That
    // keeps the stored order of brightness, contrast and fade, which reads placed together in one
    // argument list would not guarantee.
    setImagePercent(_builder, *image, "Brightness", _objectReader->ReadByte(),
                    [&](std::uint8_t value) { image->SetBrightness(value); });
    setImagePercent(_builder, *image, "Contrast", _objectReader->ReadByte(),
                    [&](std::uint8_t value) { image->SetContrast(value); });
    setImagePercent(_builder, *image, "Fade", _objectReader->ReadByte(),
                    [&](std::uint8_t value) { image->SetFade(value); });
    // The bit exists from R2010 on. For older records the image keeps its initial clip mode, and
    // the clip type follows the fade byte directly.
    if (R2010Plus) image->ClipMode = _objectReader->ReadBit() ? Entities::ClipMode::Inside : Entities::ClipMode::Outside;

    const std::int16_t clipType = _objectReader->ReadBitShort();
    // Type 1 stores exactly two points and no count, type 2 a count and then its points. For any
    // other value nothing is read and the boundary stays empty.
    if (clipType == 1) {
        image->ClipBoundaryVertices.push_back(_objectReader->Read2RawDouble());
        image->ClipBoundaryVertices.push_back(_objectReader->Read2RawDouble());
    } else if (clipType == 2) {
        const std::int32_t count = _objectReader->ReadBitLong();
        // At 128 bits a point, 5 vertices need 640 bits. The check stands before the reserve so
        // that the size asked for has been held against the record first.
        checkCount(count, imageRawPointBits, *_objectReader, "clip boundary vertices");
        image->ClipBoundaryVertices.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) image->ClipBoundaryVertices.push_back(_objectReader->Read2RawDouble());
    }

    // The definition comes before the reactor in the handle stream. Swapping the two reads would
    // give each link the handle of the other.
    cadTemplate->ImgDefHandle = handleReference();
    cadTemplate->ImgReactorHandle = handleReference();
    return cadTemplate;
}

// All fields after the common data go through the merged readers, as a text stands between the
// numbers. The size before the name and the default size at the end are both raw points, so only
// the order of the reads tells them apart.
DwgObjectReader::TemplatePtr DwgObjectReader::readImageDefinition() {
    auto definition = std::make_shared<Objects::ImageDefinition>();
    auto cadTemplate = NewTemplate<CadTemplateT<Objects::ImageDefinition>>(definition);
    readCommonNonEntityData(*cadTemplate);
    definition->ClassVersion = _mergedReaders->ReadBitLong();
    definition->Size = _mergedReaders->Read2RawDouble();
    definition->FileName = _mergedReaders->ReadVariableText();
    definition->IsLoaded = _mergedReaders->ReadBit();
    definition->Units = static_cast<Objects::ResolutionUnit>(_mergedReaders->ReadByte());
    definition->DefaultSize = _mergedReaders->Read2RawDouble();
    return cadTemplate;
}

// The class version is the only value read after the common data.
DwgObjectReader::TemplatePtr DwgObjectReader::readImageDefinitionReactor() {
    auto reactor = std::make_shared<Objects::ImageDefinitionReactor>();
    auto cadTemplate = NewTemplate<CadTemplateT<Objects::ImageDefinitionReactor>>(reactor);
    readCommonNonEntityData(*cadTemplate);
    reactor->ClassVersion = _objectReader->ReadBitLong();
    return cadTemplate;
}

// Two texts in a row, file first and page second; nothing in the data tells them apart but their
// order. The page is handed over as text, not as a number.
DwgObjectReader::TemplatePtr DwgObjectReader::readPdfDefinition() {
    auto definition = std::make_shared<Objects::PdfUnderlayDefinition>();
    auto cadTemplate = NewTemplate<CadTemplateT<Objects::PdfUnderlayDefinition>>(definition);
    readCommonNonEntityData(*cadTemplate);
    definition->File = _textReader->ReadVariableText();
    definition->SetPage(_textReader->ReadVariableText());
    return cadTemplate;
}

// Differs from readCadImage in its layout: there is no class version, the flags take one byte
// instead of a bit-short, there is no brightness, and the clip boundary has no type in front of
// it.
DwgObjectReader::TemplatePtr DwgObjectReader::readPdfUnderlay() {
    auto underlay = std::make_shared<Entities::PdfUnderlay>();
    auto cadTemplate = NewTemplate<CadUnderlayTemplate<Objects::PdfUnderlayDefinition>>(underlay);
    readCommonEntityData(*cadTemplate);

    underlay->Normal = _objectReader->Read3BitDouble();
    underlay->InsertPoint = _objectReader->Read3BitDouble();
    underlay->Rotation = _objectReader->ReadBitDouble();
    // Scales are stored as x, y, z. Separate statements keep the reads in that order.
    underlay->SetXScale(_objectReader->ReadBitDouble());
    underlay->SetYScale(_objectReader->ReadBitDouble());
    underlay->SetZScale(_objectReader->ReadBitDouble());
    underlay->Flags = static_cast<Entities::UnderlayDisplayFlags>(_objectReader->ReadByte());
    // Contrast comes directly after the flags byte and fade after contrast; both are limited to
    // 100 in the same way as for images.
    setImagePercent(_builder, *underlay, "Contrast", _objectReader->ReadByte(),
                    [&](std::uint8_t value) { underlay->SetContrast(value); });
    setImagePercent(_builder, *underlay, "Fade", _objectReader->ReadByte(),
                    [&](std::uint8_t value) { underlay->SetFade(value); });
    // Taken from the handle stream, so it does not move the position from which the vertex count
    // is read next.
    cadTemplate->DefinitionHandle = handleReference();

    const std::int32_t count = _mergedReaders->ReadBitLong();
    // Each vertex is a raw point of 128 bits, so 4 vertices need 512. A count of 0 is a normal
    // case and leaves the boundary empty.
    checkCount(count, imageRawPointBits, *_objectReader, "clip boundary vertices");
    underlay->ClipBoundaryVertices.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) underlay->ClipBoundaryVertices.push_back(_mergedReaders->Read2RawDouble());
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readRasterVariables() {
    auto variables = std::make_shared<Objects::RasterVariables>();
    auto cadTemplate = NewTemplate<CadTemplateT<Objects::RasterVariables>>(variables);
    readCommonNonEntityData(*cadTemplate);
    variables->ClassVersion = _mergedReaders->ReadBitLong();
    // A yes or no stored as a bit-short, where any value but 0 means shown. Reading a single bit
    // instead would shift the quality and the units after it.
    variables->IsDisplayFrameShown = _mergedReaders->ReadBitShort() != 0;
    variables->DisplayQuality = static_cast<Objects::ImageDisplayQuality>(_mergedReaders->ReadBitShort());
    variables->Units = static_cast<Objects::ImageUnits>(_mergedReaders->ReadBitShort());
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readWipeoutVariables() {
    auto variables = std::make_shared<Objects::WipeoutVariables>();
    auto cadTemplate = NewTemplate<CadTemplateT<Objects::WipeoutVariables>>(variables);
    readCommonNonEntityData(*cadTemplate);
    // Also a bit-short used as a yes or no, and the only value read after the common data.
    variables->DisplayImageFrame = _mergedReaders->ReadBitShort() != 0;
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
