#pragma once

#include <cstdint>
#include <numbers>
#include <optional>
#include <string>

#include "draftel/Color.h"
#include "draftel/LineWeightType.h"
#include "draftel/NamedReference.h"
#include "draftel/Tables/DimensionStyleTypes.h"
#include "draftel/Tables/LineType.h"
#include "draftel/Tables/TableEntry.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/Types/Units/UnitStyleFormat.h"
#include "draftel/UnitFormatTypes.h"

namespace Draftel::Tables {

class BlockRecord;

// A dimension style record: the dimension variables that control how a dimension is measured,
// formatted and drawn. Each comment names the variable a property stands for.
class DimensionStyle : public TableEntry {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(DimensionStyle)

public:
    static constexpr const char* DefaultName = "Standard";
    static constexpr const char* StyleOverrideEntryName = "DSTYLE";

    DimensionStyle();
    explicit DimensionStyle(const std::string& name);
    // The references are copied as they are; Clone gives the copy private clones.
    DimensionStyle(const DimensionStyle&) = default;
    ~DimensionStyle() override;

    // A new style "Standard".
    static std::shared_ptr<DimensionStyle> Default() { return std::make_shared<DimensionStyle>(DefaultName); }

    // DIMTXSTY: never null; a new style holds a private "Standard". Inside a document the tables keep
    // the records of the references' names.
    const std::shared_ptr<Tables::TextStyle>& Style() const { return style_.Get(); }
    void SetStyle(std::shared_ptr<Tables::TextStyle> value);
    // DIMLTYPE, DIMLTEX1, DIMLTEX2 and the arrow blocks DIMLDRBLK, DIMBLK, DIMBLK1, DIMBLK2: null allowed.
    const std::shared_ptr<Tables::LineType>& LineType() const { return lineType_.Get(); }
    void SetLineType(std::shared_ptr<Tables::LineType> value);
    const std::shared_ptr<Tables::LineType>& LineTypeExt1() const { return lineTypeExt1_.Get(); }
    void SetLineTypeExt1(std::shared_ptr<Tables::LineType> value);
    const std::shared_ptr<Tables::LineType>& LineTypeExt2() const { return lineTypeExt2_.Get(); }
    void SetLineTypeExt2(std::shared_ptr<Tables::LineType> value);
    const std::shared_ptr<BlockRecord>& LeaderArrow() const { return leaderArrow_.Get(); }
    void SetLeaderArrow(std::shared_ptr<BlockRecord> value);
    const std::shared_ptr<BlockRecord>& ArrowBlock() const { return arrowBlock_.Get(); }
    void SetArrowBlock(std::shared_ptr<BlockRecord> value);
    const std::shared_ptr<BlockRecord>& DimArrow1() const { return dimArrow1_.Get(); }
    void SetDimArrow1(std::shared_ptr<BlockRecord> value);
    const std::shared_ptr<BlockRecord>& DimArrow2() const { return dimArrow2_.Get(); }
    void SetDimArrow2(std::shared_ptr<BlockRecord> value);

    // The parts of PostFix before and after its first "<>" (the whole text is the suffix without one).
    std::string Prefix() const;
    std::string Suffix() const;

    // The number format of the measurement text.
    Types::Units::UnitStyleFormat GetUnitStyleFormat() const;
    // The value rounded to the (alternate) rounding step, ties to even; a step of 0 leaves it.
    double ApplyRounding(double value, bool isAlternate = false) const;

    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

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

protected:
    void afterClone(const CadObject& source) override;

private:
    NamedReference<Tables::TextStyle> style_;
    NamedReference<Tables::LineType> lineType_;
    NamedReference<Tables::LineType> lineTypeExt1_;
    NamedReference<Tables::LineType> lineTypeExt2_;
    NamedReference<BlockRecord> leaderArrow_;
    NamedReference<BlockRecord> arrowBlock_;
    NamedReference<BlockRecord> dimArrow1_;
    NamedReference<BlockRecord> dimArrow2_;

    // Calls `action` on each of the eight references, in one fixed order.
    template <typename Action>
    void forEachReference(Action&& action) {
        action(style_);
        action(lineType_);
        action(lineTypeExt1_);
        action(lineTypeExt2_);
        action(leaderArrow_);
        action(dimArrow1_);
        action(dimArrow2_);
        action(arrowBlock_);
    }

    double arrowSize_ = 0.18;
    double scaleFactor_ = 1.0;
    double textHeight_ = 0.18;
    double joggedAngle_ = std::numbers::pi / 4;
};

}  // namespace Draftel::Tables
