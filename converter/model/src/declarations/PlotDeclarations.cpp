// The constant declarations of page setups, layouts, annotation scales and visual styles.
#include "draftel/DxfDeclarations.h"
#include "draftel/Objects/Layout.h"
#include "draftel/Objects/Scale.h"
#include "draftel/Objects/VisualStyle.h"

namespace Draftel::Objects {

namespace {
using Vexmath::XY;
using Vexmath::XYZ;

using namespace DeclarationShorthands;

// Shared by the entries made with DRAFTEL_TEXT. An optional without text becomes a
// default-constructed DxfValue, while one that holds an empty string becomes a DxfValue made from
// that string, so the two cases take different paths.
DxfValue optionalText(const std::optional<std::string>& text) { return text ? DxfValue(*text) : DxfValue(); }

// For members whose own type is also the value type. The conversion ValueType(self.name) fixes the
// type the value is made from, so it stays as declared in the table even if the member's type is a
// different one that converts to it. Lists of several codes need parentheses around them, as with
// (DxfCodes<11, 21>), or the preprocessor takes the comma as the end of the argument.
#define DRAFTEL_VALUE(Type, name, codes, ValueType)                                   \
    {#name, codes, none, DRAFTEL_GETTER(Type, ValueType(self.name)), \
     DRAFTEL_SETTER(Type, ValueType, self.name = value)}
// Reads an enum as the integer type that underlies it and assigns it as the enum itself. The width
// of the value therefore follows the enum's definition: changing the underlying type from 16 to 32
// bits, say, changes the type of the value given out here without any edit to the tables.
#define DRAFTEL_ENUM(Type, name, codes, Enum)                                                             \
    {#name, codes, none, DRAFTEL_GETTER(Type, static_cast<std::underlying_type_t<Enum>>(self.name)), \
     DRAFTEL_SETTER(Type, Enum, self.name = value)}
// For optional strings. Reading goes through optionalText, so unset text is allowed; assigning
// takes a plain std::string, so the member always holds a value afterwards. There is no way back
// to unset text through the setter.
#define DRAFTEL_TEXT(Type, name, codes)                                                 \
    {#name, codes, none, DRAFTEL_GETTER(Type, optionalText(self.name)), \
     DRAFTEL_SETTER(Type, std::string, self.name = value)}
// Joins two string literals to form a dotted key: DRAFTEL_MARGIN(Left, 40) gives
// "UnprintableMargin.Left" under code 40 and reads self.UnprintableMargin.Left. The owning class
// is fixed to PlotSettings and the type to double, so the macro serves that one member only. The
// side must be spelled exactly as the field of the margin, since it makes up both the key and the
// member access.
#define DRAFTEL_MARGIN(side, code)                                                                      \
    {"UnprintableMargin." #side, DxfCodes<code>, none, DRAFTEL_GETTER(PlotSettings, self.UnprintableMargin.side), \
     DRAFTEL_SETTER(PlotSettings, double, self.UnprintableMargin.side = value)}
// A reference to a coordinate system, read and assigned with different pointer types. The getter
// widens the pointer to CadObject, the common type for references in these tables, while the
// setter asks for a Tables::UCS, so the member cannot receive another kind of object. The code is
// a single number here, not a DxfCodes list as in the other macros.
#define DRAFTEL_UCS(Type, name, code)                                                                         \
    {#name, DxfCodes<code>, handle, DRAFTEL_GETTER(Type, std::shared_ptr<CadObject>(self.name)), \
     DRAFTEL_SETTER(Type, std::shared_ptr<Tables::UCS>, self.name = value)}

// The margin is four values under four codes; it is declared side by side, left, bottom, right, top.
const PropertyInfo plotSettingsProperties[] = {
    DRAFTEL_VALUE(PlotSettings, PageName, DxfCodes<1>, std::string),
    DRAFTEL_TEXT(PlotSettings, SystemPrinterName, DxfCodes<2>),
    DRAFTEL_VALUE(PlotSettings, PaperSize, DxfCodes<4>, std::string),
    DRAFTEL_TEXT(PlotSettings, PlotViewName, DxfCodes<6>),
    DRAFTEL_TEXT(PlotSettings, StyleSheet, DxfCodes<7>),
    DRAFTEL_MARGIN(Left, 40),
    DRAFTEL_MARGIN(Bottom, 41),
    DRAFTEL_MARGIN(Right, 42),
    DRAFTEL_MARGIN(Top, 43),
    DRAFTEL_VALUE(PlotSettings, PaperWidth, DxfCodes<44>, double),
    DRAFTEL_VALUE(PlotSettings, PaperHeight, DxfCodes<45>, double),
    DRAFTEL_VALUE(PlotSettings, PlotOriginX, DxfCodes<46>, double),
    DRAFTEL_VALUE(PlotSettings, PlotOriginY, DxfCodes<47>, double),
    DRAFTEL_VALUE(PlotSettings, WindowLowerLeftX, DxfCodes<48>, double),
    DRAFTEL_VALUE(PlotSettings, WindowLowerLeftY, DxfCodes<49>, double),
    DRAFTEL_VALUE(PlotSettings, WindowUpperLeftX, DxfCodes<140>, double),
    DRAFTEL_VALUE(PlotSettings, WindowUpperLeftY, DxfCodes<141>, double),
    {"NumeratorScale", DxfCodes<142>, none, DRAFTEL_GETTER(PlotSettings, self.NumeratorScale()),
     DRAFTEL_SETTER(PlotSettings, double, self.SetNumeratorScale(value))},
    {"DenominatorScale", DxfCodes<143>, none, DRAFTEL_GETTER(PlotSettings, self.DenominatorScale()),
     DRAFTEL_SETTER(PlotSettings, double, self.SetDenominatorScale(value))},
    DRAFTEL_ENUM(PlotSettings, Flags, DxfCodes<70>, PlotFlags),
    DRAFTEL_ENUM(PlotSettings, PaperUnits, DxfCodes<72>, PlotPaperUnits),
    DRAFTEL_ENUM(PlotSettings, PaperRotation, DxfCodes<73>, PlotRotation),
    DRAFTEL_ENUM(PlotSettings, PlotType, DxfCodes<74>, Objects::PlotType),
    DRAFTEL_ENUM(PlotSettings, ScaledFit, DxfCodes<75>, ScaledType),
    DRAFTEL_ENUM(PlotSettings, ShadePlotMode, DxfCodes<76>, Objects::ShadePlotMode),
    DRAFTEL_ENUM(PlotSettings, ShadePlotResolutionMode, DxfCodes<77>, Objects::ShadePlotResolutionMode),
    {"ShadePlotDPI", DxfCodes<78>, none, DRAFTEL_GETTER(PlotSettings, self.ShadePlotDPI()),
     DRAFTEL_SETTER(PlotSettings, std::int16_t, self.SetShadePlotDPI(value))},
    DRAFTEL_VALUE(PlotSettings, StandardScale, DxfCodes<147>, double),
    DRAFTEL_VALUE(PlotSettings, PaperImageOriginX, DxfCodes<148>, double),
    DRAFTEL_VALUE(PlotSettings, PaperImageOriginY, DxfCodes<149>, double),
    {"ShadePlotIDHandle", DxfCodes<333>, DxfReferenceType::Ignored, DRAFTEL_GETTER(PlotSettings, self.ShadePlotIDHandle),
     DRAFTEL_SETTER(PlotSettings, std::uint64_t, self.ShadePlotIDHandle = value)},
};

// Some codes also occur in plotSettingsProperties, which Layout inherits: 1 is PageName there and
// Name here, 70 is Flags there and LayoutFlags here, 76 is ShadePlotMode there and
// UcsOrthographicType here. A code alone thus does not identify a property of a layout; it has to
// be taken together with the class that declares it, whose marker is AcDbPlotSettings or
// AcDbLayout. AssociatedBlock and Name are assigned through their setter methods, and turning them
// into direct assignments would bypass what those methods do. The limits are two-dimensional and
// take two codes, the extents take three.
const PropertyInfo layoutProperties[] = {
    {"AssociatedBlock", DxfCodes<330>, handle,
     DRAFTEL_GETTER(Layout, std::shared_ptr<CadObject>(self.AssociatedBlock())),
     DRAFTEL_SETTER(Layout, std::shared_ptr<Tables::BlockRecord>, self.SetAssociatedBlock(value))},
    DRAFTEL_UCS(Layout, BaseUCS, 346),
    DRAFTEL_VALUE(Layout, Elevation, DxfCodes<146>, double),
    DRAFTEL_VALUE(Layout, InsertionBasePoint, (DxfCodes<12, 22, 32>), XYZ),
    {"LastActiveViewport", DxfCodes<331>, handle,
     DRAFTEL_GETTER(Layout, std::shared_ptr<CadObject>(self.LastActiveViewport)),
     DRAFTEL_SETTER(Layout, std::shared_ptr<Entities::Viewport>, self.LastActiveViewport = value)},
    DRAFTEL_ENUM(Layout, LayoutFlags, DxfCodes<70>, Objects::LayoutFlags),
    DRAFTEL_VALUE(Layout, MaxExtents, (DxfCodes<15, 25, 35>), XYZ),
    DRAFTEL_VALUE(Layout, MaxLimits, (DxfCodes<11, 21>), XY),
    DRAFTEL_VALUE(Layout, MinExtents, (DxfCodes<14, 24, 34>), XYZ),
    DRAFTEL_VALUE(Layout, MinLimits, (DxfCodes<10, 20>), XY),
    {"Name", DxfCodes<1>, none, DRAFTEL_GETTER(Layout, self.Name()),
     DRAFTEL_SETTER(Layout, std::string, self.SetName(value))},
    DRAFTEL_VALUE(Layout, Origin, (DxfCodes<13, 23, 33>), XYZ),
    DRAFTEL_VALUE(Layout, TabOrder, DxfCodes<71>, std::int32_t),
    DRAFTEL_UCS(Layout, UCS, 345),
    DRAFTEL_ENUM(Layout, UcsOrthographicType, DxfCodes<76>, Tables::OrthographicType),
    DRAFTEL_VALUE(Layout, XAxis, (DxfCodes<16, 26, 36>), XYZ),
    DRAFTEL_VALUE(Layout, YAxis, (DxfCodes<17, 27, 37>), XYZ),
};

// PaperUnits is a plain double here, unlike the property of the same name in PlotSettings, which
// is an enum under code 72. Name goes through SetName, the other members are assigned directly.
const PropertyInfo scaleProperties[] = {
    {"Name", DxfCodes<300>, none, DRAFTEL_GETTER(Scale, self.Name()),
     DRAFTEL_SETTER(Scale, std::string, self.SetName(value))},
    DRAFTEL_VALUE(Scale, PaperUnits, DxfCodes<140>, double),
    DRAFTEL_VALUE(Scale, DrawingUnits, DxfCodes<141>, double),
    DRAFTEL_VALUE(Scale, IsUnitScale, DxfCodes<290>, bool),
};

// Each code occurs once in this table, and a new entry has to keep it so, since there is no
// derived marker to tell two uses apart. Color is the one property with two codes, 62 and 63, for
// a single value; they are not two coordinates as in the layout's points. Numbers close to each
// other do not imply a common type: 75 is a 32-bit integer, 74 an enum and 170 a 16-bit integer,
// so the type has to be taken from the entry and not from its neighbours.
const PropertyInfo visualStyleProperties[] = {
    DRAFTEL_TEXT(VisualStyle, Description, DxfCodes<2>),
    DRAFTEL_VALUE(VisualStyle, Type, DxfCodes<70>, std::int32_t),
    DRAFTEL_ENUM(VisualStyle, FaceLightingModel, DxfCodes<71>, FaceLightingModelType),
    DRAFTEL_ENUM(VisualStyle, FaceLightingQuality, DxfCodes<72>, FaceLightingQualityType),
    DRAFTEL_ENUM(VisualStyle, FaceColorMode, DxfCodes<73>, Objects::FaceColorMode),
    DRAFTEL_ENUM(VisualStyle, FaceModifiers, DxfCodes<90>, FaceModifierType),
    DRAFTEL_VALUE(VisualStyle, FaceOpacityLevel, DxfCodes<40>, double),
    DRAFTEL_VALUE(VisualStyle, FaceSpecularLevel, DxfCodes<41>, double),
    DRAFTEL_VALUE(VisualStyle, Color, (DxfCodes<62, 63>), Draftel::Color),
    DRAFTEL_VALUE(VisualStyle, FaceStyleMonoColor, DxfCodes<421>, Draftel::Color),
    DRAFTEL_ENUM(VisualStyle, EdgeStyleModel, DxfCodes<74>, Objects::EdgeStyleModel),
    DRAFTEL_VALUE(VisualStyle, EdgeStyle, DxfCodes<91>, std::int32_t),
    DRAFTEL_VALUE(VisualStyle, EdgeIntersectionColor, DxfCodes<64>, Draftel::Color),
    DRAFTEL_VALUE(VisualStyle, EdgeObscuredColor, DxfCodes<65>, Draftel::Color),
    DRAFTEL_VALUE(VisualStyle, EdgeObscuredLineType, DxfCodes<75>, std::int32_t),
    DRAFTEL_VALUE(VisualStyle, EdgeIntersectionLineType, DxfCodes<175>, std::int32_t),
    DRAFTEL_VALUE(VisualStyle, EdgeCreaseAngle, DxfCodes<42>, double),
    DRAFTEL_VALUE(VisualStyle, EdgeModifiers, DxfCodes<92>, std::int32_t),
    DRAFTEL_VALUE(VisualStyle, EdgeColor, DxfCodes<66>, std::int32_t),
    DRAFTEL_VALUE(VisualStyle, OpacityLevel, DxfCodes<43>, double),
    DRAFTEL_VALUE(VisualStyle, EdgeWidth, DxfCodes<76>, std::int32_t),
    DRAFTEL_VALUE(VisualStyle, EdgeOverhang, DxfCodes<77>, std::int32_t),
    DRAFTEL_VALUE(VisualStyle, EdgeJitter, DxfCodes<78>, std::int32_t),
    DRAFTEL_VALUE(VisualStyle, EdgeSilhouetteColor, DxfCodes<67>, Draftel::Color),
    DRAFTEL_VALUE(VisualStyle, EdgeSilhouetteWidth, DxfCodes<79>, std::int32_t),
    DRAFTEL_VALUE(VisualStyle, HaloGap, DxfCodes<170>, std::int16_t),
    DRAFTEL_VALUE(VisualStyle, EdgeIsolineCount, DxfCodes<171>, std::int16_t),
    DRAFTEL_VALUE(VisualStyle, EdgeApplyStyleFlag, DxfCodes<174>, std::int16_t),
    DRAFTEL_VALUE(VisualStyle, ShadowType, DxfCodes<173>, std::int16_t),
    DRAFTEL_VALUE(VisualStyle, DisplaySettings, DxfCodes<93>, std::int32_t),
    DRAFTEL_VALUE(VisualStyle, Brightness, DxfCodes<44>, double),
    DRAFTEL_TEXT(VisualStyle, RasterFile, DxfCodes<1>),
    DRAFTEL_VALUE(VisualStyle, PrecisionFlag, DxfCodes<290>, bool),
    DRAFTEL_VALUE(VisualStyle, InternalFlag, DxfCodes<291>, bool),
};

#undef DRAFTEL_VALUE
#undef DRAFTEL_ENUM
#undef DRAFTEL_TEXT
#undef DRAFTEL_MARGIN
#undef DRAFTEL_UCS
}  // namespace

// PlotSettings is both a class of its own, with a DXF name and kind, and the base of Layout. A
// change to its table therefore also reaches each layout.
const ClassInfo& PlotSettings::StaticTypeInfo() {
    // Asking for the base's info inside the initializer builds NonGraphicalObject, and through it
    // CadObject, before this one. The order in which the source files are initialized thus has no
    // bearing on the base pointer.
    static const ClassInfo info{"Draftel.Objects.PlotSettings", &NonGraphicalObject::StaticTypeInfo(),
                                "PLOTSETTINGS", "AcDbPlotSettings", ObjectKind::PlotSettings, false,
                                plotSettingsProperties};
    return info;
}

// The base link to PlotSettings is what gives a layout its paper size, margins and plot scale, as
// layoutProperties declares none of them. Linking straight to NonGraphicalObject would compile but
// cut those properties off from the chain.
const ClassInfo& Layout::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Layout", &PlotSettings::StaticTypeInfo(), "LAYOUT", "AcDbLayout",
                                ObjectKind::Layout, false, layoutProperties};
    return info;
}

// The static is local to the function, so its address is the same at each call and infos can be
// told apart by comparing pointers.
const ClassInfo& Scale::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Scale", &NonGraphicalObject::StaticTypeInfo(), "SCALE",
                                "AcDbScale", ObjectKind::Scale, false, scaleProperties};
    return info;
}

// The chain is VisualStyle, NonGraphicalObject, CadObject; handle and owner come from the last and
// are not repeated in the table above.
const ClassInfo& VisualStyle::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.VisualStyle", &NonGraphicalObject::StaticTypeInfo(),
                                "VISUALSTYLE", "AcDbVisualStyle", ObjectKind::VisualStyle, false,
                                visualStyleProperties};
    return info;
}

}  // namespace Draftel::Objects
