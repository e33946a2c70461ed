// The constant declarations of groups, multiline styles and multileader styles.
#include "draftel/DxfDeclarations.h"
#include "draftel/Objects/Group.h"
#include "draftel/Objects/MLineStyle.h"
#include "draftel/Objects/MultiLeaderStyle.h"

namespace Draftel::Objects {

namespace {
using Vexmath::XYZ;

using namespace DeclarationShorthands;

// ValueType serves both directions: the getter converts the member to it and the setter receives
// it, so a row reads and writes one type. The Selectable row, for example, reads
// bool(self.Selectable) and assigns a bool. The member must therefore be convertible to ValueType
// and assignable from it.
#define DRAFTEL_VALUE(Type, name, codes, reference, ValueType)             \
    {#name, codes, reference, DRAFTEL_GETTER(Type, ValueType(self.name)),   \
     DRAFTEL_SETTER(Type, ValueType, self.name = value)}
// The two directions use different types here: the getter yields the enum's raw integer, while the
// setter takes the enum itself. The integer's width follows std::underlying_type_t, so changing
// the underlying type in an enum's definition also changes the type these rows hand out. The
// reference kind is fixed to none, which is why the macro has no parameter for it.
#define DRAFTEL_ENUM(Type, name, codes, Enum)                                                              \
    {#name, codes, none, DRAFTEL_GETTER(Type, static_cast<std::underlying_type_t<Enum>>(self.name)),       \
     DRAFTEL_SETTER(Type, Enum, self.name = value)}
// Relies on a naming pair in the class: name() reads the reference and Set##name writes it. For
// Arrowhead this expands to self.Arrowhead() and self.SetArrowhead(value), so a class lacking
// either accessor fails to compile. The getter widens the pointer to CadObject, while Entry fixes
// the narrower type the setter takes, such as Tables::BlockRecord.
#define DRAFTEL_REFERENCE(Type, name, codes, Entry)                                      \
    {#name, codes, handle, DRAFTEL_GETTER(Type, std::shared_ptr<CadObject>(self.name())), \
     DRAFTEL_SETTER(Type, std::shared_ptr<Entry>, self.Set##name(value))}

// IsUnnamed is the result of a method call and has a null setter, so code that walks these rows
// has to test the setter before calling it.
const PropertyInfo groupProperties[] = {
    DRAFTEL_VALUE(Group, Description, DxfCodes<300>, none, std::string),
    {"IsUnnamed", DxfCodes<70>, none, DRAFTEL_GETTER(Group, self.IsUnnamed()), nullptr},
    DRAFTEL_VALUE(Group, Selectable, DxfCodes<71>, none, bool),
};

// The Elements row carries just the number of elements, narrowed from size_t to a 32-bit integer:
// a style with three elements yields 3. It has no setter, because the count follows from the
// collection and cannot be assigned. Name is written through SetName instead of a plain
// assignment, so whatever that method does also applies to values arriving through this table. An
// unset Description yields a default-constructed DxfValue.
const PropertyInfo mlineStyleProperties[] = {
    {"Description", DxfCodes<3>, none,
     DRAFTEL_GETTER(MLineStyle, self.Description ? DxfValue(*self.Description) : DxfValue()),
     DRAFTEL_SETTER(MLineStyle, std::string, self.Description = value)},
    {"Elements", DxfCodes<71>, DxfReferenceType::Count,
     DRAFTEL_GETTER(MLineStyle, static_cast<std::int32_t>(self.Elements().size())), nullptr},
    DRAFTEL_VALUE(MLineStyle, EndAngle, DxfCodes<52>, angle, double),
    DRAFTEL_VALUE(MLineStyle, FillColor, DxfCodes<62>, none, Draftel::Color),
    {"Flags", DxfCodes<70>, none, DRAFTEL_GETTER(MLineStyle, static_cast<std::int16_t>(self.Flags)),
     DRAFTEL_SETTER(MLineStyle, MLineStyleFlags, self.Flags = value)},
    {"Name", DxfCodes<2>, none, DRAFTEL_GETTER(MLineStyle, self.Name()),
     DRAFTEL_SETTER(MLineStyle, std::string, self.SetName(value))},
    DRAFTEL_VALUE(MLineStyle, StartAngle, DxfCodes<51>, angle, double),
};

// Rows are sorted by property name, not by code, and no code occurs twice in this array, which a
// new row has to respect. BlockContentScale is one vector spread over three rows with the
// unrelated codes 47, 49 and 140 for X, Y and Z; each setter changes one component and leaves the
// other two as they were. The four text attachment sides (174, 178, 272, 273) share one enum but
// are stored separately.
const PropertyInfo multiLeaderStyleProperties[] = {
    DRAFTEL_VALUE(MultiLeaderStyle, AlignSpace, DxfCodes<46>, none, double),
    DRAFTEL_REFERENCE(MultiLeaderStyle, Arrowhead, DxfCodes<341>, Tables::BlockRecord),
    DRAFTEL_VALUE(MultiLeaderStyle, ArrowheadSize, DxfCodes<44>, none, double),
    DRAFTEL_REFERENCE(MultiLeaderStyle, BlockContent, DxfCodes<343>, Tables::BlockRecord),
    DRAFTEL_VALUE(MultiLeaderStyle, BlockContentColor, DxfCodes<94>, none, Draftel::Color),
    DRAFTEL_ENUM(MultiLeaderStyle, BlockContentConnection, DxfCodes<177>, Entities::BlockContentConnectionType),
    DRAFTEL_VALUE(MultiLeaderStyle, BlockContentRotation, DxfCodes<141>, angle, double),
    {"BlockContentScaleX", DxfCodes<47>, none, DRAFTEL_GETTER(MultiLeaderStyle, self.BlockContentScale.X),
     DRAFTEL_SETTER(MultiLeaderStyle, double, self.BlockContentScale.X = value)},
    {"BlockContentScaleY", DxfCodes<49>, none, DRAFTEL_GETTER(MultiLeaderStyle, self.BlockContentScale.Y),
     DRAFTEL_SETTER(MultiLeaderStyle, double, self.BlockContentScale.Y = value)},
    {"BlockContentScaleZ", DxfCodes<140>, none, DRAFTEL_GETTER(MultiLeaderStyle, self.BlockContentScale.Z),
     DRAFTEL_SETTER(MultiLeaderStyle, double, self.BlockContentScale.Z = value)},
    DRAFTEL_VALUE(MultiLeaderStyle, BreakGapSize, DxfCodes<143>, none, double),
    DRAFTEL_ENUM(MultiLeaderStyle, ContentType, DxfCodes<170>, Entities::LeaderContentType),
    DRAFTEL_VALUE(MultiLeaderStyle, DefaultTextContents, DxfCodes<300>, none, std::string),
    DRAFTEL_VALUE(MultiLeaderStyle, Description, DxfCodes<3>, none, std::string),
    DRAFTEL_VALUE(MultiLeaderStyle, EnableBlockContentRotation, DxfCodes<294>, none, bool),
    DRAFTEL_VALUE(MultiLeaderStyle, EnableBlockContentScale, DxfCodes<293>, none, bool),
    DRAFTEL_VALUE(MultiLeaderStyle, EnableDogleg, DxfCodes<291>, none, bool),
    DRAFTEL_VALUE(MultiLeaderStyle, EnableLanding, DxfCodes<290>, none, bool),
    DRAFTEL_VALUE(MultiLeaderStyle, FirstSegmentAngleConstraint, DxfCodes<40>, none, double),
    DRAFTEL_VALUE(MultiLeaderStyle, IsAnnotative, DxfCodes<296>, none, bool),
    DRAFTEL_VALUE(MultiLeaderStyle, LandingDistance, DxfCodes<43>, none, double),
    DRAFTEL_VALUE(MultiLeaderStyle, LandingGap, DxfCodes<42>, none, double),
    DRAFTEL_ENUM(MultiLeaderStyle, LeaderDrawOrder, DxfCodes<172>, Entities::LeaderDrawOrderType),
    DRAFTEL_REFERENCE(MultiLeaderStyle, LeaderLineType, DxfCodes<340>, Tables::LineType),
    DRAFTEL_ENUM(MultiLeaderStyle, LeaderLineWeight, DxfCodes<92>, LineWeightType),
    DRAFTEL_VALUE(MultiLeaderStyle, LineColor, DxfCodes<91>, none, Draftel::Color),
    DRAFTEL_VALUE(MultiLeaderStyle, MaxLeaderSegmentsPoints, DxfCodes<90>, none, std::int32_t),
    DRAFTEL_ENUM(MultiLeaderStyle, MultiLeaderDrawOrder, DxfCodes<171>, Entities::MultiLeaderDrawOrderType),
    DRAFTEL_VALUE(MultiLeaderStyle, OverwritePropertyValue, DxfCodes<295>, none, bool),
    DRAFTEL_ENUM(MultiLeaderStyle, PathType, DxfCodes<173>, Entities::MultiLeaderPathType),
    DRAFTEL_VALUE(MultiLeaderStyle, ScaleFactor, DxfCodes<142>, none, double),
    DRAFTEL_VALUE(MultiLeaderStyle, SecondSegmentAngleConstraint, DxfCodes<41>, none, double),
    DRAFTEL_VALUE(MultiLeaderStyle, TextAlignAlwaysLeft, DxfCodes<297>, none, bool),
    DRAFTEL_ENUM(MultiLeaderStyle, TextAlignment, DxfCodes<176>, Entities::TextAlignmentType),
    DRAFTEL_ENUM(MultiLeaderStyle, TextAngle, DxfCodes<175>, Entities::TextAngleType),
    DRAFTEL_ENUM(MultiLeaderStyle, TextAttachmentDirection, DxfCodes<271>, Entities::TextAttachmentDirectionType),
    DRAFTEL_ENUM(MultiLeaderStyle, TextBottomAttachment, DxfCodes<272>, Entities::TextAttachmentType),
    DRAFTEL_VALUE(MultiLeaderStyle, TextColor, DxfCodes<93>, none, Draftel::Color),
    DRAFTEL_VALUE(MultiLeaderStyle, TextFrame, DxfCodes<292>, none, bool),
    DRAFTEL_VALUE(MultiLeaderStyle, TextHeight, DxfCodes<45>, none, double),
    DRAFTEL_ENUM(MultiLeaderStyle, TextLeftAttachment, DxfCodes<174>, Entities::TextAttachmentType),
    DRAFTEL_ENUM(MultiLeaderStyle, TextRightAttachment, DxfCodes<178>, Entities::TextAttachmentType),
    DRAFTEL_REFERENCE(MultiLeaderStyle, TextStyle, DxfCodes<342>, Tables::TextStyle),
    DRAFTEL_ENUM(MultiLeaderStyle, TextTopAttachment, DxfCodes<273>, Entities::TextAttachmentType),
    DRAFTEL_VALUE(MultiLeaderStyle, UnknownFlag298, DxfCodes<298>, none, bool),
};

#undef DRAFTEL_VALUE
#undef DRAFTEL_ENUM
#undef DRAFTEL_REFERENCE
}  // namespace

const ClassInfo& Group::StaticTypeInfo() {
    // The array is handed over by name, and it has static storage duration, so it stays valid for
    // as long as this declaration can be used.
    static const ClassInfo info{"Draftel.Objects.Group", &NonGraphicalObject::StaticTypeInfo(), "GROUP", "AcDbGroup",
                                ObjectKind::Group, false, groupProperties};
    return info;
}

const ClassInfo& MLineStyle::StaticTypeInfo() {
    // The DXF name, the subclass marker and the class name are separate literals whose spelling
    // differs: MLINESTYLE, AcDbMlineStyle with a lower-case l, and MLineStyle. None is derived
    // from another, so a change to one does not carry over.
    static const ClassInfo info{"Draftel.Objects.MLineStyle", &NonGraphicalObject::StaticTypeInfo(), "MLINESTYLE",
                                "AcDbMlineStyle", ObjectKind::MLineStyle, false, mlineStyleProperties};
    return info;
}

const ClassInfo& MultiLeaderStyle::StaticTypeInfo() {
    // The DXF name shortens the class name to MLEADERSTYLE, so it cannot be obtained by
    // upper-casing MultiLeaderStyle. The base is NonGraphicalObject, as for the other two classes
    // here, and its declaration is built first if no earlier call has done so.
    static const ClassInfo info{"Draftel.Objects.MultiLeaderStyle", &NonGraphicalObject::StaticTypeInfo(),
                                "MLEADERSTYLE", "AcDbMLeaderStyle", ObjectKind::MultiLeaderStyle, false,
                                multiLeaderStyleProperties};
    // Callers get a reference to the same object on every call, so its address stays stable and
    // can serve as a base pointer in the way NonGraphicalObject's does above.
    return info;
}

}  // namespace Draftel::Objects
