/*
 * Reads views, viewport configurations, coordinate systems and viewport entity headers from their
 * table records. Each method creates the record and its template, then reads the common data, the
 * name and the xref bit, in that order, before the fields of its own kind. Handles are read last;
 * those the template has a use for are stored, and the others are read just to keep the following
 * ones in place. Version flags add fields in the middle of a record as well as at its end, so the
 * blocks cannot be merged or reordered.
 */
#include <cmath>

#include "draftel/Tables/UCS.h"
#include "draftel/Tables/VPort.h"
#include "draftel/Tables/View.h"
#include "draftel/Tables/ViewportEntityHeader.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadViewTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;
using Tables::ViewModeType;

namespace {

// The four stored mode bits, in their order.
ViewModeType readViewModeBits(IDwgStreamReader& reader, ViewModeType mode) {
    // Takes exactly four bits and only adds modes, so whatever the caller passes in stays set:
    // readView starts from the view's own mode, readVPort from Off. Stored bits 1, 0, 0, 1 add
    // PerspectiveView and FrontClippingZ.
    for (const ViewModeType bit : {ViewModeType::PerspectiveView, ViewModeType::FrontClipping,
                                   ViewModeType::BackClipping, ViewModeType::FrontClippingZ}) {
        if (reader.ReadBit()) mode = mode | bit;
    }
    return mode;
}

}  // namespace

DwgObjectReader::TemplatePtr DwgObjectReader::readView() {
    auto view = std::make_shared<Tables::View>();
    auto cadTemplate = NewTemplate<CadViewTemplate>(view);
    readCommonNonEntityData(*cadTemplate);
    readNameOrKeepDefault(*view);
    readXrefDependantBit(*view);
    IDwgStreamReader& r = *_objectReader;
    view->Height = r.ReadBitDouble();
    view->Width = r.ReadBitDouble();
    view->Center = r.Read2RawDouble();
    view->Target = r.Read3BitDouble();
    view->Direction = r.Read3BitDouble();
    view->Angle = r.ReadBitDouble();
    view->LensLength = r.ReadBitDouble();
    view->FrontClipping = r.ReadBitDouble();
    view->BackClipping = r.ReadBitDouble();
    view->ViewMode = readViewModeBits(r, view->ViewMode);
    if (R2000Plus) view->RenderMode = static_cast<Tables::RenderMode>(r.ReadByte());
    if (R2007Plus) {
        // Same sequence as the lighting, brightness, contrast and ambient colour in readVPort, but
        // the values are dropped here. They still have to be consumed so that the paper-space bit
        // is the next one read.
        _mergedReaders->ReadBit();
        _mergedReaders->ReadByte();
        _mergedReaders->ReadBitDouble();
        _mergedReaders->ReadBitDouble();
        _mergedReaders->ReadCmColor();
    }
    // A paper-space view: flag bit 1.
    if (r.ReadBit()) view->SetFlags(static_cast<Tables::StandardFlags>(static_cast<std::int16_t>(view->Flags()) | 1));
    if (R2000Plus) {
        // This bit decides twice: whether the UCS fields follow here, and whether the two UCS
        // handles are read further down. The second test repeats the version check because the bit
        // is not read before R2000.
        view->IsUcsAssociated = r.ReadBit();
        if (view->IsUcsAssociated) {
            view->UcsOrigin = r.Read3BitDouble();
            view->UcsXAxis = r.Read3BitDouble();
            view->UcsYAxis = r.Read3BitDouble();
            view->UcsElevation = r.ReadBitDouble();
            view->UcsOrthographicType = static_cast<Tables::OrthographicType>(r.ReadBitShort());
        }
    }
    if (R2007Plus) view->IsPlottable = r.ReadBit();

    // One handle, and three more from R2007, come ahead of the UCS handles and are not kept.
    // Skipping one would put the wrong object in UcsHandle.
    handleReference();
    if (R2007Plus) {
        handleReference();
        handleReference();
        handleReference();
    }
    if (R2000Plus && view->IsUcsAssociated) {
        cadTemplate->UcsHandle = handleReference();
        cadTemplate->NamedUcsHandle = handleReference();
    }
    if (R2007Plus) handleReference();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readVPort() {
    auto vport = std::make_shared<Tables::VPort>();
    auto cadTemplate = NewTemplate<CadVPortTemplate>(vport);
    readCommonNonEntityData(*cadTemplate);
    readNameOrKeepDefault(*vport);
    readXrefDependantBit(*vport);
    IDwgStreamReader& r = *_objectReader;
    vport->ViewHeight = r.ReadBitDouble();
    // Stored as the view's width; a height of 0 gives no ratio, and the record keeps its default.
    const double aspectRatio = r.ReadBitDouble() / vport->ViewHeight;
    // The height must already be read for the division. A width of 20 over a height of 10 gives 2;
    // over 0 it gives infinity, and 0 over 0 gives NaN, both of which this test turns away.
    if (std::isfinite(aspectRatio)) vport->AspectRatio = aspectRatio;
    vport->Center = r.Read2RawDouble();
    vport->Target = r.Read3BitDouble();
    vport->Direction = r.Read3BitDouble();
    vport->TwistAngle = r.ReadBitDouble();
    vport->LensLength = r.ReadBitDouble();
    vport->FrontClippingPlane = r.ReadBitDouble();
    vport->BackClippingPlane = r.ReadBitDouble();
    // The mode bits replace the model's default mode.
    ViewModeType mode = readViewModeBits(r, ViewModeType::Off);
    if (R2000Plus) vport->RenderMode = static_cast<Tables::RenderMode>(r.ReadByte());
    if (R2007Plus) {
        vport->UseDefaultLighting = r.ReadBit();
        vport->DefaultLighting = static_cast<Tables::DefaultLightingType>(r.ReadByte());
        vport->Brightness = r.ReadBitDouble();
        vport->Contrast = r.ReadBitDouble();
        vport->AmbientColor = _mergedReaders->ReadCmColor();
    }
    vport->BottomLeft = r.Read2RawDouble();
    vport->TopRight = r.Read2RawDouble();
    // The follow bit is stored apart from the other four, after the two corners, so the mode is
    // gathered in a local and assigned only once it is complete.
    if (r.ReadBit()) mode = mode | ViewModeType::Follow;
    vport->ViewMode = mode;
    vport->CircleZoomPercent = r.ReadBitShort();
    r.ReadBit();  // fast zoom
    // Two bits are read whatever their values, and the second wins: 1, 0 gives OnLower, 0, 1 and
    // 1, 1 give OnOrigin, and 0, 0 leaves the default.
    if (r.ReadBit()) vport->UcsIconDisplay = Tables::UscIconType::OnLower;
    if (r.ReadBit()) vport->UcsIconDisplay = Tables::UscIconType::OnOrigin;
    vport->ShowGrid = r.ReadBit();
    vport->GridSpacing = r.Read2RawDouble();
    vport->SnapOn = r.ReadBit();
    vport->IsometricSnap = r.ReadBit();
    vport->SnapIsoPair = r.ReadBitShort();
    vport->SnapRotation = r.ReadBitDouble();
    vport->SnapBasePoint = r.Read2RawDouble();
    vport->SnapSpacing = r.Read2RawDouble();
    if (R2000Plus) {
        // Two bits are passed over unkept to reach the UCS origin.
        r.ReadBit();
        r.ReadBit();
        vport->Origin = r.Read3BitDouble();
        vport->XAxis = r.Read3BitDouble();
        vport->YAxis = r.Read3BitDouble();
        vport->Elevation = r.ReadBitDouble();
        vport->OrthographicType = static_cast<Tables::OrthographicType>(r.ReadBitShort());
    }
    if (R2007Plus) {
        vport->GridFlags = static_cast<Tables::GridFlags>(r.ReadBitShort());
        vport->MinorGridLinesPerMajorGridLine = r.ReadBitShort();
    }

    // The order depends on the version: from R2007 the background, style and sun handles sit
    // between this one and the two UCS handles, while an R2000 record goes straight on to the UCS
    // handles.
    cadTemplate->VportControlHandle = handleReference();
    if (R2007Plus) {
        cadTemplate->BackgroundHandle = handleReference();
        cadTemplate->StyleHandle = handleReference();
        cadTemplate->SunHandle = handleReference();
    }
    if (R2000Plus) {
        cadTemplate->NamedUcsHandle = handleReference();
        cadTemplate->BaseUcsHandle = handleReference();
    }
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readUcs() {
    auto ucs = std::make_shared<Tables::UCS>();
    auto cadTemplate = NewTemplate<CadTemplateT<Tables::UCS>>(ucs);
    readCommonNonEntityData(*cadTemplate);
    readNameOrKeepDefault(*ucs);
    readXrefDependantBit(*ucs);
    ucs->Origin = _objectReader->Read3BitDouble();
    ucs->XAxis = _objectReader->Read3BitDouble();
    ucs->YAxis = _objectReader->Read3BitDouble();
    if (R2000Plus) {
        ucs->Elevation = _objectReader->ReadBitDouble();
        // Two values of the same type stand side by side, the view type first; swapping the lines
        // would compile and silently exchange them.
        ucs->OrthographicViewType = static_cast<Tables::OrthographicType>(_objectReader->ReadBitShort());
        ucs->OrthographicType = static_cast<Tables::OrthographicType>(_objectReader->ReadBitShort());
    }
    // One handle, or three from R2000, is read without being stored; this record uses the plain
    // template and sets no handles on it.
    handleReference();
    if (R2000Plus) {
        handleReference();
        handleReference();
    }
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readViewportEntityHeader() {
    auto header = std::make_shared<Tables::ViewportEntityHeader>();
    auto cadTemplate = NewTemplate<CadViewportEntityHeaderTemplate>(header);
    readCommonNonEntityData(*cadTemplate);
    readNameOrKeepDefault(*header);
    readXrefDependantBit(*header);
    // A bit and two handles are passed over; the third handle is the block.
    _objectReader->ReadBit();
    handleReference();
    handleReference();
    cadTemplate->BlockHandle = handleReference();
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
