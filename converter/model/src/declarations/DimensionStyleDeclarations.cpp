// The constant declarations of the dimension style record: one property per dimension variable.
#include "draftel/DxfDeclarations.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/DimensionStyle.h"

namespace Draftel::Tables {

namespace {
using S = DimensionStyle;
using namespace DeclarationShorthands;


// Takes a single code and wraps it in DxfCodes itself, so entries pass a bare number and need no
// parentheses. For example, DRAFTEL_VALUE(TickSize, 142, double) becomes the property "TickSize"
// with code 142, which reads double(self.TickSize) and assigns to the same member. The class is
// fixed to S, so the parameters differ from those of the macros of the same name used for other
// classes; undefining it after the table keeps the definitions apart.
#define DRAFTEL_VALUE(name, code, ValueType)                                               \
    {#name, DxfCodes<code>, none, DRAFTEL_GETTER(S, ValueType(self.name)), \
     DRAFTEL_SETTER(S, ValueType, self.name = value)}
// The value is read as the enum's underlying integer and set as the enum. The enum is a separate
// argument because property and type names do not always match: LinearUnitFormat serves both code
// 273 for the alternate units and code 277 for the main ones, and ZeroHandling serves 78, 284, 285
// and 286. Where a property is named like its enum, the entries qualify the type with its
// namespace.
#define DRAFTEL_ENUM(name, code, Enum)                                                                      \
    {#name, DxfCodes<code>, none, DRAFTEL_GETTER(S, static_cast<std::underlying_type_t<Enum>>(self.name)), \
     DRAFTEL_SETTER(S, Enum, self.name = value)}
// For doubles kept behind an accessor pair. Set##name builds the setter's name, so ScaleFactor
// reads through ScaleFactor() and writes through SetScaleFactor(value), and a member listed this
// way must offer both. Whatever the setter enforces thus holds for writes through the table as
// well. The reference type is fixed to none, which is why the jogged radius angle is written out
// in full in the table: it needs the same accessors but must be marked as an angle.
#define DRAFTEL_CHECKED(name, code)                                                      \
    {#name, DxfCodes<code>, none, DRAFTEL_GETTER(S, self.name()), \
     DRAFTEL_SETTER(S, double, self.Set##name(value))}
// Reads through name() and writes through Set and the name, as DRAFTEL_CHECKED does, but for links
// to other records. The getter widens each link to a CadObject pointer, while the setter takes the
// exact record type, such as TextStyle for code 340 or BlockRecord for 341 to 344. The widening
// compiles only where the compiler knows that the record derives from CadObject, so the record's
// full declaration must be included.
#define DRAFTEL_REFERENCE(name, code, Type)                                                              \
    {#name, DxfCodes<code>, handle, DRAFTEL_GETTER(S, std::shared_ptr<CadObject>(self.name())), \
     DRAFTEL_SETTER(S, std::shared_ptr<Type>, self.Set##name(value))}

// In the declaration order of the record; the four carried-only variables (DIMMZF, DIMMZS, DIMALTMZF,
// DIMALTMZS), the background colour and the prefix and suffix have no group code.
const PropertyInfo dimensionStyleProperties[] = {
    DRAFTEL_VALUE(PostFix, 3, std::string),
    DRAFTEL_VALUE(AlternateDimensioningSuffix, 4, std::string),
    DRAFTEL_CHECKED(ScaleFactor, 40),
    DRAFTEL_CHECKED(ArrowSize, 41),
    DRAFTEL_VALUE(ExtensionLineOffset, 42, double),
    DRAFTEL_VALUE(DimensionLineIncrement, 43, double),
    DRAFTEL_VALUE(ExtensionLineExtension, 44, double),
    DRAFTEL_VALUE(Rounding, 45, double),
    DRAFTEL_VALUE(DimensionLineExtension, 46, double),
    DRAFTEL_VALUE(PlusTolerance, 47, double),
    DRAFTEL_VALUE(MinusTolerance, 48, double),
    DRAFTEL_VALUE(FixedExtensionLineLength, 49, double),
    {"JoggedRadiusDimensionTransverseSegmentAngle", DxfCodes<50>, DxfReferenceType::IsAngle,
     DRAFTEL_GETTER(S, self.JoggedRadiusDimensionTransverseSegmentAngle()),
     DRAFTEL_SETTER(S, double, self.SetJoggedRadiusDimensionTransverseSegmentAngle(value))},
    DRAFTEL_ENUM(TextBackgroundFillMode, 69, DimensionTextBackgroundFillMode),
    DRAFTEL_VALUE(GenerateTolerances, 71, bool),
    DRAFTEL_VALUE(LimitsGeneration, 72, bool),
    DRAFTEL_VALUE(TextInsideHorizontal, 73, bool),
    DRAFTEL_VALUE(TextOutsideHorizontal, 74, bool),
    DRAFTEL_VALUE(SuppressFirstExtensionLine, 75, bool),
    DRAFTEL_VALUE(SuppressSecondExtensionLine, 76, bool),
    DRAFTEL_ENUM(TextVerticalAlignment, 77, DimensionTextVerticalAlignment),
    DRAFTEL_ENUM(ZeroHandling, 78, Draftel::ZeroHandling),
    DRAFTEL_ENUM(AngularZeroHandling, 79, Draftel::AngularZeroHandling),
    DRAFTEL_ENUM(ArcLengthSymbolPosition, 90, Tables::ArcLengthSymbolPosition),
    DRAFTEL_CHECKED(TextHeight, 140),
    DRAFTEL_VALUE(CenterMarkSize, 141, double),
    DRAFTEL_VALUE(TickSize, 142, double),
    DRAFTEL_VALUE(AlternateUnitScaleFactor, 143, double),
    DRAFTEL_VALUE(LinearScaleFactor, 144, double),
    DRAFTEL_VALUE(TextVerticalPosition, 145, double),
    DRAFTEL_VALUE(ToleranceScaleFactor, 146, double),
    DRAFTEL_VALUE(DimensionLineGap, 147, double),
    DRAFTEL_VALUE(AlternateUnitRounding, 148, double),
    DRAFTEL_VALUE(AlternateUnitDimensioning, 170, bool),
    DRAFTEL_VALUE(AlternateUnitDecimalPlaces, 171, std::int16_t),
    DRAFTEL_VALUE(TextOutsideExtensions, 172, bool),
    DRAFTEL_VALUE(SeparateArrowBlocks, 173, bool),
    DRAFTEL_VALUE(TextInsideExtensions, 174, bool),
    DRAFTEL_VALUE(SuppressOutsideExtensions, 175, bool),
    DRAFTEL_VALUE(DimensionLineColor, 176, Draftel::Color),
    DRAFTEL_VALUE(ExtensionLineColor, 177, Draftel::Color),
    DRAFTEL_VALUE(TextColor, 178, Draftel::Color),
    DRAFTEL_VALUE(AngularDecimalPlaces, 179, std::int16_t),
    DRAFTEL_VALUE(DimensionUnit, 270, std::int16_t),
    DRAFTEL_VALUE(DecimalPlaces, 271, std::int16_t),
    DRAFTEL_VALUE(ToleranceDecimalPlaces, 272, std::int16_t),
    DRAFTEL_ENUM(AlternateUnitFormat, 273, Draftel::LinearUnitFormat),
    DRAFTEL_VALUE(AlternateUnitToleranceDecimalPlaces, 274, std::int16_t),
    DRAFTEL_ENUM(AngularUnit, 275, Draftel::AngularUnitFormat),
    DRAFTEL_ENUM(FractionFormat, 276, Draftel::FractionFormat),
    DRAFTEL_ENUM(LinearUnitFormat, 277, Draftel::LinearUnitFormat),
    DRAFTEL_VALUE(DecimalSeparator, 278, char16_t),
    DRAFTEL_ENUM(TextMovement, 279, Tables::TextMovement),
    DRAFTEL_ENUM(TextHorizontalAlignment, 280, DimensionTextHorizontalAlignment),
    DRAFTEL_VALUE(SuppressFirstDimensionLine, 281, bool),
    DRAFTEL_VALUE(SuppressSecondDimensionLine, 282, bool),
    DRAFTEL_ENUM(ToleranceAlignment, 283, Tables::ToleranceAlignment),
    DRAFTEL_ENUM(ToleranceZeroHandling, 284, Draftel::ZeroHandling),
    DRAFTEL_ENUM(AlternateUnitZeroHandling, 285, Draftel::ZeroHandling),
    DRAFTEL_ENUM(AlternateUnitToleranceZeroHandling, 286, Draftel::ZeroHandling),
    DRAFTEL_VALUE(DimensionFit, 287, std::int16_t),
    DRAFTEL_VALUE(CursorUpdate, 288, bool),
    DRAFTEL_ENUM(DimensionTextArrowFit, 289, TextArrowFitType),
    DRAFTEL_VALUE(IsExtensionLineLengthFixed, 290, bool),
    DRAFTEL_ENUM(TextDirection, 295, Tables::TextDirection),
    DRAFTEL_REFERENCE(Style, 340, TextStyle),
    DRAFTEL_REFERENCE(LeaderArrow, 341, BlockRecord),
    DRAFTEL_REFERENCE(ArrowBlock, 342, BlockRecord),
    DRAFTEL_REFERENCE(DimArrow1, 343, BlockRecord),
    DRAFTEL_REFERENCE(DimArrow2, 344, BlockRecord),
    DRAFTEL_REFERENCE(LineType, 345, Tables::LineType),
    DRAFTEL_REFERENCE(LineTypeExt1, 346, Tables::LineType),
    DRAFTEL_REFERENCE(LineTypeExt2, 347, Tables::LineType),
    DRAFTEL_ENUM(DimensionLineWeight, 371, LineWeightType),
    DRAFTEL_ENUM(ExtensionLineWeight, 372, LineWeightType),
};

#undef DRAFTEL_VALUE
#undef DRAFTEL_ENUM
#undef DRAFTEL_CHECKED
#undef DRAFTEL_REFERENCE
}  // namespace

// Dimension styles are table records, so the chain goes up through TableEntry and not through the
// entity or non-graphical object bases.
const ClassInfo& DimensionStyle::StaticTypeInfo() {
    // Built on the first call, after the base's info, which is requested as an argument. The
    // property table is a constant of this source file, so a new dimension variable takes a member
    // in DimensionStyle and an entry in the table; nothing here needs to change.
    static const ClassInfo info{"Draftel.Tables.DimensionStyle", &TableEntry::StaticTypeInfo(), "DIMSTYLE",
                                "AcDbDimStyleTableRecord", ObjectKind::DimensionStyle, false,
                                dimensionStyleProperties};
    // Every call returns the same object, so its address can stand for the class.
    return info;
}

}  // namespace Draftel::Tables
