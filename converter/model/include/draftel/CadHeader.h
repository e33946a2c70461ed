/*
 * Keeps a drawing's settings and ties some of them to shared records. Names, axes and elevations
 * of the coordinate systems live in four UCS records; the dimension variables offered as accessors
 * live in one style, separate from the current dimension style. The current layer, line type and
 * styles are held too, but Document decides how they are read: while it is null the held entry is
 * the answer, otherwise its name is looked up in the document. The inline views dereference the
 * held pointers unchecked, so all ten must be non-null from construction on.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <string>

#include "draftel/ACadVersion.h"
#include "draftel/Color.h"
#include "draftel/DateTime.h"
#include "draftel/HeaderTypes.h"
#include "draftel/LineWeightType.h"
#include "draftel/Tables/BlockTypeFlags.h"
#include "draftel/Tables/DimensionStyle.h"
#include "draftel/Tables/Layer.h"
#include "draftel/Tables/LineType.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/Tables/UCS.h"
#include "draftel/UnitFormatTypes.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"

namespace Draftel {

// Declared rather than included because CadDocument.h itself includes this header; a pointer
// member needs no more than the name.
class CadDocument;

// The drawing's header variables. Plain members store any value of their type; the accessors below
// check their values or are views of the entries and records the header holds. Comments name the
// variable a member stands for. GetHeaderMap (CadSystemVariable.h) lists them by variable name.
class CadHeader {
public:
    // Being explicit, it keeps a bare ACadVersion from turning into a header by implicit
    // conversion. Version has no initialiser of its own, so its first value has to come from here.
    explicit CadHeader(ACadVersion version = ACadVersion::AC1032);
    // A copy would share the entries, the style and the UCS records through its shared pointers,
    // so an edit to one header would show in the other. Deleting the copy also leaves the class
    // without move operations.
    CadHeader(const CadHeader&) = delete;
    // Assignment is refused for the same reason; it would also bring over the other header's
    // Document pointer.
    CadHeader& operator=(const CadHeader&) = delete;

    // Not owning: the document holds its header by shared pointer, so an owning pointer back would
    // form a cycle that is never freed. Holding a header therefore does not keep its document
    // alive.
    CadDocument* Document = nullptr;
    // Assign through SetVersion so that MaintenanceVersion follows.
    ACadVersion Version;
    // "$DWGCODEPAGE"
    std::string CodePage = "ANSI_1252";
    // "$HANDSEED": greater than every handle the document handed out.
    std::uint64_t HandleSeed = 1;

    // Stores the version and sets MaintenanceVersion from it.
    void SetVersion(ACadVersion value);
    // "$ACADVER": the version's name; setting reads the name back into a version.
    std::string VersionString() const;
    // Takes the member name, not the number behind it: "AC1018" stands for the enum value 25.
    void SetVersionString(const std::string& value);
    // The name of the version ("AC1018").
    std::string ToString() const { return VersionString(); }

    // "$INTERSECTIONDISPLAY", "$OLESTARTUP", "$OBSCOLOR", "$OBSLTYPE"
    std::uint8_t IntersectionDisplay = 0;
    // The four variable names above go in the order of the members, so this one is "$OLESTARTUP".
    bool LoadOLEObject = false;
    Draftel::Color ObscuredColor = Draftel::Color::ByBlock;
    // An unsigned byte with no range check, so any number from 0 to 255 can be stored.
    std::uint8_t ObscuredType = 0;
    // Values without a variable name; the reader sets them from the header section.
    std::int16_t StackedTextAlignment = 1;
    // A public member without a check, so unlike TextQuality below it also takes values outside 0
    // to 100.
    std::int16_t StackedTextSizePercentage = 70;
    // 0 to 2047
    std::int16_t SurfaceIsolineCount() const { return surfaceIsolineCount_; }
    // Needs a setter because a public 16-bit member would also take negative numbers and values up
    // to 32767. The count starts at 4.
    void SetSurfaceIsolineCount(std::int16_t value);
    // 0 to 100
    std::int16_t TextQuality() const { return textQuality_; }
    // Starts at 50, the middle of its range.
    void SetTextQuality(std::int16_t value);

    // Range-checked variables: a value outside the range (or not a number) is refused and the old one stays.
    // "$AUPREC", 0 to 8
    std::int16_t AngularUnitPrecision() const { return angularUnitPrecision_; }
    // Guards the precision of angles in general. The angular precision of dimensions,
    // DimensionAngularDimensionDecimalPlaces, is a separate value without this check.
    void SetAngularUnitPrecision(std::int16_t value);
    // "$LUPREC", 0 to 8
    std::int16_t LinearUnitPrecision() const { return linearUnitPrecision_; }
    // For example 8 is accepted, while 9 is refused and leaves the earlier precision, at first 4,
    // in place.
    void SetLinearUnitPrecision(std::int16_t value);
    // "$FACETRES", 0.01 to 10.0
    double FacetResolution() const { return facetResolution_; }
    // NaN compares false against both bounds, so a test that merely looks for values below 0.01 or
    // above 10.0 would let it in; it has to be caught as well.
    void SetFacetResolution(double value);
    // "$STEPSPERSEC", 1 to 30
    double StepsPerSecond() const { return stepsPerSecond_; }
    // Held as a double, so fractions such as 2.5 are within range.
    void SetStepsPerSecond(double value);

    // The current entries. Without a document the header's own entries; with one, the document's
    // entry of the held entry's name, looked up on every read (a missing name is a missing-key error).
    // Setting a name with a document takes the document's entry of that name, and fails, keeping the
    // held entry, when there is none. Setting an entry stores it; null is refused.
    std::shared_ptr<Tables::Layer> CurrentLayer() const;
    // With a document the read goes by name, so CurrentLayer can return another object than the
    // one passed here when both bear the same name.
    void SetCurrentLayer(std::shared_ptr<Tables::Layer> value);
    // Returned by value, unlike the UCS records below: with a document the result comes from a
    // lookup and is not the header's own member, so a reference would have nothing lasting to
    // refer to.
    std::shared_ptr<Tables::LineType> CurrentLineType() const;
    // Null has to be refused because CurrentLineTypeName calls Name on the held entry without a
    // check.
    void SetCurrentLineType(std::shared_ptr<Tables::LineType> value);
    // Since the lookup runs on every read, taking the entry out of the document later can turn a
    // read that worked before into a missing-key error.
    std::shared_ptr<Tables::TextStyle> CurrentTextStyle() const;
    void SetCurrentTextStyle(std::shared_ptr<Tables::TextStyle> value);
    // Code that needs several values of the style should keep the returned pointer: each call
    // repeats the lookup and can find another entry once the table has changed.
    std::shared_ptr<Tables::DimensionStyle> CurrentDimensionStyle() const;
    // The Dimension accessors further down do not read this entry; they read
    // dimensionStyleOverrides_.
    void SetCurrentDimensionStyle(std::shared_ptr<Tables::DimensionStyle> value);
    std::shared_ptr<Tables::TextStyle> DimensionTextStyle() const;
    // Held apart from the current text style although both are TextStyle entries, so plain text
    // and dimensions can use different ones.
    void SetDimensionTextStyle(std::shared_ptr<Tables::TextStyle> value);

    // "$CLAYER"
    std::string CurrentLayerName() const { return currentLayer_->Name(); }
    // CurrentLayerName reads the held entry directly and needs no lookup, so it still answers
    // where CurrentLayer would fail on a missing name.
    void SetCurrentLayerName(const std::string& value);
    // "$CELTYPE"
    std::string CurrentLineTypeName() const { return currentLineType_->Name(); }
    // No copy of the name is kept: CurrentLineTypeName asks the held entry each time, so a renamed
    // entry shows its new name at once.
    void SetCurrentLineTypeName(const std::string& value);
    // "$TEXTSTYLE"
    std::string CurrentTextStyleName() const { return currentTextStyle_->Name(); }
    // With a document this picks an entry and does not rename one. SetUcsName below, by contrast,
    // changes the record's own name.
    void SetCurrentTextStyleName(const std::string& value);
    // "$DIMSTYLE"
    std::string CurrentDimensionStyleName() const { return currentDimensionStyle_->Name(); }
    // After a failed call CurrentDimensionStyleName still gives the earlier style's name, because
    // that entry is still the held one.
    void SetCurrentDimensionStyleName(const std::string& value);
    // "$DIMTXSTY"
    std::string DimensionTextStyleName() const { return dimensionTextStyle_->Name(); }
    // This name comes from an entry held by the header itself, while the height, colour and
    // placement of dimension text come from the override style.
    void SetDimensionTextStyleName(const std::string& value);

    // The coordinate-system records; they belong to no table. Null is refused.
    const std::shared_ptr<Tables::UCS>& ModelSpaceUcs() const { return modelSpaceUcs_; }
    // Replacing the record changes name, origin, both axes and elevation in one step, since the
    // model space views below read them all from it.
    void SetModelSpaceUcs(std::shared_ptr<Tables::UCS> value);
    // A reference to the member, with no lookup, since the record belongs to no table. Copy the
    // pointer if the old record is still needed after SetModelSpaceUcsBase.
    const std::shared_ptr<Tables::UCS>& ModelSpaceUcsBase() const { return modelSpaceUcsBase_; }
    // Of the base record the header's own views show just the name, through UcsBaseName; its
    // origin and axes are reached through ModelSpaceUcsBase.
    void SetModelSpaceUcsBase(std::shared_ptr<Tables::UCS> value);
    // The pointer is const but the record is not: writing through it changes what the paper space
    // views return.
    const std::shared_ptr<Tables::UCS>& PaperSpaceUcs() const { return paperSpaceUcs_; }
    // PaperSpaceName and the views after it follow this pointer without a check, so a null stored
    // here would break them all.
    void SetPaperSpaceUcs(std::shared_ptr<Tables::UCS> value);
    const std::shared_ptr<Tables::UCS>& PaperSpaceUcsBase() const { return paperSpaceUcsBase_; }
    // The base is a pointer of its own, so it can name a different coordinate system from
    // PaperSpaceUcs.
    void SetPaperSpaceUcsBase(std::shared_ptr<Tables::UCS> value);

    // Views of the coordinate-system records; names change through the record's own renaming.
    // "$UCSNAME", "$UCSORG", "$UCSXDIR", "$UCSYDIR", "$ELEVATION"
    std::string UcsName() const { return modelSpaceUcs_->Name(); }
    // Renames the shared record in place, so whoever else holds it from ModelSpaceUcs sees the new
    // name too.
    void SetUcsName(const std::string& value) { modelSpaceUcs_->SetName(value); }
    // Hands out a copy: changing a component of the result leaves the record as it was, so the
    // whole point has to be written back with SetModelSpaceOrigin.
    Vexmath::XYZ ModelSpaceOrigin() const { return modelSpaceUcs_->Origin; }
    // The value is stored in the record, not in the header, so it no longer shows here once
    // SetModelSpaceUcs has put another record in place.
    void SetModelSpaceOrigin(const Vexmath::XYZ& value) { modelSpaceUcs_->Origin = value; }
    Vexmath::XYZ ModelSpaceXAxis() const { return modelSpaceUcs_->XAxis; }
    // Stored as given, neither normalised nor compared with the Y axis. Turning the system takes
    // both setters: after setting X to (0,1,0) alone, Y still points where it did.
    void SetModelSpaceXAxis(const Vexmath::XYZ& value) { modelSpaceUcs_->XAxis = value; }
    Vexmath::XYZ ModelSpaceYAxis() const { return modelSpaceUcs_->YAxis; }
    // Leaves X as it is. To turn the world axes by 90 degrees about Z, pass (0,1,0) for X and
    // (-1,0,0) here.
    void SetModelSpaceYAxis(const Vexmath::XYZ& value) { modelSpaceUcs_->YAxis = value; }
    double Elevation() const { return modelSpaceUcs_->Elevation; }
    // Kept apart from the Z of the origin: setting 5 here does not move ModelSpaceOrigin.
    void SetElevation(double value) { modelSpaceUcs_->Elevation = value; }
    // "$UCSORTHOVIEW", "$PUCSORTHOVIEW": the orthographic view the UCS of model and paper space was
    // set from (0 none, 1 top, 2 bottom, 3 front, 4 back, 5 left, 6 right).
    std::int16_t UcsOrthographicType = 0;
    // A plain number: the range 0 to 6 is not enforced, and setting it does not turn the paper
    // space axes to match.
    std::int16_t PaperSpaceUcsOrthographicType = 0;
    // "$UCSBASE"
    std::string UcsBaseName() const { return modelSpaceUcsBase_->Name(); }
    // Gives the current base record a new name; it does not choose another record.
    // SetModelSpaceUcsBase does that.
    void SetUcsBaseName(const std::string& value) { modelSpaceUcsBase_->SetName(value); }
    // "$PUCSNAME", "$PUCSORG", "$PUCSXDIR", "$PUCSYDIR", "$PELEVATION"
    std::string PaperSpaceName() const { return paperSpaceUcs_->Name(); }
    // Despite the shorter name, this is the name of the paper space UCS record and not of a layout
    // or block.
    void SetPaperSpaceName(const std::string& value) { paperSpaceUcs_->SetName(value); }
    Vexmath::XYZ PaperSpaceUcsOrigin() const { return paperSpaceUcs_->Origin; }
    // Writes to the record behind PaperSpaceUcs, so model space keeps its origin as long as the
    // two pointers refer to different records.
    void SetPaperSpaceUcsOrigin(const Vexmath::XYZ& value) { paperSpaceUcs_->Origin = value; }
    Vexmath::XYZ PaperSpaceUcsXAxis() const { return paperSpaceUcs_->XAxis; }
    // As in model space, X and Y are written one at a time; between the two calls the pair may not
    // be perpendicular.
    void SetPaperSpaceUcsXAxis(const Vexmath::XYZ& value) { paperSpaceUcs_->XAxis = value; }
    Vexmath::XYZ PaperSpaceUcsYAxis() const { return paperSpaceUcs_->YAxis; }
    void SetPaperSpaceUcsYAxis(const Vexmath::XYZ& value) { paperSpaceUcs_->YAxis = value; }
    double PaperSpaceElevation() const { return paperSpaceUcs_->Elevation; }
    // Has no link to the Z of PaperSpaceUcsOrigin, so a change of height may have to be made in
    // both.
    void SetPaperSpaceElevation(double value) { paperSpaceUcs_->Elevation = value; }
    // "$PUCSBASE"
    std::string PaperSpaceBaseName() const { return paperSpaceUcsBase_->Name(); }
    // Renames in place like SetUcsBaseName, so other holders of the base record are affected as
    // well.
    void SetPaperSpaceBaseName(const std::string& value) { paperSpaceUcsBase_->SetName(value); }

    // The store of the dimension variables that are views of a style: a free style "override".
    const std::shared_ptr<Tables::DimensionStyle>& DimensionstyleOverrides() const { return dimensionStyleOverrides_; }

    // Dimension variables that are views of DimensionstyleOverrides; setting one goes through the
    // style's own setter and its checks.
    std::int16_t DimensionAngularDimensionDecimalPlaces() const { return dimensionStyleOverrides_->AngularDecimalPlaces; }
    // Assigns the style's member directly, as nearly all setters of this group do, so the value is
    // stored as given. Four call a method of the style instead: those for arrow size, scale
    // factor, text height and the jogged radius angle.
    void SetDimensionAngularDimensionDecimalPlaces(std::int16_t value) { dimensionStyleOverrides_->AngularDecimalPlaces = value; }
    bool DimensionAlternateUnitDimensioning() const { return dimensionStyleOverrides_->AlternateUnitDimensioning; }
    // Switching alternate units off keeps their format, factor and decimals, so switching them on
    // again brings back the same settings.
    void SetDimensionAlternateUnitDimensioning(bool value) { dimensionStyleOverrides_->AlternateUnitDimensioning = value; }
    std::int16_t DimensionAlternateUnitDecimalPlaces() const { return dimensionStyleOverrides_->AlternateUnitDecimalPlaces; }
    // Does not carry over to the tolerance decimals of the alternate units; a change of precision
    // may need both setters.
    void SetDimensionAlternateUnitDecimalPlaces(std::int16_t value) { dimensionStyleOverrides_->AlternateUnitDecimalPlaces = value; }
    double DimensionAlternateUnitScaleFactor() const { return dimensionStyleOverrides_->AlternateUnitScaleFactor; }
    // Zero, negative numbers and NaN are stored too, so a caller that needs a usable factor has to
    // check it first.
    void SetDimensionAlternateUnitScaleFactor(double value) { dimensionStyleOverrides_->AlternateUnitScaleFactor = value; }
    double DimensionAltMzf() const { return dimensionStyleOverrides_->AltMzf; }
    void SetDimensionAltMzf(double value) { dimensionStyleOverrides_->AltMzf = value; }
    std::optional<std::string> DimensionAltMzs() const { return dimensionStyleOverrides_->AltMzs; }
    // Absent and empty are different states here: passing nullopt removes a text set before, while
    // an empty string stays as a present value.
    void SetDimensionAltMzs(const std::optional<std::string>& value) { dimensionStyleOverrides_->AltMzs = value; }
    double DimensionAlternateUnitRounding() const { return dimensionStyleOverrides_->AlternateUnitRounding; }
    // A separate step from DimensionRounding, which belongs to the main units; neither is derived
    // from the other.
    void SetDimensionAlternateUnitRounding(double value) { dimensionStyleOverrides_->AlternateUnitRounding = value; }
    std::int16_t DimensionAlternateUnitToleranceDecimalPlaces() const { return dimensionStyleOverrides_->AlternateUnitToleranceDecimalPlaces; }
    void SetDimensionAlternateUnitToleranceDecimalPlaces(std::int16_t value) { dimensionStyleOverrides_->AlternateUnitToleranceDecimalPlaces = value; }
    Draftel::ZeroHandling DimensionAlternateUnitToleranceZeroHandling() const { return dimensionStyleOverrides_->AlternateUnitToleranceZeroHandling; }
    // Main units, alternate units and the tolerances of each have a zero handling of their own;
    // setting one leaves the other three alone.
    void SetDimensionAlternateUnitToleranceZeroHandling(Draftel::ZeroHandling value) { dimensionStyleOverrides_->AlternateUnitToleranceZeroHandling = value; }
    Draftel::LinearUnitFormat DimensionAlternateUnitFormat() const { return dimensionStyleOverrides_->AlternateUnitFormat; }
    // The namespace is needed in front of the type: this class has a member called
    // LinearUnitFormat, which hides the enum of that name inside the class.
    void SetDimensionAlternateUnitFormat(Draftel::LinearUnitFormat value) { dimensionStyleOverrides_->AlternateUnitFormat = value; }
    Draftel::ZeroHandling DimensionAlternateUnitZeroHandling() const { return dimensionStyleOverrides_->AlternateUnitZeroHandling; }
    void SetDimensionAlternateUnitZeroHandling(Draftel::ZeroHandling value) { dimensionStyleOverrides_->AlternateUnitZeroHandling = value; }
    std::string DimensionAlternateDimensioningSuffix() const { return dimensionStyleOverrides_->AlternateDimensioningSuffix; }
    // A plain string, so unlike DimensionAltMzs it cannot tell an absent text from an empty one.
    void SetDimensionAlternateDimensioningSuffix(const std::string& value) { dimensionStyleOverrides_->AlternateDimensioningSuffix = value; }
    Draftel::Tables::ArcLengthSymbolPosition DimensionArcLengthSymbolPosition() const { return dimensionStyleOverrides_->ArcLengthSymbolPosition; }
    void SetDimensionArcLengthSymbolPosition(Draftel::Tables::ArcLengthSymbolPosition value) { dimensionStyleOverrides_->ArcLengthSymbolPosition = value; }
    double DimensionArrowSize() const { return dimensionStyleOverrides_->ArrowSize(); }
    // The size sits behind accessors in the style, so the value meets the style's check on its way
    // in.
    void SetDimensionArrowSize(double value) { dimensionStyleOverrides_->SetArrowSize(value); }
    Draftel::Tables::TextArrowFitType DimensionDimensionTextArrowFit() const { return dimensionStyleOverrides_->DimensionTextArrowFit; }
    void SetDimensionDimensionTextArrowFit(Draftel::Tables::TextArrowFitType value) { dimensionStyleOverrides_->DimensionTextArrowFit = value; }
    Draftel::AngularUnitFormat DimensionAngularUnit() const { return dimensionStyleOverrides_->AngularUnit; }
    // Separate from the header's own AngularUnit ("$AUNITS"): dimensions can show angles in
    // another format than the rest of the drawing.
    void SetDimensionAngularUnit(Draftel::AngularUnitFormat value) { dimensionStyleOverrides_->AngularUnit = value; }
    Draftel::AngularZeroHandling DimensionAngularZeroHandling() const { return dimensionStyleOverrides_->AngularZeroHandling; }
    // Angles use another enum than the ZeroHandling of lengths, so a value of one cannot be passed
    // for the other by mistake.
    void SetDimensionAngularZeroHandling(Draftel::AngularZeroHandling value) { dimensionStyleOverrides_->AngularZeroHandling = value; }
    double DimensionCenterMarkSize() const { return dimensionStyleOverrides_->CenterMarkSize; }
    // The sign is kept and has a meaning: a negative size asks for centre lines, not for the mark
    // alone.
    void SetDimensionCenterMarkSize(double value) { dimensionStyleOverrides_->CenterMarkSize = value; }
    Draftel::Color DimensionLineColor() const { return dimensionStyleOverrides_->DimensionLineColor; }
    // Dimension line, extension lines and text have a colour each, so a uniform look takes three
    // setters.
    void SetDimensionLineColor(const Draftel::Color& value) { dimensionStyleOverrides_->DimensionLineColor = value; }
    Draftel::Color DimensionExtensionLineColor() const { return dimensionStyleOverrides_->ExtensionLineColor; }
    void SetDimensionExtensionLineColor(const Draftel::Color& value) { dimensionStyleOverrides_->ExtensionLineColor = value; }
    Draftel::Color DimensionTextColor() const { return dimensionStyleOverrides_->TextColor; }
    void SetDimensionTextColor(const Draftel::Color& value) { dimensionStyleOverrides_->TextColor = value; }
    std::int16_t DimensionDecimalPlaces() const { return dimensionStyleOverrides_->DecimalPlaces; }
    // Not bound by the limit of LinearUnitPrecision: 12 is stored here, while
    // SetLinearUnitPrecision refuses it.
    void SetDimensionDecimalPlaces(std::int16_t value) { dimensionStyleOverrides_->DecimalPlaces = value; }
    double DimensionLineExtension() const { return dimensionStyleOverrides_->DimensionLineExtension; }
    // Easily confused with DimensionExtensionLineExtension: this length belongs to the dimension
    // line, the other one to the extension lines.
    void SetDimensionLineExtension(double value) { dimensionStyleOverrides_->DimensionLineExtension = value; }
    double DimensionLineIncrement() const { return dimensionStyleOverrides_->DimensionLineIncrement; }
    void SetDimensionLineIncrement(double value) { dimensionStyleOverrides_->DimensionLineIncrement = value; }
    char16_t DimensionDecimalSeparator() const { return dimensionStyleOverrides_->DecimalSeparator; }
    // One UTF-16 unit, which is enough for a point or a comma but not for a character that needs a
    // surrogate pair.
    void SetDimensionDecimalSeparator(char16_t value) { dimensionStyleOverrides_->DecimalSeparator = value; }
    double DimensionExtensionLineExtension() const { return dimensionStyleOverrides_->ExtensionLineExtension; }
    void SetDimensionExtensionLineExtension(double value) { dimensionStyleOverrides_->ExtensionLineExtension = value; }
    double DimensionExtensionLineOffset() const { return dimensionStyleOverrides_->ExtensionLineOffset; }
    // Offset and extension concern opposite ends of an extension line: the gap next to the
    // measured point, and the overrun past the dimension line.
    void SetDimensionExtensionLineOffset(double value) { dimensionStyleOverrides_->ExtensionLineOffset = value; }
    std::int16_t DimensionFit() const { return dimensionStyleOverrides_->DimensionFit; }
    // A number beside the enum in DimensionDimensionTextArrowFit; writing one does not translate
    // into the other.
    void SetDimensionFit(std::int16_t value) { dimensionStyleOverrides_->DimensionFit = value; }
    Draftel::FractionFormat DimensionFractionFormat() const { return dimensionStyleOverrides_->FractionFormat; }
    void SetDimensionFractionFormat(Draftel::FractionFormat value) { dimensionStyleOverrides_->FractionFormat = value; }
    double DimensionFixedExtensionLineLength() const { return dimensionStyleOverrides_->FixedExtensionLineLength; }
    // Storing a length does not switch it on: DimensionIsExtensionLineLengthFixed must be set as
    // well, and clearing that flag later keeps the length.
    void SetDimensionFixedExtensionLineLength(double value) { dimensionStyleOverrides_->FixedExtensionLineLength = value; }
    bool DimensionIsExtensionLineLengthFixed() const { return dimensionStyleOverrides_->IsExtensionLineLengthFixed; }
    void SetDimensionIsExtensionLineLengthFixed(bool value) { dimensionStyleOverrides_->IsExtensionLineLengthFixed = value; }
    double DimensionLineGap() const { return dimensionStyleOverrides_->DimensionLineGap; }
    // The sign is kept here too: a negative gap asks for a frame around the dimension text.
    void SetDimensionLineGap(double value) { dimensionStyleOverrides_->DimensionLineGap = value; }
    double DimensionJoggedRadiusDimensionTransverseSegmentAngle() const { return dimensionStyleOverrides_->JoggedRadiusDimensionTransverseSegmentAngle(); }
    // The limits for this angle are kept in the style and not here, so code that works on
    // DimensionstyleOverrides meets the same ones.
    void SetDimensionJoggedRadiusDimensionTransverseSegmentAngle(double value) { dimensionStyleOverrides_->SetJoggedRadiusDimensionTransverseSegmentAngle(value); }
    Draftel::Tables::DimensionTextHorizontalAlignment DimensionTextHorizontalAlignment() const { return dimensionStyleOverrides_->TextHorizontalAlignment; }
    // Method and enum share a name, so inside this class the type has to be written with its
    // namespace; the bare name means the method.
    void SetDimensionTextHorizontalAlignment(Draftel::Tables::DimensionTextHorizontalAlignment value) { dimensionStyleOverrides_->TextHorizontalAlignment = value; }
    double DimensionLinearScaleFactor() const { return dimensionStyleOverrides_->LinearScaleFactor; }
    // Applies to the measured length and not to the drawn size, which DimensionScaleFactor
    // governs. With 2.0 here, a line of 3 units is labelled 6.
    void SetDimensionLinearScaleFactor(double value) { dimensionStyleOverrides_->LinearScaleFactor = value; }
    bool DimensionLimitsGeneration() const { return dimensionStyleOverrides_->LimitsGeneration; }
    // Does not clear DimensionGenerateTolerances, nor the other way round. Both flags can be true
    // at once, so a caller switching from one form to the other has to reset the first.
    void SetDimensionLimitsGeneration(bool value) { dimensionStyleOverrides_->LimitsGeneration = value; }
    Draftel::LinearUnitFormat DimensionLinearUnitFormat() const { return dimensionStyleOverrides_->LinearUnitFormat; }
    // Concerns dimensions; the header's LinearUnitFormat member ("$LUNITS") is another value and
    // does not follow.
    void SetDimensionLinearUnitFormat(Draftel::LinearUnitFormat value) { dimensionStyleOverrides_->LinearUnitFormat = value; }
    Draftel::LineWeightType DimensionLineWeight() const { return dimensionStyleOverrides_->DimensionLineWeight; }
    void SetDimensionLineWeight(Draftel::LineWeightType value) { dimensionStyleOverrides_->DimensionLineWeight = value; }
    Draftel::LineWeightType ExtensionLineWeight() const { return dimensionStyleOverrides_->ExtensionLineWeight; }
    // Lacks the Dimension prefix of its neighbours but is stored in the same override style. The
    // weight of the dimension line is separate.
    void SetExtensionLineWeight(Draftel::LineWeightType value) { dimensionStyleOverrides_->ExtensionLineWeight = value; }
    double DimensionMzf() const { return dimensionStyleOverrides_->Mzf; }
    void SetDimensionMzf(double value) { dimensionStyleOverrides_->Mzf = value; }
    std::optional<std::string> DimensionMzs() const { return dimensionStyleOverrides_->Mzs; }
    // Takes an optional like the alternate-unit text, while DimensionPostFix next to it is a plain
    // string that cannot be absent.
    void SetDimensionMzs(const std::optional<std::string>& value) { dimensionStyleOverrides_->Mzs = value; }
    std::string DimensionPostFix() const { return dimensionStyleOverrides_->PostFix; }
    void SetDimensionPostFix(const std::string& value) { dimensionStyleOverrides_->PostFix = value; }
    double DimensionRounding() const { return dimensionStyleOverrides_->Rounding; }
    // Rounding changes the value, the decimals just its display: with 0.25 here, two decimal
    // places are needed to show 3.25 in full.
    void SetDimensionRounding(double value) { dimensionStyleOverrides_->Rounding = value; }
    bool DimensionSeparateArrowBlocks() const { return dimensionStyleOverrides_->SeparateArrowBlocks; }
    // When set, the two arrowheads come from DimensionBlockNameFirst and DimensionBlockNameSecond
    // instead of DimensionBlockName. Those names are stored in the header, and this flag does not
    // fill them in.
    void SetDimensionSeparateArrowBlocks(bool value) { dimensionStyleOverrides_->SeparateArrowBlocks = value; }
    double DimensionScaleFactor() const { return dimensionStyleOverrides_->ScaleFactor(); }
    // Passes the style's check, which DimensionLinearScaleFactor does not, so the two setters can
    // treat the same number differently.
    void SetDimensionScaleFactor(double value) { dimensionStyleOverrides_->SetScaleFactor(value); }
    bool DimensionSuppressFirstDimensionLine() const { return dimensionStyleOverrides_->SuppressFirstDimensionLine; }
    // Covers one half of the dimension line; hiding the whole line takes the flag for the second
    // half as well.
    void SetDimensionSuppressFirstDimensionLine(bool value) { dimensionStyleOverrides_->SuppressFirstDimensionLine = value; }
    bool DimensionSuppressSecondDimensionLine() const { return dimensionStyleOverrides_->SuppressSecondDimensionLine; }
    void SetDimensionSuppressSecondDimensionLine(bool value) { dimensionStyleOverrides_->SuppressSecondDimensionLine = value; }
    bool DimensionSuppressFirstExtensionLine() const { return dimensionStyleOverrides_->SuppressFirstExtensionLine; }
    // Extension lines have their own pair of flags, independent of the pair for the dimension
    // line.
    void SetDimensionSuppressFirstExtensionLine(bool value) { dimensionStyleOverrides_->SuppressFirstExtensionLine = value; }
    bool DimensionSuppressSecondExtensionLine() const { return dimensionStyleOverrides_->SuppressSecondExtensionLine; }
    void SetDimensionSuppressSecondExtensionLine(bool value) { dimensionStyleOverrides_->SuppressSecondExtensionLine = value; }
    bool DimensionSuppressOutsideExtensions() const { return dimensionStyleOverrides_->SuppressOutsideExtensions; }
    void SetDimensionSuppressOutsideExtensions(bool value) { dimensionStyleOverrides_->SuppressOutsideExtensions = value; }
    Draftel::Tables::DimensionTextVerticalAlignment DimensionTextVerticalAlignment() const { return dimensionStyleOverrides_->TextVerticalAlignment; }
    void SetDimensionTextVerticalAlignment(Draftel::Tables::DimensionTextVerticalAlignment value) { dimensionStyleOverrides_->TextVerticalAlignment = value; }
    std::int16_t DimensionToleranceDecimalPlaces() const { return dimensionStyleOverrides_->ToleranceDecimalPlaces; }
    void SetDimensionToleranceDecimalPlaces(std::int16_t value) { dimensionStyleOverrides_->ToleranceDecimalPlaces = value; }
    double DimensionToleranceScaleFactor() const { return dimensionStyleOverrides_->ToleranceScaleFactor; }
    // Relative to the dimension text: with a text height of 2.5 and 0.5 here, tolerances are drawn
    // 1.25 high.
    void SetDimensionToleranceScaleFactor(double value) { dimensionStyleOverrides_->ToleranceScaleFactor = value; }
    Draftel::Tables::DimensionTextBackgroundFillMode DimensionTextBackgroundFillMode() const { return dimensionStyleOverrides_->TextBackgroundFillMode; }
    void SetDimensionTextBackgroundFillMode(Draftel::Tables::DimensionTextBackgroundFillMode value) { dimensionStyleOverrides_->TextBackgroundFillMode = value; }
    Draftel::Color DimensionTextBackgroundColor() const { return dimensionStyleOverrides_->TextBackgroundColor; }
    // The colour is stored whatever the fill mode is; to have it used,
    // DimensionTextBackgroundFillMode must be set to match.
    void SetDimensionTextBackgroundColor(const Draftel::Color& value) { dimensionStyleOverrides_->TextBackgroundColor = value; }
    bool DimensionTextInsideHorizontal() const { return dimensionStyleOverrides_->TextInsideHorizontal; }
    // Text inside and outside the extension lines has a flag each, so text that is horizontal
    // everywhere needs DimensionTextOutsideHorizontal too.
    void SetDimensionTextInsideHorizontal(bool value) { dimensionStyleOverrides_->TextInsideHorizontal = value; }
    bool DimensionTextInsideExtensions() const { return dimensionStyleOverrides_->TextInsideExtensions; }
    void SetDimensionTextInsideExtensions(bool value) { dimensionStyleOverrides_->TextInsideExtensions = value; }
    double DimensionMinusTolerance() const { return dimensionStyleOverrides_->MinusTolerance; }
    // Kept with the sign it is given and separate from DimensionPlusTolerance, so a symmetrical
    // tolerance takes both setters.
    void SetDimensionMinusTolerance(double value) { dimensionStyleOverrides_->MinusTolerance = value; }
    Draftel::Tables::TextMovement DimensionTextMovement() const { return dimensionStyleOverrides_->TextMovement; }
    void SetDimensionTextMovement(Draftel::Tables::TextMovement value) { dimensionStyleOverrides_->TextMovement = value; }
    bool DimensionTextOutsideExtensions() const { return dimensionStyleOverrides_->TextOutsideExtensions; }
    void SetDimensionTextOutsideExtensions(bool value) { dimensionStyleOverrides_->TextOutsideExtensions = value; }
    bool DimensionTextOutsideHorizontal() const { return dimensionStyleOverrides_->TextOutsideHorizontal; }
    void SetDimensionTextOutsideHorizontal(bool value) { dimensionStyleOverrides_->TextOutsideHorizontal = value; }
    bool DimensionGenerateTolerances() const { return dimensionStyleOverrides_->GenerateTolerances; }
    void SetDimensionGenerateTolerances(bool value) { dimensionStyleOverrides_->GenerateTolerances = value; }
    Draftel::Tables::ToleranceAlignment DimensionToleranceAlignment() const { return dimensionStyleOverrides_->ToleranceAlignment; }
    void SetDimensionToleranceAlignment(Draftel::Tables::ToleranceAlignment value) { dimensionStyleOverrides_->ToleranceAlignment = value; }
    double DimensionPlusTolerance() const { return dimensionStyleOverrides_->PlusTolerance; }
    void SetDimensionPlusTolerance(double value) { dimensionStyleOverrides_->PlusTolerance = value; }
    double DimensionTickSize() const { return dimensionStyleOverrides_->TickSize; }
    // A size above zero draws oblique strokes in place of arrowheads, so setting an arrow size
    // alone does not bring the arrows back; this has to return to zero.
    void SetDimensionTickSize(double value) { dimensionStyleOverrides_->TickSize = value; }
    double DimensionTextVerticalPosition() const { return dimensionStyleOverrides_->TextVerticalPosition; }
    // A number beside the enum in DimensionTextVerticalAlignment; setting it leaves that alignment
    // unchanged.
    void SetDimensionTextVerticalPosition(double value) { dimensionStyleOverrides_->TextVerticalPosition = value; }
    double DimensionTextHeight() const { return dimensionStyleOverrides_->TextHeight(); }
    // Applies to dimension text and passes the style's check. TextHeightDefault ("$TEXTSIZE") is
    // another value, stored unchecked.
    void SetDimensionTextHeight(double value) { dimensionStyleOverrides_->SetTextHeight(value); }
    Draftel::Tables::TextDirection DimensionTextDirection() const { return dimensionStyleOverrides_->TextDirection; }
    void SetDimensionTextDirection(Draftel::Tables::TextDirection value) { dimensionStyleOverrides_->TextDirection = value; }
    Draftel::ZeroHandling DimensionToleranceZeroHandling() const { return dimensionStyleOverrides_->ToleranceZeroHandling; }
    void SetDimensionToleranceZeroHandling(Draftel::ZeroHandling value) { dimensionStyleOverrides_->ToleranceZeroHandling = value; }
    std::int16_t DimensionUnit() const { return dimensionStyleOverrides_->DimensionUnit; }
    // A plain number beside the enum in DimensionLinearUnitFormat; the two are not kept in step
    // here.
    void SetDimensionUnit(std::int16_t value) { dimensionStyleOverrides_->DimensionUnit = value; }
    bool DimensionCursorUpdate() const { return dimensionStyleOverrides_->CursorUpdate; }
    void SetDimensionCursorUpdate(bool value) { dimensionStyleOverrides_->CursorUpdate = value; }
    Draftel::ZeroHandling DimensionZeroHandling() const { return dimensionStyleOverrides_->ZeroHandling; }
    // The last view of the override style. The members after it are stored in the header itself,
    // among them further dimension variables such as DimensionBlockName and DimensionLineType.
    void SetDimensionZeroHandling(Draftel::ZeroHandling value) { dimensionStyleOverrides_->ZeroHandling = value; }

    // Variables stored as given.
    // "$ACADMAINTVER"
    std::int16_t MaintenanceVersion = 0;
    // "$REQUIREDVERSIONS"
    std::int64_t RequiredVersions = 0;
    // "$LASTSAVEDBY"
    std::string LastSavedBy = "Draftel";
    // "$FINGERPRINTGUID"
    std::string FingerPrintGuid;
    // "$VERSIONGUID"
    std::string VersionGuid;
    // "$PROJECTNAME"
    std::optional<std::string> ProjectName;
    // "$HYPERLINKBASE"
    std::optional<std::string> HyperLinkBase;
    // "$MENU"
    std::string MenuFileName = ".";
    // "$STYLESHEET"
    std::optional<std::string> StyleSheetName;
    // "$EXTNAMES"
    bool ExtendedNames = true;
    // "$PROXYGRAPHICS"
    bool ProxyGraphics = true;
    // "$INDEXCTL"
    Draftel::IndexCreationFlags IndexCreationFlags = Draftel::IndexCreationFlags::NoIndex;
    // "$SORTENTS"
    Draftel::ObjectSortingFlags EntitySortingFlags = Draftel::ObjectSortingFlags::Disabled;
    // "$XEDIT"
    bool XEdit = false;
    // "$TREEDEPTH"
    std::int16_t SpatialIndexMaxTreeDepth = 3020;
    // "$MAXACTVP"
    std::int16_t MaxViewportCount = 64;
    // "$XCLIPFRAME"
    Draftel::XClipFrameType ExternalReferenceClippingBoundaryType = Draftel::XClipFrameType::DisplayNotPlot;
    // "$VISRETAIN"
    bool RetainXRefDependentVisibilitySettings = true;
    // "$PSTYLEMODE"
    std::int16_t PlotStyleMode = 0;
    // "$3DDWFPREC"
    double Dw3DPrecision = 0.0;
    // "$DGNFRAME"
    char16_t DgnUnderlayFramesVisibility = u'\0';
    // "$DWFFRAME"
    char16_t DwgUnderlayFramesVisibility = u'\0';
    // "$TDCREATE"
    DateTime CreateDateTime;
    // "$TDUCREATE"
    DateTime UniversalCreateDateTime;
    // "$TDUPDATE"
    DateTime UpdateDateTime;
    // "$TDUUPDATE"
    DateTime UniversalUpdateDateTime;
    // "$TDINDWG"
    std::chrono::milliseconds TotalEditingTime{};
    // "$TDUSRTIMER"
    std::chrono::milliseconds UserElapsedTimeSpan{};
    // "$USRTIMER"
    bool UserTimer = false;
    // "$INSUNITS"
    Draftel::Tables::UnitsType InsUnits = Draftel::Tables::UnitsType::Unitless;
    // "$LUNITS"
    Draftel::LinearUnitFormat LinearUnitFormat = Draftel::LinearUnitFormat::Decimal;
    // "$AUNITS"
    Draftel::AngularUnitFormat AngularUnit = Draftel::AngularUnitFormat::DecimalDegrees;
    // "$ANGBASE"
    double AngleBase = 0.0;
    // "$ANGDIR"
    Draftel::AngularDirection AngularDirection = Draftel::AngularDirection::ClockWise;
    // "$MEASUREMENT"
    Draftel::MeasurementUnits MeasurementUnits = Draftel::MeasurementUnits::Metric;
    // "$UNITMODE"
    std::int16_t UnitMode = 0;
    // "$EXTMIN"
    Vexmath::XYZ ModelSpaceExtMin = Vexmath::XYZ(0.0, 0.0, 0.0);
    // "$EXTMAX"
    Vexmath::XYZ ModelSpaceExtMax = Vexmath::XYZ(0.0, 0.0, 0.0);
    // "$LIMMIN"
    Vexmath::XY ModelSpaceLimitsMin = Vexmath::XY(0.0, 0.0);
    // "$LIMMAX"
    Vexmath::XY ModelSpaceLimitsMax = Vexmath::XY(0.0, 0.0);
    // "$INSBASE"
    Vexmath::XYZ ModelSpaceInsertionBase = Vexmath::XYZ(0.0, 0.0, 0.0);
    // "$LIMCHECK"
    bool LimitCheckingOn = false;
    // "$PEXTMIN"
    Vexmath::XYZ PaperSpaceExtMin = Vexmath::XYZ(0.0, 0.0, 0.0);
    // "$PEXTMAX"
    Vexmath::XYZ PaperSpaceExtMax = Vexmath::XYZ(0.0, 0.0, 0.0);
    // "$PLIMMIN"
    Vexmath::XY PaperSpaceLimitsMin = Vexmath::XY(0.0, 0.0);
    // "$PLIMMAX"
    Vexmath::XY PaperSpaceLimitsMax = Vexmath::XY(0.0, 0.0);
    // "$PINSBASE"
    Vexmath::XYZ PaperSpaceInsertionBase = Vexmath::XYZ(0.0, 0.0, 0.0);
    // "$PLIMCHECK"
    bool PaperSpaceLimitsChecking = false;
    // "$TILEMODE"
    bool ShowModelSpace = true;
    // "$PSLTSCALE"
    Draftel::SpaceLineTypeScaling PaperSpaceLineTypeScaling = Draftel::SpaceLineTypeScaling::Normal;
    // "$PSVPSCALE"
    double ViewportDefaultViewScaleFactor = 0.0;
    // "$WORLDVIEW"
    bool WorldView = true;
    // "$UCSORGTOP"
    Vexmath::XYZ ModelSpaceOrthographicTopDOrigin = Vexmath::XYZ(0.0, 0.0, 0.0);
    // "$UCSORGBOTTOM"
    Vexmath::XYZ ModelSpaceOrthographicBottomDOrigin = Vexmath::XYZ(0.0, 0.0, 0.0);
    // "$UCSORGLEFT"
    Vexmath::XYZ ModelSpaceOrthographicLeftDOrigin = Vexmath::XYZ(0.0, 0.0, 0.0);
    // "$UCSORGRIGHT"
    Vexmath::XYZ ModelSpaceOrthographicRightDOrigin = Vexmath::XYZ(0.0, 0.0, 0.0);
    // "$UCSORGFRONT"
    Vexmath::XYZ ModelSpaceOrthographicFrontDOrigin = Vexmath::XYZ(0.0, 0.0, 0.0);
    // "$UCSORGBACK"
    Vexmath::XYZ ModelSpaceOrthographicBackDOrigin = Vexmath::XYZ(0.0, 0.0, 0.0);
    // "$PUCSORGTOP"
    Vexmath::XYZ PaperSpaceOrthographicTopDOrigin = Vexmath::XYZ(0.0, 0.0, 0.0);
    // "$PUCSORGBOTTOM"
    Vexmath::XYZ PaperSpaceOrthographicBottomDOrigin = Vexmath::XYZ(0.0, 0.0, 0.0);
    // "$PUCSORGLEFT"
    Vexmath::XYZ PaperSpaceOrthographicLeftDOrigin = Vexmath::XYZ(0.0, 0.0, 0.0);
    // "$PUCSORGRIGHT"
    Vexmath::XYZ PaperSpaceOrthographicRightDOrigin = Vexmath::XYZ(0.0, 0.0, 0.0);
    // "$PUCSORGFRONT"
    Vexmath::XYZ PaperSpaceOrthographicFrontDOrigin = Vexmath::XYZ(0.0, 0.0, 0.0);
    // "$PUCSORGBACK"
    Vexmath::XYZ PaperSpaceOrthographicBackDOrigin = Vexmath::XYZ(0.0, 0.0, 0.0);
    // "$CECOLOR"
    Draftel::Color CurrentEntityColor = Draftel::Color::ByLayer;
    // "$CELTSCALE"
    double CurrentEntityLinetypeScale = 1.0;
    // "$CELWEIGHT"
    Draftel::LineWeightType CurrentEntityLineWeight = Draftel::LineWeightType::ByLayer;
    // "$CEPSNTYPE"
    Draftel::EntityPlotStyleType CurrentEntityPlotStyle = Draftel::EntityPlotStyleType::ByLayer;
    // "$LTSCALE"
    double LineTypeScale = 1.0;
    // "$TEXTSIZE"
    double TextHeightDefault = 2.5;
    // "$THICKNESS"
    double ThicknessDefault = 0.0;
    // "$PLINEWID"
    double PolylineWidthDefault = 0.0;
    // "$TRACEWID"
    double TraceWidthDefault = 0.0;
    // "$CMLSTYLE"
    std::string CurrentMLineStyleName = "Standard";
    // "$CMLJUST"
    Draftel::VerticalAlignmentType CurrentMultiLineJustification = Draftel::VerticalAlignmentType::Top;
    // "$CMLSCALE"
    double CurrentMultilineScale = 20.0;
    // "$INTERFERECOLOR"
    Draftel::Color InterfereColor = Draftel::Color(std::int16_t{1});
    // "$ATTMODE"
    Draftel::AttributeVisibilityMode AttributeVisibility = Draftel::AttributeVisibilityMode::Normal;
    // "$BLIPMODE"
    bool BlipMode = false;
    // "$FILLMODE"
    bool FillMode = true;
    // "$MIRRTEXT"
    bool MirrorText = false;
    // "$ORTHOMODE"
    bool OrthoMode = false;
    // "$QTEXTMODE"
    bool QuickTextMode = false;
    // "$REGENMODE"
    bool RegenerationMode = true;
    // "$LWDISPLAY"
    bool DisplayLineWeight = false;
    // "$DISPSILH"
    bool DisplaySilhouetteCurves = false;
    // "$PDMODE"
    std::int16_t PointDisplayMode = 0;
    // "$PDSIZE"
    double PointDisplaySize = 0.0;
    // "$SPLFRAME"
    bool ShowSplineControlPoints = false;
    // "$SKETCHINC"
    double SketchIncrement = 1.0;
    // "$SKPOLY"
    bool SketchPolylines = false;
    // "$OSMODE"
    Draftel::ObjectSnapMode ObjectSnapMode =
        Draftel::ObjectSnapMode::EndPoint | Draftel::ObjectSnapMode::Center | Draftel::ObjectSnapMode::Intersection |
        Draftel::ObjectSnapMode::Extension;
    // "$HALOGAP"
    std::uint8_t HaloGapPercentage = 0;
    // "$HIDETEXT"
    std::uint8_t HideText = 0;
    // "$LIGHTGLYPHDISPLAY"
    char16_t DisplayLightGlyphs = u'\0';
    // "$CAMERADISPLAY"
    bool CameraDisplayObjects = false;
    // "$SHADEDGE"
    Draftel::ShadeEdgeType ShadeEdge = Draftel::ShadeEdgeType::FacesInEntityColorEdgesInBlack;
    // "$SHADEDIF"
    std::int16_t ShadeDiffuseToAmbientPercentage = 70;
    // "$PLINEGEN"
    bool PolylineLineTypeGeneration = false;
    // "$SPLINETYPE"
    Draftel::SplineType SplineType = Draftel::SplineType::CubicBSpline;
    // "$SPLINESEGS"
    std::int16_t NumberOfSplineSegments = 8;
    // "$PELLIPSE"
    bool CreateEllipseAsPolyline = false;
    // "$SURFU"
    std::int16_t SurfaceDensityU = 6;
    // "$SURFV"
    std::int16_t SurfaceDensityV = 6;
    // "$SURFTAB1"
    std::int16_t SurfaceMeshTabulationCount1 = 6;
    // "$SURFTAB2"
    std::int16_t SurfaceMeshTabulationCount2 = 6;
    // "$SURFTYPE"
    std::int16_t SurfaceType = 6;
    // "$CHAMFERA"
    double ChamferDistance1 = 0.0;
    // "$CHAMFERB"
    double ChamferDistance2 = 0.0;
    // "$CHAMFERC"
    double ChamferLength = 0.0;
    // "$CHAMFERD"
    double ChamferAngle = 0.0;
    // "$FILLETRAD"
    double FilletRadius = 0.0;
    // "$PSOLHEIGHT"
    double SweptSolidHeight = 0.0;
    // "$PSOLWIDTH"
    double SweptSolidWidth = 0.0;
    // "$LOFTANG1"
    double DraftAngleFirstCrossSection = 0.0;
    // "$LOFTANG2"
    double DraftAngleSecondCrossSection = 0.0;
    // "$LOFTMAG1"
    double DraftMagnitudeFirstCrossSection = 0.0;
    // "$LOFTMAG2"
    double DraftMagnitudeSecondCrossSection = 0.0;
    // "$LOFTPARAM"
    std::int16_t SolidLoftedShape = 0;
    // "$LOFTNORMALS"
    char16_t LoftedObjectNormals = u'\0';
    // "$SHOWHIST"
    char16_t ShowSolidsHistory = u'\0';
    // "$SOLIDHIST"
    char16_t SolidsRetainHistory = u'\0';
    // "$ENDCAPS"
    std::int16_t EndCaps = 0;
    // "$JOINSTYLE"
    std::int16_t JoinStyle = 0;
    // "$LATITUDE"
    double Latitude = 37.795;
    // "$LONGITUDE"
    double Longitude = -122.394;
    // "$NORTHDIRECTION"
    double NorthDirection = 0.0;
    // "$TIMEZONE"
    std::int32_t TimeZone = 0;
    // "$CAMERAHEIGHT"
    double CameraHeight = 0.0;
    // "$LENSLENGTH"
    double LensLength = 0.0;
    // "$STEPSIZE"
    double StepSize = 6.0;
    // "$CSHADOW"
    Draftel::ShadowMode ShadowMode = Draftel::ShadowMode::CastsAndReceives;
    // "$SHADOWPLANELOCATION"
    double ShadowPlaneLocation = 0.0;
    // "$USERI1"
    std::int16_t UserShort1 = 0;
    // "$USERI2"
    std::int16_t UserShort2 = 0;
    // "$USERI3"
    std::int16_t UserShort3 = 0;
    // "$USERI4"
    std::int16_t UserShort4 = 0;
    // "$USERI5"
    std::int16_t UserShort5 = 0;
    // "$USERR1"
    double UserDouble1 = 0.0;
    // "$USERR2"
    double UserDouble2 = 0.0;
    // "$USERR3"
    double UserDouble3 = 0.0;
    // "$USERR4"
    double UserDouble4 = 0.0;
    // "$USERR5"
    double UserDouble5 = 0.0;
    // "$DIMASO"
    bool AssociatedDimensions = true;
    // "$DIMSHO"
    bool UpdateDimensionsWhileDragging = true;
    // "$DIMASSOC"
    Draftel::DimensionAssociation DimensionAssociativity = Draftel::DimensionAssociation::CreateAssociativeDimensions;
    // "$DIMBLK"
    std::string DimensionBlockName = "";
    // "$DIMBLK1"
    std::optional<std::string> DimensionBlockNameFirst;
    // "$DIMBLK2"
    std::optional<std::string> DimensionBlockNameSecond;
    // "$DIMLDRBLK"
    std::string ArrowBlockName = "";
    // "$DIMLTYPE"
    std::string DimensionLineType = "ByBlock";
    // "$DIMLTEX1"
    std::string DimensionTex1 = "ByBlock";
    // "$DIMLTEX2"
    std::string DimensionTex2 = "ByBlock";

private:
    // These starting values do not pass through the setters, so each one has to lie within its
    // range when it is changed here: 0 to 2047 for this one.
    std::int16_t surfaceIsolineCount_ = 4;
    std::int16_t textQuality_ = 50;
    // Stays at 0 if the first value offered is out of range, such as 9, since a refused value
    // changes nothing.
    std::int16_t angularUnitPrecision_ = 0;
    std::int16_t linearUnitPrecision_ = 4;
    double facetResolution_ = 0.5;
    double stepsPerSecond_ = 2.0;

    // Shared ownership keeps a held entry alive after the document drops it, so its name can still
    // be read although the lookup by that name fails.
    std::shared_ptr<Tables::Layer> currentLayer_;
    std::shared_ptr<Tables::LineType> currentLineType_;
    std::shared_ptr<Tables::TextStyle> currentTextStyle_;
    std::shared_ptr<Tables::DimensionStyle> currentDimensionStyle_;
    std::shared_ptr<Tables::TextStyle> dimensionTextStyle_;
    // One style object behind all views of the dimension variables. No setter replaces it, but
    // DimensionstyleOverrides gives access to the object, so edits made there show in the views at
    // once.
    std::shared_ptr<Tables::DimensionStyle> dimensionStyleOverrides_;
    std::shared_ptr<Tables::UCS> modelSpaceUcs_;
    std::shared_ptr<Tables::UCS> modelSpaceUcsBase_;
    // If this and modelSpaceUcs_ referred to the same record, every change in one space would
    // appear in the other; separate records keep them independent.
    std::shared_ptr<Tables::UCS> paperSpaceUcs_;
    std::shared_ptr<Tables::UCS> paperSpaceUcsBase_;
};

}  // namespace Draftel
