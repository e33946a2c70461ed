// Objects of mechanical and architectural applications: what is cheap to keep of them.
#include <cstdio>

#include "draftel/Objects/AecObjects.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadMechanicalAecTemplates.h"
#include "draftel/dwg/templates/CadProxyTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

namespace {

// Formats a handle for messages in upper-case hex without prefix or padding, so 0x1a2f gives
// "1A2F". Sixteen digits cover 64 bits, which with the terminator fits the 24 characters. The cast
// matches the %llX format whatever type std::uint64_t stands for on the platform.
std::string mechanicalAecHexHandle(std::uint64_t handle) {
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(handle));
    return text;
}

}  // namespace

// Reads the part shared by balloons, part lists and part references. It has to run before the
// caller reads its own fields, because the values are taken in stored order. The long after the
// common entity data is dropped, yet must be consumed for Position to be read from the right bits.
template <typename T>
void DwgObjectReader::readMechanicalEntity(CadMechanicalEntityTemplate<T>& cadTemplate) {
    readCommonEntityData(cadTemplate);
    _objectReader->ReadBitLong();
    cadTemplate.Object()->Position = _objectReader->Read3BitDouble();
    cadTemplate.StandardDINHandle = handleReference();
    cadTemplate.BOMStandardDINHandle = handleReference();
}

DwgObjectReader::TemplatePtr DwgObjectReader::readAcmBalloon() {
    auto cadTemplate = NewTemplate<CadAcmBalloonTemplate>(std::make_shared<Entities::Mechanical::AcmBalloon>());
    readMechanicalEntity(*cadTemplate);
    // Both points are dropped; reading them keeps the reader's position in step with the record.
    _objectReader->Read3BitDouble();
    _objectReader->Read3BitDouble();
    cadTemplate->BomRowHandle = handleReference();
    cadTemplate->BlockHandle = handleReference();
    handleReference();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readAcmPartList() {
    auto cadTemplate = NewTemplate<CadAcmPartListTemplate>(std::make_shared<Entities::Mechanical::AcmPartList>());
    readMechanicalEntity(*cadTemplate);
    cadTemplate->BomHandle = handleReference();
    // The row list has no count: a zero handle ends it and is not stored. Handles 2A, 2B, 0 give
    // two rows, and the two handles read after the loop are the ones that follow the zero.
    cadTemplate->ItemFilterCustomHandle = handleReference();
    // Every handle takes at least a byte of the record, so the list ends within it.
    for (std::uint64_t row = handleReference(); row != 0; row = handleReference()) {
        cadTemplate->RowHandles.push_back(row);
    }
    cadTemplate->UnknownHandle1 = handleReference();
    cadTemplate->UnknownHandle2 = handleReference();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readAcmPartRef() {
    auto cadTemplate = NewTemplate<CadAcmPartRefTemplate>(std::make_shared<Entities::Mechanical::AcmPartRef>());
    readMechanicalEntity(*cadTemplate);
    cadTemplate->LineResHandle = handleReference();
    cadTemplate->UnknownHandle1 = handleReference();
    cadTemplate->DataEntryPartHandle = handleReference();
    // The part reference names its layer again at the end; that one counts.
    cadTemplate->LayerHandle = handleReference();
    return cadTemplate;
}

// Keeps the version, the style and cleanup group handles, and the rest of the wall's own data as
// raw bytes.
DwgObjectReader::TemplatePtr DwgObjectReader::readAecWall() {
    auto cadTemplate = NewTemplate<CadWallTemplate>(std::make_shared<Entities::AecEntities::Wall>());
    readCommonEntityData(*cadTemplate);
    if (R2000Plus) cadTemplate->Object()->Version = _objectReader->ReadBitLong();
    handleReference();
    cadTemplate->StyleHandle = handleReference();
    cadTemplate->CleanupGroupHandle = handleReference();
    // What lies between the current position and the handle section becomes RawData. The byte
    // count rounds up so that a last partial byte is kept: 20 bits give (20 + 7) / 8 = 3 bytes.
    // With no bits left, RawData stays as it was.
    const std::int64_t bits = _handleSectionOffset - _objectReader->PositionInBits();
    if (bits > 0) cadTemplate->RawData = _objectReader->ReadBytes((bits + 7) / 8);
    return cadTemplate;
}

namespace {

// Takes the text reader separately because the description may not lie in the main data. Here the
// byte count rounds down, so 20 remaining bits give 2 bytes, and with less than a whole byte left
// RawData is not touched.
template <typename T>
void readAecDescribedObject(IDwgStreamReader& main, IDwgStreamReader& text, bool r2000Plus, std::int64_t endBits, T& object) {
    if (r2000Plus) object.Version = main.ReadBitLong();
    object.Description = text.ReadVariableText();
    const std::int64_t bytes = (endBits - main.PositionInBits()) / 8;
    if (bytes >= 1) object.RawData = main.ReadBytes(bytes);
}

}  // namespace

DwgObjectReader::TemplatePtr DwgObjectReader::readAecWallStyle() {
    auto style = std::make_shared<Objects::AecWallStyle>();
    auto cadTemplate = NewTemplate<CadNonGraphicalObjectTemplate>(style);
    readCommonNonEntityData(*cadTemplate);
    // The size counts bytes and the end position bits, hence the factor 8; widening first keeps
    // the product in 64 bits.
    readAecDescribedObject(*_objectReader, *_textReader, R2000Plus, _objectInitialPos + std::int64_t{_size} * 8, *style);
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readAecCleanupGroup() {
    auto group = std::make_shared<Objects::AecCleanupGroup>();
    auto cadTemplate = NewTemplate<CadNonGraphicalObjectTemplate>(group);
    // A std::exception thrown while reading is reported, and the group is still returned with
    // whatever was read by then. The group and its template are created before the try so that the
    // handler can name the handle and the return stays valid. The wall style has no such handler
    // and passes its errors on to the caller.
    try {
        readCommonNonEntityData(*cadTemplate);
        readAecDescribedObject(*_objectReader, *_textReader, R2000Plus, _objectInitialPos + std::int64_t{_size} * 8,
                               *group);
    } catch (const std::exception& error) {
        _builder.Notify("Error reading AEC_CLEANUP_GROUP [Handle: " + mechanicalAecHexHandle(group->Handle()) + "]: " +
                            error.what(),
                        NotificationType::Error, std::current_exception());
    }
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
