#pragma once

#include <cstdint>
#include <numbers>
#include <optional>
#include <string>

#include "draftel/Color.h"
#include "draftel/LineWeightType.h"
#include "draftel/Tables/DimensionStyleTypes.h"
#include "draftel/Tables/TableEntry.h"
#include "draftel/UnitFormatTypes.h"

namespace Draftel::Tables {

// A dimension style record: the dimension variables that control how a dimension is measured,
// formatted and drawn. Each comment names the variable a property stands for.
class DimensionStyle : public TableEntry {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(DimensionStyle)

public:
    static constexpr const char* DefaultName = "Standard";
    static constexpr const char* StyleOverrideEntryName = "DSTYLE";

    DimensionStyle() = default;
    explicit DimensionStyle(const std::string& name) : TableEntry(StaticTypeInfo(), name) {}
    DimensionStyle(const DimensionStyle&) = default;

    // DIMASZ: refuses a value below zero.
    double ArrowSize() const { return arrowSize_; }
    void SetArrowSize(double value);
    // DIMSCALE: refuses a value below zero.
    double ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(double value);
    // DIMTXT: refuses zero and below.
    double TextHeight() const { return textHeight_; }
    void SetTextHeight(double value);
    // DIMJOGANG, radians: refuses 5 degrees and less and 90 degrees and more, compared at six decimals.
    double JoggedRadiusDimensionTransverseSegmentAngle() const { return joggedAngle_; }
    void SetJoggedRadiusDimensionTransverseSegmentAngle(double value);

    // DIMADEC
    std::int16_t AngularDecimalPlaces = 0;
    // DIMALT
    bool AlternateUnitDimensioning = false;
    // DIMALTD
    std::int16_t AlternateUnitDecimalPlaces = 3;
    // DIMALTF
    double AlternateUnitScaleFactor = 25.4;
    // DIMALTMZF
    double AltMzf = 0.0;
    // DIMALTMZS
    std::optional<std::string> AltMzs;
    // DIMALTRND
    double AlternateUnitRounding = 0.0;
    // DIMALTTD
    std::int16_t AlternateUnitToleranceDecimalPlaces = 3;
    // DIMALTTZ
    Draftel::ZeroHandling AlternateUnitToleranceZeroHandling = Draftel::ZeroHandling::SuppressZeroFeetAndInches;
    // DIMALTU
    Draftel::LinearUnitFormat AlternateUnitFormat = Draftel::LinearUnitFormat::Decimal;
    // DIMALTZ
    Draftel::ZeroHandling AlternateUnitZeroHandling = Draftel::ZeroHandling::SuppressZeroFeetAndInches;
    // DIMAPOST
    std::string AlternateDimensioningSuffix = "";
    // DIMARCSYM
    Draftel::Tables::ArcLengthSymbolPosition ArcLengthSymbolPosition = Draftel::Tables::ArcLengthSymbolPosition::BeforeDimensionText;
    // DIMATFIT
    Draftel::Tables::TextArrowFitType DimensionTextArrowFit = Draftel::Tables::TextArrowFitType::BestFit;
    // DIMAUNIT
    Draftel::AngularUnitFormat AngularUnit = Draftel::AngularUnitFormat::DecimalDegrees;
    // DIMAZIN
    Draftel::AngularZeroHandling AngularZeroHandling = Draftel::AngularZeroHandling::DisplayAll;
    // DIMCEN
    double CenterMarkSize = 0.09;
    // DIMCLRD
    Draftel::Color DimensionLineColor = Draftel::Color::ByBlock;
    // DIMCLRE
    Draftel::Color ExtensionLineColor = Draftel::Color::ByBlock;
    // DIMCLRT
    Draftel::Color TextColor = Draftel::Color::ByBlock;
    // DIMDEC
    std::int16_t DecimalPlaces = 2;
    // DIMDLE
    double DimensionLineExtension = 0.0;
    // DIMDLI
    double DimensionLineIncrement = 3.75;
    // DIMDSEP
    char16_t DecimalSeparator = u'.';
    // DIMEXE
    double ExtensionLineExtension = 1.25;
    // DIMEXO
    double ExtensionLineOffset = 0.625;
    // DIMFIT
    std::int16_t DimensionFit = 0;
    // DIMFRAC
    Draftel::FractionFormat FractionFormat = Draftel::FractionFormat::Horizontal;
    // DIMFXL
    double FixedExtensionLineLength = 1.0;
    // DIMFXLON
    bool IsExtensionLineLengthFixed = false;
    // DIMGAP
    double DimensionLineGap = 0.625;
    // DIMJUST
    Draftel::Tables::DimensionTextHorizontalAlignment TextHorizontalAlignment = Draftel::Tables::DimensionTextHorizontalAlignment::Centered;
    // DIMLFAC
    double LinearScaleFactor = 1.0;
    // DIMLIM
    bool LimitsGeneration = false;
    // DIMLUNIT
    Draftel::LinearUnitFormat LinearUnitFormat = Draftel::LinearUnitFormat::Decimal;
    // DIMLWD
    Draftel::LineWeightType DimensionLineWeight = Draftel::LineWeightType::ByBlock;
    // DIMLWE
    Draftel::LineWeightType ExtensionLineWeight = Draftel::LineWeightType::ByBlock;
    // DIMMZF
    double Mzf = 0.0;
    // DIMMZS
    std::optional<std::string> Mzs;
    // DIMPOST
    std::string PostFix = "";
    // DIMRND
    double Rounding = 0.0;
    // DIMSAH
    bool SeparateArrowBlocks = false;
    // DIMSD1
    bool SuppressFirstDimensionLine = false;
    // DIMSD2
    bool SuppressSecondDimensionLine = false;
    // DIMSE1
    bool SuppressFirstExtensionLine = false;
    // DIMSE2
    bool SuppressSecondExtensionLine = false;
    // DIMSOXD
    bool SuppressOutsideExtensions = false;
    // DIMTAD
    Draftel::Tables::DimensionTextVerticalAlignment TextVerticalAlignment = Draftel::Tables::DimensionTextVerticalAlignment::Above;
    // DIMTDEC
    std::int16_t ToleranceDecimalPlaces = 2;
    // DIMTFAC
    double ToleranceScaleFactor = 1.0;
    // DIMTFILL
    Draftel::Tables::DimensionTextBackgroundFillMode TextBackgroundFillMode = Draftel::Tables::DimensionTextBackgroundFillMode::NoBackground;
    // DIMTFILLCLR
    Draftel::Color TextBackgroundColor = Draftel::Color::ByBlock;
    // DIMTIH
    bool TextInsideHorizontal = false;
    // DIMTIX
    bool TextInsideExtensions = false;
    // DIMTM
    double MinusTolerance = 0.0;
    // DIMTMOVE
    Draftel::Tables::TextMovement TextMovement = Draftel::Tables::TextMovement::MoveLineWithText;
    // DIMTOFL
    bool TextOutsideExtensions = false;
    // DIMTOH
    bool TextOutsideHorizontal = false;
    // DIMTOL
    bool GenerateTolerances = false;
    // DIMTOLJ
    Draftel::Tables::ToleranceAlignment ToleranceAlignment = Draftel::Tables::ToleranceAlignment::Bottom;
    // DIMTP
    double PlusTolerance = 0.0;
    // DIMTSZ
    double TickSize = 0.0;
    // DIMTVP
    double TextVerticalPosition = 0.0;
    // DIMTXTDIRECTION
    Draftel::Tables::TextDirection TextDirection = Draftel::Tables::TextDirection::LeftToRight;
    // DIMTZIN
    Draftel::ZeroHandling ToleranceZeroHandling = Draftel::ZeroHandling::SuppressDecimalTrailingZeroes;
    // DIMUNIT
    std::int16_t DimensionUnit = 2;
    // DIMUPT
    bool CursorUpdate = false;
    // DIMZIN
    Draftel::ZeroHandling ZeroHandling = Draftel::ZeroHandling::SuppressDecimalTrailingZeroes;

private:
    double arrowSize_ = 0.18;
    double scaleFactor_ = 1.0;
    double textHeight_ = 0.18;
    double joggedAngle_ = std::numbers::pi / 4;
};

}  // namespace Draftel::Tables
