// The constant declarations of the symbol table records and tables.
#include "draftel/DxfDeclarations.h"
#include "draftel/Objects/Layout.h"
#include "draftel/Tables/Collections/AppIdsTable.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/Tables/Collections/UCSTable.h"
#include "draftel/Tables/Collections/VPortsTable.h"
#include "draftel/Tables/Collections/ViewsTable.h"
#include "draftel/Tables/ViewportEntityHeader.h"

namespace Draftel::Tables {

namespace {
using Vexmath::XY;
using Vexmath::XYZ;

// Maps an unset optional to a default-constructed DxfValue and a set one to its text. An optional
// holding "" still counts as set, since the test is on presence and not on length.
DxfValue optionalText(const std::optional<std::string>& text) { return text ? DxfValue(*text) : DxfValue(); }

// For members that need no reference handling. The setter assigns straight to the member, so
// properties that must pass through an accessor, such as a layer's Color, are written out as full
// rows instead.
#define DRAFTEL_PLAIN(Type, name, codes, ValueType)                                               \
    {#name, codes, DxfReferenceType::None, DRAFTEL_GETTER(Type, ValueType(self.name)),             \
     DRAFTEL_SETTER(Type, ValueType, self.name = value)}
// The integer type is named in each row instead of being taken from the enum. LineWeight is handed
// out as 16 bits and ViewMode as 32, so a new row must choose a width that holds the values of its
// enum.
#define DRAFTEL_ENUM(Type, name, codes, Enum, Underlying)                                            \
    {#name, codes, DxfReferenceType::None, DRAFTEL_GETTER(Type, static_cast<Underlying>(self.name)), \
     DRAFTEL_SETTER(Type, Enum, self.name = value)}
// Passes the double through unchanged in both directions. Only the IsAngle kind sets such a row
// apart from a plain double, so the choice of macro matters even though the value type is the
// same.
#define DRAFTEL_ANGLE(Type, name, codes)                                                          \
    {#name, codes, DxfReferenceType::IsAngle, DRAFTEL_GETTER(Type, self.name),                    \
     DRAFTEL_SETTER(Type, double, self.name = value)}

// Holds the rows common to table records. The arrays below leave codes 2 and 70 unused, and their
// classes link to this declaration through the base pointer. Both properties are written through
// accessors.
const PropertyInfo tableEntryProperties[] = {
    {"Name", DxfCodes<2>, DxfReferenceType::None, DRAFTEL_GETTER(TableEntry, self.Name()),
     DRAFTEL_SETTER(TableEntry, std::string, self.SetName(value))},
    {"Flags", DxfCodes<70>, DxfReferenceType::None, DRAFTEL_GETTER(TableEntry, static_cast<std::int16_t>(self.Flags())),
     DRAFTEL_SETTER(TableEntry, StandardFlags, self.SetFlags(value))},
};

// Color lists two codes, 62 and 420, that lead to one getter and one setter, so both stand for the
// same value. Handle rows do not all carry the same type: PlotStyleName hands out and takes a raw
// 64-bit number, while the Handle rows of VPort and BlockRecord carry object pointers. LineType is
// referenced by name instead.
const PropertyInfo layerProperties[] = {
    {"Color", DxfCodes<62, 420>, DxfReferenceType::None, DRAFTEL_GETTER(Layer, self.Color()),
     DRAFTEL_SETTER(Layer, Draftel::Color, self.SetColor(value))},
    {"LineType", DxfCodes<6>, DxfReferenceType::Name, DRAFTEL_GETTER(Layer, std::shared_ptr<CadObject>(self.LineType())),
     DRAFTEL_SETTER(Layer, std::shared_ptr<Tables::LineType>, self.SetLineType(value))},
    DRAFTEL_ENUM(Layer, LineWeight, DxfCodes<370>, LineWeightType, std::int16_t),
    {"PlotFlag", DxfCodes<290>, DxfReferenceType::None, DRAFTEL_GETTER(Layer, self.PlotFlag()),
     DRAFTEL_SETTER(Layer, bool, self.SetPlotFlag(value))},
    {"PlotStyleName", DxfCodes<390>, DxfReferenceType::Handle, DRAFTEL_GETTER(Layer, self.PlotStyleName),
     DRAFTEL_SETTER(Layer, std::uint64_t, self.PlotStyleName = value)},
};

// Segments and PatternLength are read through methods and have null setters. The Segments row
// gives the number of segments and not their contents: a line type with four segments yields 4.
const PropertyInfo lineTypeProperties[] = {
    {"Description", DxfCodes<3>, DxfReferenceType::None, DRAFTEL_GETTER(LineType, optionalText(self.Description)),
     DRAFTEL_SETTER(LineType, std::string, self.Description = value)},
    {"Alignment", DxfCodes<72>, DxfReferenceType::None, DRAFTEL_GETTER(LineType, self.Alignment),
     DRAFTEL_SETTER(LineType, char16_t, self.Alignment = value)},
    {"Segments", DxfCodes<73>, DxfReferenceType::Count,
     DRAFTEL_GETTER(LineType, static_cast<std::int32_t>(self.Segments().size())), nullptr},
    {"PatternLength", DxfCodes<40>, DxfReferenceType::None, DRAFTEL_GETTER(LineType, self.PatternLength()), nullptr},
};

// The two font file rows treat absence differently. Filename is always handed out as a string,
// possibly an empty one, while BigFontFilename goes through optionalText and can yield a
// default-constructed value. TrueType has the Optional kind, yet its getter always produces a
// 32-bit integer, so that kind does not mean the member is a std::optional.
const PropertyInfo textStyleProperties[] = {
    DRAFTEL_PLAIN(TextStyle, Filename, DxfCodes<3>, std::string),
    {"BigFontFilename", DxfCodes<4>, DxfReferenceType::None,
     DRAFTEL_GETTER(TextStyle, optionalText(self.BigFontFilename)),
     DRAFTEL_SETTER(TextStyle, std::string, self.BigFontFilename = value)},
    DRAFTEL_PLAIN(TextStyle, Height, DxfCodes<40>, double),
    DRAFTEL_PLAIN(TextStyle, Width, DxfCodes<41>, double),
    DRAFTEL_PLAIN(TextStyle, LastHeight, DxfCodes<42>, double),
    DRAFTEL_ANGLE(TextStyle, ObliqueAngle, DxfCodes<50>),
    DRAFTEL_ENUM(TextStyle, MirrorFlag, DxfCodes<71>, TextMirrorFlag, std::int16_t),
    {"TrueType", DxfCodes<1071>, DxfReferenceType::Optional,
     DRAFTEL_GETTER(TextStyle, static_cast<std::int32_t>(self.TrueType)),
     DRAFTEL_SETTER(TextStyle, FontFlags, self.TrueType = value)},
};

// Codes 71 and 79 use the same enum but fill two separate members, so setting one leaves the other
// alone. Each vector lists its codes in X, Y, Z order: XAxis takes 11, 21 and 31.
const PropertyInfo ucsProperties[] = {
    DRAFTEL_PLAIN(UCS, Origin, (DxfCodes<10, 20, 30>), XYZ),
    DRAFTEL_PLAIN(UCS, XAxis, (DxfCodes<11, 21, 31>), XYZ),
    DRAFTEL_PLAIN(UCS, YAxis, (DxfCodes<12, 22, 32>), XYZ),
    DRAFTEL_ENUM(UCS, OrthographicType, DxfCodes<71>, Tables::OrthographicType, std::int32_t),
    DRAFTEL_ENUM(UCS, OrthographicViewType, DxfCodes<79>, Tables::OrthographicType, std::int32_t),
    DRAFTEL_PLAIN(UCS, Elevation, DxfCodes<146>, double),
};

// The number of codes matches the number of components: Center is an XY with codes 10 and 20,
// while Target is an XYZ with 12, 22 and 32. Changing a member between the two types means
// changing its code list as well.
const PropertyInfo viewProperties[] = {
    DRAFTEL_PLAIN(View, Height, DxfCodes<40>, double),
    DRAFTEL_PLAIN(View, Width, DxfCodes<41>, double),
    DRAFTEL_PLAIN(View, LensLength, DxfCodes<42>, double),
    DRAFTEL_PLAIN(View, FrontClipping, DxfCodes<43>, double),
    DRAFTEL_PLAIN(View, BackClipping, DxfCodes<44>, double),
    DRAFTEL_ANGLE(View, Angle, DxfCodes<50>),
    DRAFTEL_ENUM(View, ViewMode, DxfCodes<71>, ViewModeType, std::int32_t),
    DRAFTEL_PLAIN(View, IsUcsAssociated, DxfCodes<72>, bool),
    DRAFTEL_PLAIN(View, IsPlottable, DxfCodes<73>, bool),
    DRAFTEL_ENUM(View, RenderMode, DxfCodes<281>, Tables::RenderMode, std::int32_t),
    DRAFTEL_PLAIN(View, Center, (DxfCodes<10, 20>), XY),
    DRAFTEL_PLAIN(View, Direction, (DxfCodes<11, 21, 31>), XYZ),
    DRAFTEL_PLAIN(View, Target, (DxfCodes<12, 22, 32>), XYZ),
    DRAFTEL_PLAIN(View, UcsOrigin, (DxfCodes<110, 120, 130>), XYZ),
    DRAFTEL_PLAIN(View, UcsXAxis, (DxfCodes<111, 121, 131>), XYZ),
    DRAFTEL_PLAIN(View, UcsYAxis, (DxfCodes<112, 122, 132>), XYZ),
    DRAFTEL_PLAIN(View, UcsElevation, DxfCodes<146>, double),
    DRAFTEL_ENUM(View, UcsOrthographicType, DxfCodes<79>, OrthographicType, std::int32_t),
};

// Codes have a meaning only within one class. Here 10 and 20 are BottomLeft and 41 is AspectRatio,
// while in the View rows they are Center and Width, so rows cannot be copied between the two
// arrays unchecked. NamedUcs and BaseUcs are assigned directly as members, without an accessor.
// AmbientColor gathers three codes into one Color value.
const PropertyInfo vportProperties[] = {
    DRAFTEL_PLAIN(VPort, BottomLeft, (DxfCodes<10, 20>), XY),
    DRAFTEL_PLAIN(VPort, TopRight, (DxfCodes<11, 21>), XY),
    DRAFTEL_PLAIN(VPort, Center, (DxfCodes<12, 22>), XY),
    DRAFTEL_PLAIN(VPort, SnapBasePoint, (DxfCodes<13, 23>), XY),
    DRAFTEL_PLAIN(VPort, SnapSpacing, (DxfCodes<14, 24>), XY),
    DRAFTEL_PLAIN(VPort, GridSpacing, (DxfCodes<15, 25>), XY),
    DRAFTEL_PLAIN(VPort, Direction, (DxfCodes<16, 26, 36>), XYZ),
    DRAFTEL_PLAIN(VPort, Target, (DxfCodes<17, 27, 37>), XYZ),
    DRAFTEL_PLAIN(VPort, ViewHeight, DxfCodes<40>, double),
    DRAFTEL_PLAIN(VPort, AspectRatio, DxfCodes<41>, double),
    DRAFTEL_PLAIN(VPort, LensLength, DxfCodes<42>, double),
    DRAFTEL_PLAIN(VPort, FrontClippingPlane, DxfCodes<43>, double),
    DRAFTEL_PLAIN(VPort, BackClippingPlane, DxfCodes<44>, double),
    DRAFTEL_ANGLE(VPort, SnapRotation, DxfCodes<50>),
    DRAFTEL_ANGLE(VPort, TwistAngle, DxfCodes<51>),
    DRAFTEL_ENUM(VPort, ViewMode, DxfCodes<71>, ViewModeType, std::int32_t),
    DRAFTEL_PLAIN(VPort, CircleZoomPercent, DxfCodes<72>, std::int16_t),
    DRAFTEL_ENUM(VPort, UcsIconDisplay, DxfCodes<74>, UscIconType, std::int16_t),
    DRAFTEL_PLAIN(VPort, SnapOn, DxfCodes<75>, bool),
    DRAFTEL_PLAIN(VPort, ShowGrid, DxfCodes<76>, bool),
    DRAFTEL_PLAIN(VPort, IsometricSnap, DxfCodes<77>, bool),
    DRAFTEL_PLAIN(VPort, SnapIsoPair, DxfCodes<78>, std::int16_t),
    DRAFTEL_ENUM(VPort, RenderMode, DxfCodes<281>, Tables::RenderMode, std::int32_t),
    DRAFTEL_PLAIN(VPort, Origin, (DxfCodes<110, 120, 130>), XYZ),
    DRAFTEL_PLAIN(VPort, XAxis, (DxfCodes<111, 121, 131>), XYZ),
    DRAFTEL_PLAIN(VPort, YAxis, (DxfCodes<112, 122, 132>), XYZ),
    {"NamedUcs", DxfCodes<345>, DxfReferenceType::Handle, DRAFTEL_GETTER(VPort, std::shared_ptr<CadObject>(self.NamedUcs)),
     DRAFTEL_SETTER(VPort, std::shared_ptr<UCS>, self.NamedUcs = value)},
    {"BaseUcs", DxfCodes<346>, DxfReferenceType::Handle, DRAFTEL_GETTER(VPort, std::shared_ptr<CadObject>(self.BaseUcs)),
     DRAFTEL_SETTER(VPort, std::shared_ptr<UCS>, self.BaseUcs = value)},
    DRAFTEL_ENUM(VPort, OrthographicType, DxfCodes<79>, Tables::OrthographicType, std::int32_t),
    DRAFTEL_PLAIN(VPort, Elevation, DxfCodes<146>, double),
    DRAFTEL_ENUM(VPort, GridFlags, DxfCodes<60>, Tables::GridFlags, std::int16_t),
    DRAFTEL_PLAIN(VPort, MinorGridLinesPerMajorGridLine, DxfCodes<61>, std::int16_t),
    DRAFTEL_PLAIN(VPort, UseDefaultLighting, DxfCodes<292>, bool),
    DRAFTEL_ENUM(VPort, DefaultLighting, DxfCodes<282>, DefaultLightingType, std::int16_t),
    DRAFTEL_PLAIN(VPort, Brightness, DxfCodes<141>, double),
    DRAFTEL_PLAIN(VPort, Contrast, DxfCodes<142>, double),
    {"AmbientColor", DxfCodes<63, 421, 431>, DxfReferenceType::None, DRAFTEL_GETTER(VPort, self.AmbientColor),
     DRAFTEL_SETTER(VPort, Draftel::Color, self.AmbientColor = value)},
};

// Layout is set through SetLayout, which takes a Layout pointer, while the getter widens the
// result to CadObject. The two flags are plain members marked Optional.
const PropertyInfo blockRecordProperties[] = {
    {"CanScale", DxfCodes<281>, DxfReferenceType::Optional, DRAFTEL_GETTER(BlockRecord, self.CanScale),
     DRAFTEL_SETTER(BlockRecord, bool, self.CanScale = value)},
    {"IsExplodable", DxfCodes<280>, DxfReferenceType::Optional, DRAFTEL_GETTER(BlockRecord, self.IsExplodable),
     DRAFTEL_SETTER(BlockRecord, bool, self.IsExplodable = value)},
    {"Layout", DxfCodes<340>, DxfReferenceType::Handle,
     DRAFTEL_GETTER(BlockRecord, std::shared_ptr<CadObject>(self.Layout())),
     DRAFTEL_SETTER(BlockRecord, std::shared_ptr<Objects::Layout>, self.SetLayout(value))},
};

#undef DRAFTEL_PLAIN
#undef DRAFTEL_ENUM
#undef DRAFTEL_ANGLE
}  // namespace

const ClassInfo& TableEntry::StaticTypeInfo() {
    // An abstract base has no DXF name, hence the nullptr, but it does have a subclass marker. The
    // boolean is true here and false for the record classes below. It is not tied to
    // ObjectKind::Abstract, because TableClassInfo combines that kind with false.
    static const ClassInfo info{"Draftel.Tables.TableEntry", &CadObject::StaticTypeInfo(), nullptr,
                                "AcDbSymbolTableRecord", ObjectKind::Abstract, true, tableEntryProperties};
    return info;
}

// Type is used as the class whose member is defined, as text joined to "Draftel.Tables." and as an
// ObjectKind enumerator. All three must share one spelling: Layer gives Layer::StaticTypeInfo,
// "Draftel.Tables.Layer" and ObjectKind::Layer. A record class without a matching enumerator does
// not compile.
#define DRAFTEL_RECORD_INFO(Type, dxfName, marker, properties)                                              \
    const ClassInfo& Type::StaticTypeInfo() {                                                               \
        static const ClassInfo info{"Draftel.Tables." #Type, &TableEntry::StaticTypeInfo(), dxfName, marker, \
                                    ObjectKind::Type, false, properties};                                   \
        return info;                                                                                        \
    }

// An empty {} passes through the preprocessor as one argument and declares a class with no rows of
// its own, leaving it with those of TableEntry. ViewportEntityHeader also has neither a DXF name
// nor a marker, so code reading those two pointers must allow for null.
DRAFTEL_RECORD_INFO(AppId, "APPID", "AcDbRegAppTableRecord", {})
DRAFTEL_RECORD_INFO(BlockRecord, "BLOCK_RECORD", "AcDbBlockTableRecord", blockRecordProperties)
DRAFTEL_RECORD_INFO(Layer, "LAYER", "AcDbLayerTableRecord", layerProperties)
DRAFTEL_RECORD_INFO(LineType, "LTYPE", "AcDbLinetypeTableRecord", lineTypeProperties)
DRAFTEL_RECORD_INFO(TextStyle, "STYLE", "AcDbTextStyleTableRecord", textStyleProperties)
DRAFTEL_RECORD_INFO(UCS, "UCS", "AcDbUCSTableRecord", ucsProperties)
DRAFTEL_RECORD_INFO(View, "VIEW", "AcDbViewTableRecord", viewProperties)
DRAFTEL_RECORD_INFO(VPort, "VPORT", "AcDbViewportTableRecord", vportProperties)
DRAFTEL_RECORD_INFO(ViewportEntityHeader, nullptr, nullptr, {})

#undef DRAFTEL_RECORD_INFO

}  // namespace Draftel::Tables

namespace Draftel::Tables::Collections {

namespace {
// The getter receives a CadObject, which has no item list to ask, so it casts across to the
// collection interface. Because the cast is to a reference, an object that does not implement
// IObservableCadCollection raises std::bad_cast instead of giving a null result. A table with five
// items yields 5, and there is no setter because the number follows from the items.
const PropertyInfo tableProperties[] = {
    {"Count", DxfCodes<70>, DxfReferenceType::None,
     DRAFTEL_GETTER(CadObject,
                    static_cast<std::int32_t>(dynamic_cast<const IObservableCadCollection&>(self).ObservedItems().size())),
     nullptr},
};
}  // namespace

// A free function and not a class member: it describes a common "Table" level between CadObject
// and the concrete tables, which supplies the shared Count row and the AcDbSymbolTable marker.
const ClassInfo& TableClassInfo() {
    static const ClassInfo info{"Draftel.Tables.Collections.Table", &CadObject::StaticTypeInfo(), nullptr,
                                "AcDbSymbolTable", ObjectKind::Abstract, false, tableProperties};
    return info;
}

// Gives only five initialisers, so the flag and the property list keep ClassInfo's defaults. The
// marker is null because TableClassInfo already carries it, and the base is that function's result
// instead of a StaticTypeInfo. As with the records, Type must also name an ObjectKind enumerator.
#define DRAFTEL_TABLE_INFO(Type, dxfName)                                                                    \
    const ClassInfo& Type::StaticTypeInfo() {                                                                \
        static const ClassInfo info{"Draftel.Tables.Collections." #Type, &TableClassInfo(), dxfName, nullptr, \
                                    ObjectKind::Type};                                                       \
        return info;                                                                                         \
    }

// A table shares its DXF name with the records it holds: "LAYER" belongs to both LayersTable and
// Layer. A lookup by that name alone is therefore ambiguous, and the ObjectKind or the class name
// has to tell the two apart.
DRAFTEL_TABLE_INFO(AppIdsTable, "APPID")
DRAFTEL_TABLE_INFO(BlockRecordsTable, "BLOCK_RECORD")
DRAFTEL_TABLE_INFO(DimensionStylesTable, "DIMSTYLE")
DRAFTEL_TABLE_INFO(LayersTable, "LAYER")
DRAFTEL_TABLE_INFO(LineTypesTable, "LTYPE")
DRAFTEL_TABLE_INFO(TextStylesTable, "STYLE")
DRAFTEL_TABLE_INFO(UCSTable, "UCS")
DRAFTEL_TABLE_INFO(ViewsTable, "VIEW")
DRAFTEL_TABLE_INFO(VPortsTable, "VPORT")

#undef DRAFTEL_TABLE_INFO

}  // namespace Draftel::Tables::Collections
