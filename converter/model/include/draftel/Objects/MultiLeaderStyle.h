/*
 * Stores what a new multileader starts from: leader path, landing, dog-leg, text and block
 * content. Simple settings are public fields that can be changed in any order, with no check at
 * this level. The arrowhead block, content block, leader line type and text style are held as
 * named references behind getters and setters instead, because they have to match the records of a
 * document. Joining a document, leaving it and being cloned are therefore overridden here as well.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Color.h"
#include "draftel/Entities/MultiLeaderTypes.h"
#include "draftel/LineWeightType.h"
#include "draftel/NamedReference.h"
#include "draftel/Objects/NonGraphicalObject.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/LineType.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Objects {

// The defaults of multileaders: leader line, landing, dog-leg and the text or block content. Its four
// table references follow the document's records of their names.
class MultiLeaderStyle : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(MultiLeaderStyle)

public:
    static constexpr const char* DefaultName = "Standard";

    // Both constructors have to leave a line type in place, because LeaderLineType promises
    // callers that it never returns none.
    MultiLeaderStyle();
    explicit MultiLeaderStyle(const std::string& name);
    MultiLeaderStyle(const MultiLeaderStyle&) = default;

    double AlignSpace = 0.0;
    double ArrowheadSize = 0.18;
    // ByBlock defers the colour to the block that contains the multileader; the line colour, text
    // colour and line weight start the same way.
    Draftel::Color BlockContentColor = Draftel::Color::ByBlock;
    Entities::BlockContentConnectionType BlockContentConnection = Entities::BlockContentConnectionType::BlockExtents;
    // Radians.
    double BlockContentRotation = 0.0;
    Vexmath::XYZ BlockContentScale{1, 1, 1};
    double BreakGapSize = 0.125;
    // Chooses the kind of content. Switching it clears nothing: the text and block fields are
    // independent and keep their values.
    Entities::LeaderContentType ContentType = Entities::LeaderContentType::MText;
    std::string DefaultTextContents;
    std::string Description;
    // A switch apart from the angle itself: BlockContentRotation keeps its number while this is
    // false. EnableBlockContentScale and BlockContentScale are related in the same way.
    bool EnableBlockContentRotation = false;
    bool EnableBlockContentScale = false;
    bool EnableDogleg = true;
    bool EnableLanding = true;
    double FirstSegmentAngleConstraint = 0.0;
    bool IsAnnotative = false;
    double LandingDistance = 0.36;
    double LandingGap = 0.09;
    Entities::LeaderDrawOrderType LeaderDrawOrder = Entities::LeaderDrawOrderType::LeaderHeadFirst;
    LineWeightType LeaderLineWeight = LineWeightType::ByBlock;
    Draftel::Color LineColor = Draftel::Color::ByBlock;
    std::int32_t MaxLeaderSegmentsPoints = 2;
    Entities::MultiLeaderDrawOrderType MultiLeaderDrawOrder = Entities::MultiLeaderDrawOrderType::ContentFirst;
    bool OverwritePropertyValue = false;
    // Starts as Invisible, so a style built in code has to set this before it describes a straight
    // or curved leader.
    Entities::MultiLeaderPathType PathType = Entities::MultiLeaderPathType::Invisible;
    double ScaleFactor = 1.0;
    double SecondSegmentAngleConstraint = 0.0;
    bool TextAlignAlwaysLeft = false;
    Entities::TextAlignmentType TextAlignment = Entities::TextAlignmentType::Left;
    Entities::TextAngleType TextAngle = Entities::TextAngleType::Horizontal;
    Entities::TextAttachmentDirectionType TextAttachmentDirection = Entities::TextAttachmentDirectionType::Horizontal;
    Entities::TextAttachmentType TextBottomAttachment = Entities::TextAttachmentType::TopOfTopLine;
    Draftel::Color TextColor = Draftel::Color::ByBlock;
    bool TextFrame = false;
    double TextHeight = 0.18;
    Entities::TextAttachmentType TextLeftAttachment = Entities::TextAttachmentType::TopOfTopLine;
    Entities::TextAttachmentType TextRightAttachment = Entities::TextAttachmentType::TopOfTopLine;
    Entities::TextAttachmentType TextTopAttachment = Entities::TextAttachmentType::TopOfTopLine;
    bool UnknownFlag298 = false;

    // None for the standard arrow.
    const std::shared_ptr<Tables::BlockRecord>& Arrowhead() const { return arrowhead_.Get(); }
    void SetArrowhead(std::shared_ptr<Tables::BlockRecord> value);
    // Returns a reference to the stored pointer, not a new owner. Copy the pointer if the record
    // must outlive a later change of this style.
    const std::shared_ptr<Tables::BlockRecord>& BlockContent() const { return blockContent_.Get(); }
    void SetBlockContent(std::shared_ptr<Tables::BlockRecord> value);
    // Never none.
    const std::shared_ptr<Tables::LineType>& LeaderLineType() const { return leaderLineType_.Get(); }
    void SetLeaderLineType(std::shared_ptr<Tables::LineType> value);
    const std::shared_ptr<Tables::TextStyle>& TextStyle() const { return textStyle_.Get(); }
    void SetTextStyle(std::shared_ptr<Tables::TextStyle> value);

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

    // Takes the style into a document; the four references then follow that document's tables, so
    // a record of the same name there may take the place of the one that was set.
    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    // Runs on the copy, with the original as the argument, for work that copying member by member
    // does not cover.
    void afterClone(const CadObject& source) override;

private:
    NamedReference<Tables::BlockRecord> arrowhead_;
    NamedReference<Tables::BlockRecord> blockContent_;
    NamedReference<Tables::LineType> leaderLineType_;
    NamedReference<Tables::TextStyle> textStyle_;
};

}  // namespace Draftel::Objects
