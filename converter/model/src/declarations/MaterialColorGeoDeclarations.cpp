// The constant declarations of materials, colour-book colours, geographic data, placeholders, the
// dynamic-block bookkeeping objects and the architectural objects that walls refer to.
#include "draftel/DxfDeclarations.h"
#include "draftel/Objects/AcdbPlaceHolder.h"
#include "draftel/Objects/AecObjects.h"
#include "draftel/Objects/BlockRepresentationData.h"
#include "draftel/Objects/BookColor.h"
#include "draftel/Objects/DynamicBlockPurgePreventer.h"
#include "draftel/Objects/GeoData.h"
#include "draftel/Objects/Material.h"
#include "draftel/Tables/BlockRecord.h"

namespace Draftel::Objects {

namespace {
using namespace DeclarationShorthands;

// Row for a plain field with the reference fixed to none. Links to other objects do not fit this
// form, which is why the Block rows further down are written out by hand. Lists of several codes
// need their own parentheses to survive as one macro argument.
#define DRAFTEL_MCG_VALUE(Type, name, codes, ValueType)              \
    {#name, codes, none, DRAFTEL_GETTER(Type, ValueType(self.name)), \
     DRAFTEL_SETTER(Type, ValueType, self.name = value)}
// Reads an enum field as its underlying integer and sets it as the enum type. Changing the base
// type of an enum such as ColorMethod therefore changes the type of the value that the getter
// hands out.
#define DRAFTEL_MCG_ENUM(Type, name, codes, Enum)                                                          \
    {#name, codes, none, DRAFTEL_GETTER(Type, static_cast<std::underlying_type_t<Enum>>(self.name)), \
     DRAFTEL_SETTER(Type, Enum, self.name = value)}
// Serves the colour factors of a material, which have accessors instead of open fields.
// AmbientColorFactor with 40 reads self.AmbientColorFactor() and writes
// self.SetAmbientColorFactor(value), so any rule the setter applies also holds for values that
// arrive through this table.
#define DRAFTEL_MCG_FACTOR(name, code)                                                         \
    {#name, DxfCodes<code>, none, DRAFTEL_GETTER(Material, self.name()), \
     DRAFTEL_SETTER(Material, double, self.Set##name(value))}

// The three names have an empty code list: they can be reached as properties, but no group code
// leads to them. Color is a single property with two codes, and these are not components as in a
// point: in DXF 62 carries the colour index and 420 the true colour. Name goes through its
// accessors, while ColorName and BookName are assigned directly.
const PropertyInfo bookColorProperties[] = {
    {"Name", {}, none, DRAFTEL_GETTER(BookColor, self.Name()),
     DRAFTEL_SETTER(BookColor, std::string, self.SetName(value))},
    {"ColorName", {}, none, DRAFTEL_GETTER(BookColor, self.ColorName),
     DRAFTEL_SETTER(BookColor, std::string, self.ColorName = value)},
    {"BookName", {}, none, DRAFTEL_GETTER(BookColor, self.BookName),
     DRAFTEL_SETTER(BookColor, std::string, self.BookName = value)},
    DRAFTEL_MCG_VALUE(BookColor, Color, (DxfCodes<62, 420>), Draftel::Color),
};

// Declared in alphabetical order of the names, as the material's map keeps them; the texture-map
// channels are written by no record and are not declared.
const PropertyInfo materialProperties[] = {
    DRAFTEL_MCG_VALUE(Material, AmbientColor, DxfCodes<90>, Draftel::Color),
    DRAFTEL_MCG_FACTOR(AmbientColorFactor, 40),
    DRAFTEL_MCG_ENUM(Material, AmbientColorMethod, DxfCodes<70>, ColorMethod),
    DRAFTEL_MCG_ENUM(Material, ChannelFlags, DxfCodes<94>, MaterialChannelFlags),
    {"Description", DxfCodes<2>, none,
     DRAFTEL_GETTER(Material, self.Description ? DxfValue(*self.Description) : DxfValue()),
     DRAFTEL_SETTER(Material, std::string, self.Description = value)},
    DRAFTEL_MCG_VALUE(Material, DiffuseColor, DxfCodes<91>, Draftel::Color),
    DRAFTEL_MCG_FACTOR(DiffuseColorFactor, 41),
    DRAFTEL_MCG_ENUM(Material, DiffuseColorMethod, DxfCodes<71>, ColorMethod),
    DRAFTEL_MCG_ENUM(Material, IlluminationModel, DxfCodes<93>, MaterialIlluminationModel),
    DRAFTEL_MCG_ENUM(Material, Mode, DxfCodes<282>, MaterialMode),
    {"Name", DxfCodes<1>, none, DRAFTEL_GETTER(Material, self.Name()),
     DRAFTEL_SETTER(Material, std::string, self.SetName(value))},
    DRAFTEL_MCG_VALUE(Material, Opacity, DxfCodes<140>, double),
    DRAFTEL_MCG_VALUE(Material, Reflectivity, DxfCodes<468>, double),
    DRAFTEL_MCG_VALUE(Material, RefractionIndex, DxfCodes<145>, double),
    DRAFTEL_MCG_VALUE(Material, SelfIllumination, DxfCodes<149>, double),
    DRAFTEL_MCG_VALUE(Material, SpecularColor, DxfCodes<92>, Draftel::Color),
    DRAFTEL_MCG_FACTOR(SpecularColorFactor, 45),
    DRAFTEL_MCG_ENUM(Material, SpecularColorMethod, DxfCodes<76>, ColorMethod),
    DRAFTEL_MCG_VALUE(Material, SpecularGlossFactor, DxfCodes<44>, double),
    DRAFTEL_MCG_VALUE(Material, Translucence, DxfCodes<148>, double),
};

// The mesh lists are written as their counts by the record writer itself.
const PropertyInfo geoDataProperties[] = {
    DRAFTEL_MCG_VALUE(GeoData, CoordinateProjectionRadius, DxfCodes<143>, double),
    DRAFTEL_MCG_ENUM(GeoData, CoordinatesType, DxfCodes<70>, DesignCoordinatesType),
    DRAFTEL_MCG_VALUE(GeoData, CoordinateSystemDefinition, DxfCodes<301>, std::string),
    DRAFTEL_MCG_VALUE(GeoData, DesignPoint, (DxfCodes<10, 20, 30>), Vexmath::XYZ),
    DRAFTEL_MCG_VALUE(GeoData, EnableSeaLevelCorrection, DxfCodes<294>, bool),
    DRAFTEL_MCG_VALUE(GeoData, GeoRssTag, DxfCodes<302>, std::string),
    DRAFTEL_MCG_ENUM(GeoData, HorizontalUnits, DxfCodes<91>, Tables::UnitsType),
    DRAFTEL_MCG_VALUE(GeoData, HorizontalUnitScale, DxfCodes<41>, double),
    DRAFTEL_MCG_VALUE(GeoData, NorthDirection, (DxfCodes<12, 22>), Vexmath::XY),
    DRAFTEL_MCG_VALUE(GeoData, ObservationCoverageTag, DxfCodes<307>, std::string),
    DRAFTEL_MCG_VALUE(GeoData, ObservationFromTag, DxfCodes<305>, std::string),
    DRAFTEL_MCG_VALUE(GeoData, ObservationToTag, DxfCodes<306>, std::string),
    DRAFTEL_MCG_VALUE(GeoData, ReferencePoint, (DxfCodes<11, 21, 31>), Vexmath::XYZ),
    DRAFTEL_MCG_ENUM(GeoData, ScaleEstimationMethod, DxfCodes<95>, ScaleEstimationType),
    DRAFTEL_MCG_VALUE(GeoData, SeaLevelElevation, DxfCodes<142>, double),
    DRAFTEL_MCG_VALUE(GeoData, UpDirection, (DxfCodes<210, 220, 230>), Vexmath::XYZ),
    DRAFTEL_MCG_VALUE(GeoData, UserSpecifiedScaleFactor, DxfCodes<141>, double),
    DRAFTEL_MCG_ENUM(GeoData, Version, DxfCodes<90>, GeoDataVersion),
    DRAFTEL_MCG_ENUM(GeoData, VerticalUnits, DxfCodes<92>, Tables::UnitsType),
    DRAFTEL_MCG_VALUE(GeoData, VerticalUnitScale, DxfCodes<40>, double),
};

// Block is linked by handle under code 340. The getter returns it as a CadObject pointer and the
// setter requires a BlockRecord pointer, which goes through SetBlock rather than straight into a
// field. The purge preventer below has a Block row of the same shape but without a code.
const PropertyInfo blockRepresentationDataProperties[] = {
    {"Block", DxfCodes<340>, DxfReferenceType::Handle,
     DRAFTEL_GETTER(BlockRepresentationData, std::shared_ptr<CadObject>(self.Block())),
     DRAFTEL_SETTER(BlockRepresentationData, std::shared_ptr<Tables::BlockRecord>, self.SetBlock(value))},
    DRAFTEL_MCG_VALUE(BlockRepresentationData, Version, DxfCodes<70>, std::int16_t),
};

// The guarded block has no group of its own.
const PropertyInfo dynamicBlockPurgePreventerProperties[] = {
    DRAFTEL_MCG_VALUE(DynamicBlockPurgePreventer, Version, DxfCodes<70>, std::int16_t),
    {"Block", {}, none, DRAFTEL_GETTER(DynamicBlockPurgePreventer, std::shared_ptr<CadObject>(self.Block())),
     DRAFTEL_SETTER(DynamicBlockPurgePreventer, std::shared_ptr<Tables::BlockRecord>, self.SetBlock(value))},
};

#undef DRAFTEL_MCG_VALUE
#undef DRAFTEL_MCG_ENUM
#undef DRAFTEL_MCG_FACTOR
}  // namespace

// Class, record and marker each have their own name: BookColor, DBCOLOR and AcDbColor. The strings
// are literals that have to match the DXF text exactly, so they must not be adjusted to follow a
// renamed class.
const ClassInfo& BookColor::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.BookColor", &NonGraphicalObject::StaticTypeInfo(), "DBCOLOR",
                                "AcDbColor", ObjectKind::BookColor, false, bookColorProperties};
    return info;
}

// In the table passed here, Description may be unset and then reads as a default DxfValue, while
// Name goes through SetName.
const ClassInfo& Material::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Material", &NonGraphicalObject::StaticTypeInfo(), "MATERIAL",
                                "AcDbMaterial", ObjectKind::Material, false, materialProperties};
    return info;
}

// The table mixes points of two sizes: NorthDirection has just the codes 12 and 22 and is an XY,
// while DesignPoint, ReferencePoint and UpDirection have three codes and are XYZ. The number of
// codes has to agree with the value type.
const ClassInfo& GeoData::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.GeoData", &NonGraphicalObject::StaticTypeInfo(), "GEODATA",
                                "AcDbGeoData", ObjectKind::GeoData, false, geoDataProperties};
    return info;
}

// Has no rows of its own, so the last two arguments are left to the defaults of ClassInfo. The
// entry still gives the record a name, a marker and a concrete kind, and anything declared by
// NonGraphicalObject is reached through the base pointer.
const ClassInfo& AcdbPlaceHolder::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.AcdbPlaceHolder", &NonGraphicalObject::StaticTypeInfo(),
                                "ACDBPLACEHOLDER", "AcDbPlaceHolder", ObjectKind::AcdbPlaceHolder};
    return info;
}

// The record name separates its words with underscores, ACDB_BLOCKREPRESENTATION_DATA, while the
// marker runs them together. Both spellings have to be kept as they are.
const ClassInfo& BlockRepresentationData::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.BlockRepresentationData", &NonGraphicalObject::StaticTypeInfo(),
                                "ACDB_BLOCKREPRESENTATION_DATA", "AcDbBlockRepresentationData",
                                ObjectKind::BlockRepresentationData, false, blockRepresentationDataProperties};
    return info;
}

// The record name ends in _VERSION but the marker does not, so one cannot be formed from the other
// by changing case.
const ClassInfo& DynamicBlockPurgePreventer::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.DynamicBlockPurgePreventer", &NonGraphicalObject::StaticTypeInfo(),
                                "ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION", "AcDbDynamicBlockPurgePreventer",
                                ObjectKind::DynamicBlockPurgePreventer, false, dynamicBlockPurgePreventerProperties};
    return info;
}

// The marker starts with AecDb, not AcDb as in the declarations above, so code must not assume one
// common prefix. Like the placeholder, this type declares no properties.
const ClassInfo& AecCleanupGroup::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.AecCleanupGroup", &NonGraphicalObject::StaticTypeInfo(),
                                "AEC_CLEANUP_GROUP_DEF", "AecDbCleanupGroupDef", ObjectKind::AecCleanupGroup};
    return info;
}

// Also declared without properties: this table tells a reader that the record is a wall style, but
// exposes none of its content. Rows added later need the sixth argument written out as well,
// because the property list comes after it.
const ClassInfo& AecWallStyle::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.AecWallStyle", &NonGraphicalObject::StaticTypeInfo(),
                                "AEC_WALL_STYLE", "AecDbWallStyle", ObjectKind::AecWallStyle};
    return info;
}

}  // namespace Draftel::Objects
