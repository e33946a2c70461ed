// The constant declarations of the viewport entity.
#include "draftel/DxfDeclarations.h"
#include "draftel/Entities/Viewport.h"

namespace Draftel::Entities {

namespace {
using Vexmath::XY;
using Vexmath::XYZ;

using namespace DeclarationShorthands;

// Unlike a general form, the owner type is fixed to Viewport, so rows name just the member. The
// member's spelling becomes the property name, and the same ValueType serves for reading and
// writing. UcsPerViewport, for example, is a bool in both directions under code 71. Lists of
// several codes need their parentheses, or their commas would be taken as argument separators.
#define DRAFTEL_VALUE(name, codes, reference, ValueType)                            \
    {#name, codes, reference, DRAFTEL_GETTER(Viewport, ValueType(self.name)),        \
     DRAFTEL_SETTER(Viewport, ValueType, self.name = value)}
// The integer type is given by hand for each row instead of being taken from the enum, so it can
// follow what the group code carries: std::uint8_t for RenderMode under 281, std::int16_t for
// ShadePlotMode under 170, std::int32_t for the Status flags under 90. A type too narrow for the
// enum's values would silently cut them off in the cast. The reference kind is fixed to none, so
// an enum that needs another kind must be written out in full.
#define DRAFTEL_ENUM(name, codes, Group, Enum)                                                   \
    {#name, codes, none, DRAFTEL_GETTER(Viewport, static_cast<Group>(self.name)),                 \
     DRAFTEL_SETTER(Viewport, Enum, self.name = value)}

// The frozen layers are a list the writer writes itself (331 per layer); the annotation scale is
// written through its extended record.
const PropertyInfo viewportProperties[] = {
    DRAFTEL_VALUE(Center, (DxfCodes<10, 20, 30>), none, XYZ),
    DRAFTEL_VALUE(Width, DxfCodes<40>, none, double),
    DRAFTEL_VALUE(Height, DxfCodes<41>, none, double),
    DRAFTEL_VALUE(ActiveStatus, DxfCodes<68>, none, std::int16_t),
    {"Id", DxfCodes<69>, none, DRAFTEL_GETTER(Viewport, self.Id()), nullptr},
    DRAFTEL_VALUE(ViewCenter, (DxfCodes<12, 22>), none, XY),
    DRAFTEL_VALUE(SnapBase, (DxfCodes<13, 23>), none, XY),
    DRAFTEL_VALUE(SnapSpacing, (DxfCodes<14, 24>), none, XY),
    DRAFTEL_VALUE(GridSpacing, (DxfCodes<15, 25>), none, XY),
    DRAFTEL_VALUE(ViewDirection, (DxfCodes<16, 26, 36>), none, XYZ),
    DRAFTEL_VALUE(ViewTarget, (DxfCodes<17, 27, 37>), none, XYZ),
    DRAFTEL_VALUE(LensLength, DxfCodes<42>, none, double),
    DRAFTEL_VALUE(FrontClipPlane, DxfCodes<43>, none, double),
    DRAFTEL_VALUE(BackClipPlane, DxfCodes<44>, none, double),
    DRAFTEL_VALUE(ViewHeight, DxfCodes<45>, none, double),
    DRAFTEL_VALUE(SnapAngle, DxfCodes<50>, angle, double),
    DRAFTEL_VALUE(TwistAngle, DxfCodes<51>, angle, double),
    DRAFTEL_VALUE(CircleZoomPercent, DxfCodes<72>, none, std::int16_t),
    DRAFTEL_ENUM(Status, DxfCodes<90>, std::int32_t, ViewportStatusFlags),
    {"Boundary", DxfCodes<340>, DxfReferenceType::Handle,
     DRAFTEL_GETTER(Viewport, std::shared_ptr<CadObject>(self.Boundary)),
     DRAFTEL_SETTER(Viewport, std::shared_ptr<Entity>, self.Boundary = value)},
    {"StyleSheetName", DxfCodes<1>, none,
     DRAFTEL_GETTER(Viewport, self.StyleSheetName ? DxfValue(*self.StyleSheetName) : DxfValue()),
     DRAFTEL_SETTER(Viewport, std::string, self.StyleSheetName = value)},
    DRAFTEL_ENUM(RenderMode, DxfCodes<281>, std::uint8_t, Tables::RenderMode),
    DRAFTEL_VALUE(UcsPerViewport, DxfCodes<71>, none, bool),
    DRAFTEL_VALUE(DisplayUcsIcon, DxfCodes<74>, none, bool),
    DRAFTEL_VALUE(UcsOrigin, (DxfCodes<110, 120, 130>), none, XYZ),
    DRAFTEL_VALUE(UcsXAxis, (DxfCodes<111, 121, 131>), none, XYZ),
    DRAFTEL_VALUE(UcsYAxis, (DxfCodes<112, 122, 132>), none, XYZ),
    DRAFTEL_ENUM(UcsOrthographicType, DxfCodes<79>, std::int16_t, Tables::OrthographicType),
    DRAFTEL_VALUE(Elevation, DxfCodes<146>, none, double),
    DRAFTEL_ENUM(ShadePlotMode, DxfCodes<170>, std::int16_t, Objects::ShadePlotMode),
    DRAFTEL_VALUE(MajorGridLineFrequency, DxfCodes<61>, none, std::int16_t),
    {"VisualStyle", DxfCodes<348>, DxfReferenceType::Handle,
     DRAFTEL_GETTER(Viewport, std::shared_ptr<CadObject>(self.VisualStyle)),
     DRAFTEL_SETTER(Viewport, std::shared_ptr<Objects::VisualStyle>, self.VisualStyle = value)},
    DRAFTEL_VALUE(UseDefaultLighting, DxfCodes<292>, none, bool),
    DRAFTEL_ENUM(DefaultLightingType, DxfCodes<282>, std::uint8_t, LightingType),
    DRAFTEL_VALUE(Brightness, DxfCodes<141>, none, double),
    DRAFTEL_VALUE(Contrast, DxfCodes<142>, none, double),
    DRAFTEL_VALUE(AmbientLightColor, (DxfCodes<63, 421, 431>), none, Draftel::Color),
};

#undef DRAFTEL_VALUE
#undef DRAFTEL_ENUM
}  // namespace

// Some rows of the table attached here are written by hand because they do not fit the macros. Id
// has a null setter, so code that applies values must check for one before calling it. Boundary
// and VisualStyle are handle references whose getters widen to CadObject while their setters
// expect the specific type. StyleSheetName reads as an empty DxfValue when it is unset.
const ClassInfo& Viewport::StaticTypeInfo() {
    // The static is filled once, with Entity's record as parent; later calls return the same
    // object.
    static const ClassInfo info{"Draftel.Entities.Viewport", &Entity::StaticTypeInfo(), "VIEWPORT", "AcDbViewport",
                                ObjectKind::Viewport, false, viewportProperties};
    return info;
}

}  // namespace Draftel::Entities
