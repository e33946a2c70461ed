/*
 * Models a leader whose appearance comes from a shared style, with local values that can replace
 * the style's one property at a time. The local values are mostly plain fields, and
 * PropertyOverrideFlags records which of them count as overrides. Styles, line type and blocks are
 * held as named references and change through setters, since they belong to document tables or
 * collections. The leader lines and content placement are reached through ContextData().
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Color.h"
#include "draftel/Entities/Entity.h"
#include "draftel/Entities/MultiLeaderTypes.h"
#include "draftel/LineWeightType.h"
#include "draftel/NamedReference.h"
#include "draftel/Objects/MultiLeaderObjectContextData.h"
#include "draftel/Objects/MultiLeaderStyle.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/LineType.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/math/XYZ.h"
#include "draftel/util/Flags.h"

namespace Draftel::Entities {

// A forward declaration is enough because BlockAttribute holds only a weak pointer to it; code
// that uses the locked definition must include the full class.
class AttributeDefinition;

// Which properties of a multileader override its style.
enum class MultiLeaderPropertyOverrideFlags : std::int32_t {
    None = 0,
    // Each value from here on is a single bit, so overrides combine with |: PathType and LineColor
    // together give 1 | 2 = 3.
    PathType = 1,
    LineColor = 2,
    LeaderLineType = 4,
    LeaderLineWeight = 8,
    EnableLanding = 16,
    LandingGap = 32,
    EnableDogleg = 64,
    LandingDistance = 128,
    Arrowhead = 256,
    ArrowheadSize = 512,
    ContentType = 1024,
    TextStyle = 2048,
    TextLeftAttachment = 4096,
    TextAngle = 8192,
    TextAlignment = 16384,
    TextColor = 32768,
    TextHeight = 65536,
    TextFrame = 131072,
    EnableUseDefaultMText = 262144,
    BlockContent = 524288,
    BlockContentColor = 1048576,
    BlockContentScale = 2097152,
    BlockContentRotation = 4194304,
    BlockContentConnection = 8388608,
    ScaleFactor = 16777216,
    TextRightAttachment = 33554432,
    TextSwitchAlignmentType = 67108864,
    TextAttachmentDirection = 134217728,
    TextTopAttachment = 268435456,
    // This is bit 29 (2^29 = 536870912). Only 2^30 = 1073741824 is left as a further positive bit
    // in the signed 32-bit type.
    TextBottomAttachment = 536870912,
};

// A leader with text or block content. Its leader lines and the content's placement live in the
// context data object it owns; the look comes from its multileader style.
class MultiLeader : public Entity, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(MultiLeader)

public:
    // The value of one attribute of the content block.
    struct BlockAttribute {
        // The definition in the content block; a plain reference.
        std::weak_ptr<Entities::AttributeDefinition> AttributeDefinition;
        std::int16_t Index = 0;
        double Width = 0.0;
        std::string Text;
    };

    MultiLeader();
    // Member-wise copying duplicates the contextData_ pointer, not the object behind it, so both
    // leaders refer to the same context data until that pointer is replaced. BlockAttributes are
    // copied as values, yet their weak references still point to the source's definitions.
    MultiLeader(const MultiLeader&) = default;

    // Assigning one of the fields below does not touch these bits. To make a new LineColor count
    // as an override, for example, the LineColor bit (2) must be set as well.
    MultiLeaderPropertyOverrideFlags PropertyOverrideFlags = MultiLeaderPropertyOverrideFlags::None;
    MultiLeaderPathType PathType = MultiLeaderPathType::Invisible;
    Draftel::Color LineColor = Draftel::Color::ByLayer;
    LineWeightType LeaderLineWeight = LineWeightType::ByLayer;
    bool EnableLanding = false;
    bool EnableDogleg = false;
    double LandingDistance = 0.0;
    double ArrowheadSize = 0.0;
    LeaderContentType ContentType = LeaderContentType::None;
    TextAttachmentType TextLeftAttachment = TextAttachmentType::TopOfTopLine;
    TextAttachmentType TextRightAttachment = TextAttachmentType::TopOfTopLine;
    TextAttachmentType TextTopAttachment = TextAttachmentType::TopOfTopLine;
    TextAttachmentType TextBottomAttachment = TextAttachmentType::TopOfTopLine;
    TextAngleType TextAngle = TextAngleType::Horizontal;
    TextAlignmentType TextAlignment = TextAlignmentType::Left;
    Draftel::Color TextColor = Draftel::Color::ByBlock;
    bool TextFrame = false;
    Draftel::Color BlockContentColor = Draftel::Color::ByBlock;
    Vexmath::XYZ BlockContentScale{1, 1, 1};
    // Radians.
    double BlockContentRotation = 0.0;
    BlockContentConnectionType BlockContentConnection = BlockContentConnectionType::BlockExtents;
    bool EnableAnnotationScale = false;
    bool TextDirectionNegative = false;
    std::int16_t TextAligninIPE = 0;
    Objects::TextAttachmentPointType TextAttachmentPoint = static_cast<Objects::TextAttachmentPointType>(0);
    double ScaleFactor = 1.0;
    TextAttachmentDirectionType TextAttachmentDirection = TextAttachmentDirectionType::Horizontal;
    bool ExtendedToText = false;
    // The weak reference in an entry does not keep its definition alive, so lock it and test for
    // null before use.
    std::vector<BlockAttribute> BlockAttributes;

    // Owned; never none.
    const std::shared_ptr<Objects::MultiLeaderObjectContextData>& ContextData() const { return contextData_; }

    // Never none.
    const std::shared_ptr<Objects::MultiLeaderStyle>& Style() const { return style_.Get(); }
    void SetStyle(std::shared_ptr<Objects::MultiLeaderStyle> value);
    const std::shared_ptr<Tables::TextStyle>& TextStyle() const { return textStyle_.Get(); }
    void SetTextStyle(std::shared_ptr<Tables::TextStyle> value);
    const std::shared_ptr<Tables::LineType>& LeaderLineType() const { return leaderLineType_.Get(); }
    void SetLeaderLineType(std::shared_ptr<Tables::LineType> value);
    // None for the style's arrow and for text content.
    const std::shared_ptr<Tables::BlockRecord>& Arrowhead() const { return arrowhead_.Get(); }
    void SetArrowhead(std::shared_ptr<Tables::BlockRecord> value);
    // Test the result before dereferencing: a leader with text content has no block here.
    const std::shared_ptr<Tables::BlockRecord>& BlockContent() const { return blockContent_.Get(); }
    void SetBlockContent(std::shared_ptr<Tables::BlockRecord> value);

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
    // When adding a named reference below, check this method, UnassignDocument and afterClone
    // together, since they cover entering a document, leaving it and being cloned.
    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    void afterClone(const CadObject& source) override;

private:
    // There is no setter: callers can change the context data object through ContextData(), but
    // cannot swap it for another or clear it.
    std::shared_ptr<Objects::MultiLeaderObjectContextData> contextData_;
    NamedReference<Objects::MultiLeaderStyle> style_;
    NamedReference<Tables::TextStyle> textStyle_;
    NamedReference<Tables::LineType> leaderLineType_;
    NamedReference<Tables::BlockRecord> arrowhead_;
    NamedReference<Tables::BlockRecord> blockContent_;
};

}  // namespace Draftel::Entities

// The specialization must be declared before anything that would instantiate EnableFlags for this
// enum. The class above can precede it because it only uses None and combines no flags.
template <>
struct Vexutil::EnableFlags<Draftel::Entities::MultiLeaderPropertyOverrideFlags> : std::true_type {};
