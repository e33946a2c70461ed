// The constant declarations of leaders, multileaders and their annotation context data.
#include "draftel/DxfDeclarations.h"
#include "draftel/Entities/Leader.h"
#include "draftel/Entities/MultiLeader.h"
#include "draftel/Objects/MultiLeaderObjectContextData.h"
#include "draftel/Objects/ObjectContextData.h"

namespace Draftel {

namespace {
using Vexmath::XYZ;
using Entities::Leader;
using Entities::MultiLeader;
using Objects::BlockReferenceObjectContextData;
using Objects::MTextAttributeObjectContextData;
using Objects::MultiLeaderObjectContextData;
using Objects::ObjectContextData;

using namespace DeclarationShorthands;

// Row for a plain field that is read and assigned directly. The reference argument stays open
// because the rows differ in it: rotations pass angle, most others none. As each argument ends at
// a top-level comma, a vector's codes are wrapped in parentheses, as in (DxfCodes<211, 221, 231>).
#define DRAFTEL_LEADER_VALUE(Type, name, codes, reference, ValueType)   \
    {#name, codes, reference, DRAFTEL_GETTER(Type, ValueType(self.name)), \
     DRAFTEL_SETTER(Type, ValueType, self.name = value)}
// Row for an enum field. The getter yields the enum's underlying integer, so the width of the
// value follows the enum's own declaration: an enum based on short reads as a short, and changing
// that base changes the property's value type. The setter names the enum itself as its value type.
// There is no reference parameter; such rows are fixed to none.
#define DRAFTEL_LEADER_ENUM(Type, name, codes, Enum)                                                   \
    {#name, codes, none, DRAFTEL_GETTER(Type, static_cast<std::underlying_type_t<Enum>>(self.name)), \
     DRAFTEL_SETTER(Type, Enum, self.name = value)}
// Row for a link to another object, stored by handle. The getter calls self.name() and widens the
// result to a CadObject pointer, which gives such rows one value type whatever they point at; this
// compiles only while Entry derives from CadObject. The setter keeps the narrower Entry type and
// goes through Set##name, so the member needs an accessor pair with exactly these names.
#define DRAFTEL_LEADER_REFERENCE(Type, name, codes, Entry)                               \
    {#name, codes, handle, DRAFTEL_GETTER(Type, std::shared_ptr<CadObject>(self.name())), \
     DRAFTEL_SETTER(Type, std::shared_ptr<Entry>, self.Set##name(value))}
// Fixed to the block reference context, since it is the one type here with scale accessors in this
// form. XScale with 41 becomes the row "XScale", DxfCodes<41>, self.XScale() and
// self.SetXScale(value).
#define DRAFTEL_CONTEXT_SCALE(name, code)                                                             \
    {#name, DxfCodes<code>, none, DRAFTEL_GETTER(BlockReferenceObjectContextData, self.name()),     \
     DRAFTEL_SETTER(BlockReferenceObjectContextData, double, self.Set##name(value))}

// Style is referenced by name here, whereas a multileader refers to its style by handle. Three
// kinds of row have a null setter and can only be read: HasHookline, which a method computes;
// Vertices, which gives only the number of points, so a path of three vertices reads as 3; and
// AssociatedAnnotation, held as a weak reference. That one is locked on each read, so an
// annotation that was never set or no longer exists reads as a null pointer, and reading it does
// not keep it alive beyond the returned pointer.
const PropertyInfo leaderProperties[] = {
    {"Style", DxfCodes<3>, DxfReferenceType::Name, DRAFTEL_GETTER(Leader, std::shared_ptr<CadObject>(self.Style())),
     DRAFTEL_SETTER(Leader, std::shared_ptr<Tables::DimensionStyle>, self.SetStyle(value))},
    DRAFTEL_LEADER_VALUE(Leader, ArrowHeadEnabled, DxfCodes<71>, none, bool),
    DRAFTEL_LEADER_ENUM(Leader, PathType, DxfCodes<72>, Entities::LeaderPathType),
    DRAFTEL_LEADER_ENUM(Leader, CreationType, DxfCodes<73>, Entities::LeaderCreationType),
    DRAFTEL_LEADER_ENUM(Leader, HookLineDirection, DxfCodes<74>, Entities::HookLineDirection),
    {"HasHookline", DxfCodes<75>, none, DRAFTEL_GETTER(Leader, self.HasHookline()), nullptr},
    DRAFTEL_LEADER_VALUE(Leader, TextHeight, DxfCodes<40>, none, double),
    DRAFTEL_LEADER_VALUE(Leader, TextWidth, DxfCodes<41>, none, double),
    {"Vertices", DxfCodes<76>, DxfReferenceType::Count,
     DRAFTEL_GETTER(Leader, static_cast<std::int32_t>(self.Vertices.size())), nullptr},
    DRAFTEL_LEADER_VALUE(Leader, HorizontalDirection, (DxfCodes<211, 221, 231>), none, XYZ),
    DRAFTEL_LEADER_VALUE(Leader, BlockOffset, (DxfCodes<212, 222, 232>), none, XYZ),
    DRAFTEL_LEADER_VALUE(Leader, AnnotationOffset, (DxfCodes<213, 223, 233>), none, XYZ),
    DRAFTEL_LEADER_VALUE(Leader, Normal, (DxfCodes<210, 220, 230>), none, XYZ),
    {"AssociatedAnnotation", DxfCodes<340>, handle,
     DRAFTEL_GETTER(Leader, std::shared_ptr<CadObject>(self.AssociatedAnnotation.lock())), nullptr},
};

// Codes cannot be inferred from neighbouring rows: the left text attachment is 173 but the right
// one is 95, and the top and bottom ones are 273 and 272. Nor can they be copied from the context
// data table below, where members of the same name mostly use other codes; ArrowheadSize is 42
// here and 140 there, BlockContent 344 here and 341 there. Check both tables when changing either.
const PropertyInfo multiLeaderProperties[] = {
    DRAFTEL_LEADER_REFERENCE(MultiLeader, Style, DxfCodes<340>, Objects::MultiLeaderStyle),
    DRAFTEL_LEADER_ENUM(MultiLeader, PropertyOverrideFlags, DxfCodes<90>, Entities::MultiLeaderPropertyOverrideFlags),
    DRAFTEL_LEADER_ENUM(MultiLeader, PathType, DxfCodes<170>, Entities::MultiLeaderPathType),
    DRAFTEL_LEADER_VALUE(MultiLeader, LineColor, DxfCodes<91>, none, Draftel::Color),
    DRAFTEL_LEADER_REFERENCE(MultiLeader, LeaderLineType, DxfCodes<341>, Tables::LineType),
    DRAFTEL_LEADER_ENUM(MultiLeader, LeaderLineWeight, DxfCodes<171>, LineWeightType),
    DRAFTEL_LEADER_VALUE(MultiLeader, EnableLanding, DxfCodes<290>, none, bool),
    DRAFTEL_LEADER_VALUE(MultiLeader, EnableDogleg, DxfCodes<291>, none, bool),
    DRAFTEL_LEADER_VALUE(MultiLeader, LandingDistance, DxfCodes<41>, none, double),
    DRAFTEL_LEADER_REFERENCE(MultiLeader, Arrowhead, DxfCodes<342>, Tables::BlockRecord),
    DRAFTEL_LEADER_VALUE(MultiLeader, ArrowheadSize, DxfCodes<42>, none, double),
    DRAFTEL_LEADER_ENUM(MultiLeader, ContentType, DxfCodes<172>, Entities::LeaderContentType),
    DRAFTEL_LEADER_REFERENCE(MultiLeader, TextStyle, DxfCodes<343>, Tables::TextStyle),
    DRAFTEL_LEADER_ENUM(MultiLeader, TextLeftAttachment, DxfCodes<173>, Entities::TextAttachmentType),
    DRAFTEL_LEADER_ENUM(MultiLeader, TextRightAttachment, DxfCodes<95>, Entities::TextAttachmentType),
    DRAFTEL_LEADER_ENUM(MultiLeader, TextTopAttachment, DxfCodes<273>, Entities::TextAttachmentType),
    DRAFTEL_LEADER_ENUM(MultiLeader, TextBottomAttachment, DxfCodes<272>, Entities::TextAttachmentType),
    DRAFTEL_LEADER_ENUM(MultiLeader, TextAngle, DxfCodes<174>, Entities::TextAngleType),
    DRAFTEL_LEADER_ENUM(MultiLeader, TextAlignment, DxfCodes<175>, Entities::TextAlignmentType),
    DRAFTEL_LEADER_VALUE(MultiLeader, TextColor, DxfCodes<92>, none, Draftel::Color),
    DRAFTEL_LEADER_VALUE(MultiLeader, TextFrame, DxfCodes<292>, none, bool),
    DRAFTEL_LEADER_REFERENCE(MultiLeader, BlockContent, DxfCodes<344>, Tables::BlockRecord),
    DRAFTEL_LEADER_VALUE(MultiLeader, BlockContentColor, DxfCodes<93>, none, Draftel::Color),
    DRAFTEL_LEADER_VALUE(MultiLeader, BlockContentScale, (DxfCodes<10, 20, 30>), none, XYZ),
    DRAFTEL_LEADER_VALUE(MultiLeader, BlockContentRotation, DxfCodes<43>, angle, double),
    DRAFTEL_LEADER_ENUM(MultiLeader, BlockContentConnection, DxfCodes<176>, Entities::BlockContentConnectionType),
    DRAFTEL_LEADER_VALUE(MultiLeader, EnableAnnotationScale, DxfCodes<293>, none, bool),
    DRAFTEL_LEADER_VALUE(MultiLeader, TextDirectionNegative, DxfCodes<294>, none, bool),
    DRAFTEL_LEADER_VALUE(MultiLeader, TextAligninIPE, DxfCodes<178>, none, std::int16_t),
    DRAFTEL_LEADER_ENUM(MultiLeader, TextAttachmentPoint, DxfCodes<179>, Objects::TextAttachmentPointType),
    DRAFTEL_LEADER_VALUE(MultiLeader, ScaleFactor, DxfCodes<45>, none, double),
    DRAFTEL_LEADER_ENUM(MultiLeader, TextAttachmentDirection, DxfCodes<271>, Entities::TextAttachmentDirectionType),
    DRAFTEL_LEADER_VALUE(MultiLeader, ExtendedToText, DxfCodes<295>, none, bool),
};

// Shared by the context kinds below through their base chain. The derived tables use the same
// numbers again: 70 is Version here but AttachmentPoint for an attribute context, and 290 is
// Default here but HasTextContents for a multileader context. A code therefore identifies a
// property only together with the class that declares it.
const PropertyInfo objectContextDataProperties[] = {
    DRAFTEL_LEADER_VALUE(ObjectContextData, Version, DxfCodes<70>, none, std::int16_t),
    DRAFTEL_LEADER_VALUE(ObjectContextData, Default, DxfCodes<290>, none, bool),
};

// The codes match those of an Insert: 10, 20, 30 for the point, 50 for the rotation and 41 to 43
// for the scales. The point is named InsertionPoint here but InsertPoint there, so the two tables
// cannot be matched by property name.
const PropertyInfo blockReferenceContextProperties[] = {
    DRAFTEL_LEADER_VALUE(BlockReferenceObjectContextData, InsertionPoint, (DxfCodes<10, 20, 30>), none, XYZ),
    DRAFTEL_LEADER_VALUE(BlockReferenceObjectContextData, Rotation, DxfCodes<50>, angle, double),
    DRAFTEL_CONTEXT_SCALE(XScale, 41),
    DRAFTEL_CONTEXT_SCALE(YScale, 42),
    DRAFTEL_CONTEXT_SCALE(ZScale, 43),
};

// Two points sit side by side and are told apart by the last digit of their codes: 10, 20, 30 is
// the insert point and 11, 21, 31 the alignment point. The components of a vector step by ten,
// following the DXF convention.
const PropertyInfo mtextAttributeContextProperties[] = {
    DRAFTEL_LEADER_VALUE(MTextAttributeObjectContextData, AlignmentPoint, (DxfCodes<11, 21, 31>), none, XYZ),
    DRAFTEL_LEADER_ENUM(MTextAttributeObjectContextData, AttachmentPoint, DxfCodes<70>, Entities::AttachmentPointType),
    DRAFTEL_LEADER_VALUE(MTextAttributeObjectContextData, InsertPoint, (DxfCodes<10, 20, 30>), none, XYZ),
    DRAFTEL_LEADER_VALUE(MTextAttributeObjectContextData, Rotation, DxfCodes<50>, angle, double),
    DRAFTEL_LEADER_VALUE(MTextAttributeObjectContextData, Value290, DxfCodes<290>, none, bool),
};

// Rows are in alphabetical order of the names, so the codes jump about; BaseDirection with 111
// comes before BasePoint with 110. Keep new rows in that order. TextLabel is written out by hand
// because it may be unset: the getter tests it before dereferencing and returns a default DxfValue
// when there is no label. Both arms are wrapped in DxfValue because the conditional needs a single
// type. Setting any string makes the label present.
const PropertyInfo multiLeaderContextProperties[] = {
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, ArrowheadSize, DxfCodes<140>, none, double),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, BackgroundFillColor, DxfCodes<91>, none, Draftel::Color),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, BackgroundFillEnabled, DxfCodes<291>, none, bool),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, BackgroundMaskFillOn, DxfCodes<292>, none, bool),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, BackgroundScaleFactor, DxfCodes<141>, none, double),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, BackgroundTransparency, DxfCodes<92>, none, std::int32_t),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, BaseDirection, (DxfCodes<111, 121, 131>), none, XYZ),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, BasePoint, (DxfCodes<110, 120, 130>), none, XYZ),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, BaseVertical, (DxfCodes<112, 122, 132>), none, XYZ),
    DRAFTEL_LEADER_REFERENCE(MultiLeaderObjectContextData, BlockContent, DxfCodes<341>, Tables::BlockRecord),
    DRAFTEL_LEADER_ENUM(MultiLeaderObjectContextData, BlockContentConnection, DxfCodes<177>,
                        Entities::BlockContentConnectionType),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, BlockContentLocation, (DxfCodes<15, 25, 35>), none, XYZ),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, BlockContentNormal, (DxfCodes<14, 24, 34>), none, XYZ),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, BlockContentRotation, DxfCodes<46>, angle, double),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, BlockContentScale, (DxfCodes<16, 26, 36>), none, XYZ),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, BoundaryHeight, DxfCodes<44>, none, double),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, BoundaryWidth, DxfCodes<43>, none, double),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, ColumnFlowReversed, DxfCodes<294>, none, bool),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, ColumnGutter, DxfCodes<143>, none, double),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, ColumnType, DxfCodes<173>, none, std::int16_t),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, ColumnWidth, DxfCodes<142>, none, double),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, ContentBasePoint, (DxfCodes<10, 20, 30>), none, XYZ),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, Direction, (DxfCodes<13, 23, 33>), none, XYZ),
    DRAFTEL_LEADER_ENUM(MultiLeaderObjectContextData, FlowDirection, DxfCodes<172>, Objects::FlowDirectionType),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, HasContentsBlock, DxfCodes<296>, none, bool),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, HasTextContents, DxfCodes<290>, none, bool),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, LandingGap, DxfCodes<145>, none, double),
    DRAFTEL_LEADER_ENUM(MultiLeaderObjectContextData, LineSpacing, DxfCodes<170>, Objects::LineSpacingStyle),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, LineSpacingFactor, DxfCodes<45>, none, double),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, NormalReversed, DxfCodes<297>, none, bool),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, ScaleFactor, DxfCodes<40>, none, double),
    DRAFTEL_LEADER_ENUM(MultiLeaderObjectContextData, TextAlignment, DxfCodes<176>, Entities::TextAlignmentType),
    DRAFTEL_LEADER_ENUM(MultiLeaderObjectContextData, TextAttachmentPoint, DxfCodes<171>,
                        Objects::TextAttachmentPointType),
    DRAFTEL_LEADER_ENUM(MultiLeaderObjectContextData, TextBottomAttachment, DxfCodes<272>,
                        Entities::TextAttachmentType),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, TextColor, DxfCodes<90>, none, Draftel::Color),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, TextHeight, DxfCodes<41>, none, double),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, TextHeightAutomatic, DxfCodes<293>, none, bool),
    {"TextLabel", DxfCodes<304>, none,
     DRAFTEL_GETTER(MultiLeaderObjectContextData, self.TextLabel ? DxfValue(*self.TextLabel) : DxfValue()),
     DRAFTEL_SETTER(MultiLeaderObjectContextData, std::string, self.TextLabel = value)},
    DRAFTEL_LEADER_ENUM(MultiLeaderObjectContextData, TextLeftAttachment, DxfCodes<174>, Entities::TextAttachmentType),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, TextLocation, (DxfCodes<12, 22, 32>), none, XYZ),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, TextNormal, (DxfCodes<11, 21, 31>), none, XYZ),
    DRAFTEL_LEADER_ENUM(MultiLeaderObjectContextData, TextRightAttachment, DxfCodes<175>,
                        Entities::TextAttachmentType),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, TextRotation, DxfCodes<42>, angle, double),
    DRAFTEL_LEADER_REFERENCE(MultiLeaderObjectContextData, TextStyle, DxfCodes<340>, Tables::TextStyle),
    DRAFTEL_LEADER_ENUM(MultiLeaderObjectContextData, TextTopAttachment, DxfCodes<273>, Entities::TextAttachmentType),
    DRAFTEL_LEADER_VALUE(MultiLeaderObjectContextData, WordBreak, DxfCodes<295>, none, bool),
};

#undef DRAFTEL_LEADER_VALUE
#undef DRAFTEL_LEADER_ENUM
#undef DRAFTEL_LEADER_REFERENCE
#undef DRAFTEL_CONTEXT_SCALE
}  // namespace

// The local static is initialised once, on the first call, and C++ makes that step safe when
// several threads arrive together. It asks the base for its info while being built, so a base must
// never call back into a derived StaticTypeInfo(), as re-entering the initialisation is undefined.
const ClassInfo& Entities::Leader::StaticTypeInfo() {
    // The property table needed using declarations or Entities:: prefixes, but this body lies in
    // the scope of the class, so Entity is found without its namespace.
    static const ClassInfo info{"Draftel.Entities.Leader", &Entity::StaticTypeInfo(), "LEADER", "AcDbLeader",
                                ObjectKind::Leader, false, leaderProperties};
    return info;
}

// The record name and the marker are spelled differently, MULTILEADER against AcDbMLeader, so
// neither can be derived from the other or from the class name.
const ClassInfo& Entities::MultiLeader::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.MultiLeader", &Entity::StaticTypeInfo(), "MULTILEADER",
                                "AcDbMLeader", ObjectKind::MultiLeader, false, multiLeaderProperties};
    return info;
}

// Has a marker but no record name, because no record is of this kind by itself; the concrete kinds
// supply the name. Its Version and Default belong to the section under this marker.
const ClassInfo& Objects::ObjectContextData::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.ObjectContextData", &NonGraphicalObject::StaticTypeInfo(), nullptr,
                                "AcDbObjectContextData", ObjectKind::Abstract, false, objectContextDataProperties};
    return info;
}

// Declared without a marker of its own: the concrete kinds name the marker.
const ClassInfo& Objects::AnnotScaleObjectContextData::StaticTypeInfo() {
    // The property list is empty, so this level only links the concrete kinds to
    // ObjectContextData, where Version and Default are declared. Code that walks the base chain
    // has to cope with a level that has a null name, a null marker and no rows.
    static const ClassInfo info{"Draftel.Objects.AnnotScaleObjectContextData", &ObjectContextData::StaticTypeInfo(),
                                nullptr, nullptr, ObjectKind::Abstract, false, {}};
    return info;
}

// Names the AcDbAnnotScaleObjectContextData marker that its direct base leaves null. The attribute
// context below uses the same marker, so the marker alone does not tell the two apart; the record
// name and the object kind do.
const ClassInfo& Objects::BlockReferenceObjectContextData::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.BlockReferenceObjectContextData",
                                &AnnotScaleObjectContextData::StaticTypeInfo(), "ACDB_BLKREFOBJECTCONTEXTDATA_CLASS",
                                "AcDbAnnotScaleObjectContextData", ObjectKind::BlockReferenceObjectContextData, false,
                                blockReferenceContextProperties};
    return info;
}

// Shares its marker with the block reference context but not its codes: 70 and 11, 21, 31 occur
// only in this table of the two, so the rows must be chosen by record name before codes are read.
const ClassInfo& Objects::MTextAttributeObjectContextData::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.MTextAttributeObjectContextData",
                                &AnnotScaleObjectContextData::StaticTypeInfo(),
                                "ACDB_MTEXTATTRIBUTEOBJECTCONTEXTDATA_CLASS", "AcDbAnnotScaleObjectContextData",
                                ObjectKind::MTextAttributeObjectContextData, false, mtextAttributeContextProperties};
    return info;
}

// Unlike the other two concrete contexts, this one has a marker of its own,
// AcDbMLeaderObjectContextData. The rows of its table overlap the base's codes, 290 being one, so
// they have to be matched under this marker.
const ClassInfo& Objects::MultiLeaderObjectContextData::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.MultiLeaderObjectContextData",
                                &AnnotScaleObjectContextData::StaticTypeInfo(), "ACDB_MLEADEROBJECTCONTEXTDATA_CLASS",
                                "AcDbMLeaderObjectContextData", ObjectKind::MultiLeaderObjectContextData, false,
                                multiLeaderContextProperties};
    return info;
}

}  // namespace Draftel
