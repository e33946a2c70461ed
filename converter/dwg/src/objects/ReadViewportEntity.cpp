/*
 * Reads a viewport entity, putting its geometry and view settings in the model object and its
 * handles on the template. The data fields come first and the handles after them. The two parts
 * are linked by the frozen layer count, which is read among the data but says how many handles to
 * take later. For R13 and R14 the data read here is just the centre, width and height, and the one
 * handle is that of the viewport header.
 */
#include <algorithm>

#include "draftel/Entities/Viewport.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadViewportTemplate.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

DwgObjectReader::TemplatePtr DwgObjectReader::readViewport() {
    auto viewport = std::make_shared<Entities::Viewport>();
    auto cadTemplate = NewTemplate<CadViewportTemplate>(viewport);
    readCommonEntityData(*cadTemplate);

    viewport->Center = _objectReader->Read3BitDouble();
    viewport->Width = _objectReader->ReadBitDouble();
    viewport->Height = _objectReader->ReadBitDouble();

    // Declared outside the version block because the handle part below needs it after the data
    // fields are done.
    std::int32_t frozenLayers = 0;
    if (R2000Plus) {
        viewport->ViewTarget = _objectReader->Read3BitDouble();
        viewport->ViewDirection = _objectReader->Read3BitDouble();
        viewport->TwistAngle = _objectReader->ReadBitDouble();
        viewport->ViewHeight = _objectReader->ReadBitDouble();
        viewport->LensLength = _objectReader->ReadBitDouble();
        viewport->FrontClipPlane = _objectReader->ReadBitDouble();
        viewport->BackClipPlane = _objectReader->ReadBitDouble();
        viewport->SnapAngle = _objectReader->ReadBitDouble();
        viewport->ViewCenter = _objectReader->Read2RawDouble();
        viewport->SnapBase = _objectReader->Read2RawDouble();
        viewport->SnapSpacing = _objectReader->Read2RawDouble();
        viewport->GridSpacing = _objectReader->Read2RawDouble();
        viewport->CircleZoomPercent = _objectReader->ReadBitShort();
        if (R2007Plus) viewport->MajorGridLineFrequency = _objectReader->ReadBitShort();
        frozenLayers = _objectReader->ReadBitLong();
        viewport->Status = static_cast<Entities::ViewportStatusFlags>(_objectReader->ReadBitLong());
        viewport->StyleSheetName = _textReader->ReadVariableText();
        viewport->RenderMode = static_cast<Tables::RenderMode>(_objectReader->ReadByte());
        viewport->DisplayUcsIcon = _objectReader->ReadBit();
        viewport->UcsPerViewport = _objectReader->ReadBit();
        viewport->UcsOrigin = _objectReader->Read3BitDouble();
        viewport->UcsXAxis = _objectReader->Read3BitDouble();
        viewport->UcsYAxis = _objectReader->Read3BitDouble();
        viewport->Elevation = _objectReader->ReadBitDouble();
        viewport->UcsOrthographicType = static_cast<Tables::OrthographicType>(_objectReader->ReadBitShort());
        if (R2004Plus) viewport->ShadePlotMode = static_cast<Objects::ShadePlotMode>(_objectReader->ReadBitShort());
        if (R2007Plus) {
            viewport->UseDefaultLighting = _objectReader->ReadBit();
            viewport->DefaultLightingType = static_cast<Entities::LightingType>(_objectReader->ReadByte());
            viewport->Brightness = _objectReader->ReadBitDouble();
            viewport->Contrast = _objectReader->ReadBitDouble();
            viewport->AmbientLightColor = _mergedReaders->ReadCmColor();
        }
    }

    // The header handle moves with the version: it is the first handle here in R13 and R14,
    // follows the boundary handle in AC1015, and is not read in later versions.
    if (R13_14Only) cadTemplate->ViewportHeaderHandle = handleReference();
    if (R2000Plus) {
        // A handle takes at least one byte, hence the 8 bits per item. A negative count is checked
        // as 0, and the loop below then takes no handles. With a count of 3, the fourth handle is
        // the boundary, so a wrong count would shift each handle after it.
        checkCount(std::max(frozenLayers, 0), 8, *_handlesReader, "frozen layers");
        for (std::int32_t i = 0; i < frozenLayers; ++i) cadTemplate->FrozenLayerHandles.Add(handleReference());
        cadTemplate->BoundaryHandle = handleReference();
        if (_version == ACadVersion::AC1015) cadTemplate->ViewportHeaderHandle = handleReference();
        cadTemplate->NamedUcsHandle = handleReference();
        cadTemplate->BaseUcsHandle = handleReference();
    }
    if (R2007Plus) {
        // These four handles are read but not noted on the template.
        for (int i = 0; i < 4; ++i) handleReference();
    }
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
