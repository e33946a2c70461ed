/*
 * Records how a multileader is laid out at one annotation scale, as a tree in which the context
 * data holds roots and each root holds its leader lines. Roots and lines are shared pointers, so
 * copying a pointer shares the node, and the Clone methods are the way to get separate ones. The
 * text style and block content are named references kept by the context data, while each line
 * keeps its own line type and document pointer. A root knows no document, so joining or leaving
 * one has to reach the lines themselves.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Color.h"
#include "draftel/Entities/MultiLeaderTypes.h"
#include "draftel/LineWeightType.h"
#include "draftel/NamedReference.h"
#include "draftel/Objects/ObjectContextData.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/LineType.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/math/Matrix4.h"
#include "draftel/math/XYZ.h"
#include "draftel/util/Flags.h"

namespace Draftel::Objects {

// Numbering starts at 1, yet the field of this type below starts at 0, so a switch over it must
// cope with a value that has no name.
enum class TextAttachmentPointType : std::int16_t { Left = 1, Center = 2, Right = 3 };

// The values have gaps (1, 3, 5, 6) and must not be renumbered or used as an index.
enum class FlowDirectionType : std::int16_t { Horizontal = 1, Vertical = 3, ByStyle = 5, ByStyleBadDoc = 6 };

enum class LineSpacingStyle : std::int16_t { AtLeast = 1, Exactly = 2 };

// Which properties of a leader line override those of its multileader.
enum class LeaderLinePropertOverrideFlags : std::int32_t {
    None = 0,
    // Each bit matches a property of LeaderLine with the same name. A line that overrides its
    // colour and arrowhead size carries 2 + 16 = 18.
    PathType = 1,
    LineColor = 2,
    LineType = 4,
    LineWeight = 8,
    ArrowheadSize = 16,
    Arrowhead = 32,
};

// The geometry of a multileader at one annotation scale: where its text or block content sits, its
// leader roots and their leader lines.
class MultiLeaderObjectContextData : public AnnotScaleObjectContextData, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(MultiLeaderObjectContextData)

public:
    struct StartEndPointPair {
        // Declared because the two-point constructor below would otherwise suppress it, and a pair
        // could then not be created empty and filled later.
        StartEndPointPair() = default;
        StartEndPointPair(const Vexmath::XYZ& startPoint, const Vexmath::XYZ& endPoint)
            : StartPoint(startPoint), EndPoint(endPoint) {}
        Vexmath::XYZ StartPoint = Vexmath::XYZ::Zero;
        Vexmath::XYZ EndPoint = Vexmath::XYZ::Zero;
    };

    // The gaps cut into one segment of a leader line.
    struct BreakInfo {
        std::int32_t SegmentIndex = 0;
        // One segment can have several gaps, each with its own start and end, so a segment needs
        // only one BreakInfo.
        std::vector<StartEndPointPair> StartEndPoints;
    };

    // One leader line. It resolves its line type by name in the document it belongs to.
    class LeaderLine {
    public:
        // A plain pointer, null until set. Assigning it runs no code, so unlike the line type it
        // is not looked up in the document at that moment.
        std::shared_ptr<Tables::BlockRecord> Arrowhead;
        double ArrowheadSize = 0.0;
        std::vector<BreakInfo> BreakInfoEntries;
        std::int32_t Index = 0;
        Draftel::Color LineColor = Draftel::Color::ByBlock;
        LineWeightType LineWeight = static_cast<LineWeightType>(0);
        // Setting a property does not raise its bit here; the caller has to keep the two in step.
        LeaderLinePropertOverrideFlags OverrideFlags = LeaderLinePropertOverrideFlags::None;
        Entities::MultiLeaderPathType PathType = Entities::MultiLeaderPathType::Invisible;
        std::vector<Vexmath::XYZ> Points;

        const std::shared_ptr<Tables::LineType>& LineType() const { return lineType_; }
        // The lookup by name needs a document, so the result depends on whether the line has
        // already joined one.
        void SetLineType(std::shared_ptr<Tables::LineType> value);
        CadDocument* Document() const { return document_; }

        // A copy in the same document; its line type and arrowhead are clones of this line's.
        std::shared_ptr<LeaderLine> Clone() const;
        void AssignDocument(CadDocument& document);
        // Counterpart of AssignDocument; call it before the document goes away, because the line
        // holds only a raw pointer to it.
        void UassignDocument();

    private:
        std::shared_ptr<Tables::LineType> lineType_;
        // Null while the line is outside a document. It does not own the document or keep it
        // alive.
        CadDocument* document_ = nullptr;
    };

    // One root of leader lines: where they meet the content.
    class LeaderRoot {
    public:
        std::vector<StartEndPointPair> BreakStartEndPointsPairs;
        Vexmath::XYZ ConnectionPoint = Vexmath::XYZ::Zero;
        bool ContentValid = false;
        Vexmath::XYZ Direction = Vexmath::XYZ::Zero;
        double LandingDistance = 0.0;
        std::int32_t LeaderIndex = 0;
        // Copying a root by value copies these pointers, leaving both roots with the same lines;
        // use Clone when they are to be edited apart.
        std::vector<std::shared_ptr<LeaderLine>> Lines;
        Entities::TextAttachmentDirectionType TextAttachmentDirection =
            Entities::TextAttachmentDirectionType::Horizontal;
        bool Unknown = false;

        // A copy with clones of the lines.
        std::shared_ptr<LeaderRoot> Clone() const;
    };

    MultiLeaderObjectContextData();
    // The memberwise copy takes over the pointers in LeaderRoots, so straight after it both
    // objects refer to the same roots. Separating them is work for a later step, which is why
    // cloning has the afterClone hook.
    MultiLeaderObjectContextData(const MultiLeaderObjectContextData&) = default;

    double ArrowheadSize = 0.18;
    Draftel::Color BackgroundFillColor = Draftel::Color::ByBlock;
    bool BackgroundFillEnabled = false;
    bool BackgroundMaskFillOn = false;
    double BackgroundScaleFactor = 0.0;
    std::int32_t BackgroundTransparency = 0;
    Vexmath::XYZ BaseDirection = Vexmath::XYZ::AxisX;
    Vexmath::XYZ BasePoint = Vexmath::XYZ::Zero;
    Vexmath::XYZ BaseVertical = Vexmath::XYZ::AxisY;
    Draftel::Color BlockContentColor = Draftel::Color::ByBlock;
    Entities::BlockContentConnectionType BlockContentConnection = Entities::BlockContentConnectionType::BlockExtents;
    Vexmath::XYZ BlockContentLocation = Vexmath::XYZ::Zero;
    // Starts as a zero vector, as do TextNormal and Direction, whereas BaseDirection and
    // BaseVertical start as unit axes. A zero vector has no direction and cannot be normalised, so
    // fill these in before doing geometry with them.
    Vexmath::XYZ BlockContentNormal = Vexmath::XYZ::Zero;
    // Radians.
    double BlockContentRotation = 0.0;
    // Zero until it is set; scaling by it would shrink the block to a point.
    Vexmath::XYZ BlockContentScale = Vexmath::XYZ::Zero;
    double BoundaryHeight = 0.0;
    double BoundaryWidth = 0.0;
    bool ColumnFlowReversed = false;
    double ColumnGutter = 0.0;
    std::vector<double> ColumnSizes;
    std::int16_t ColumnType = 0;
    double ColumnWidth = 0.0;
    Vexmath::XYZ ContentBasePoint = Vexmath::XYZ::Zero;
    Vexmath::XYZ Direction = Vexmath::XYZ::Zero;
    // Zero is none of the named directions. The cast is well defined because the enum has a fixed
    // underlying type, and it marks a value that nobody has set yet.
    FlowDirectionType FlowDirection = static_cast<FlowDirectionType>(0);
    // Separate from HasTextContents: the two fields can both be false, as in a new object, and
    // neither excludes the other.
    bool HasContentsBlock = false;
    bool HasTextContents = false;
    double LandingGap = 0.0;
    std::vector<std::shared_ptr<LeaderRoot>> LeaderRoots;
    Objects::LineSpacingStyle LineSpacing = static_cast<Objects::LineSpacingStyle>(0);
    double LineSpacingFactor = 0.0;
    bool NormalReversed = false;
    double ScaleFactor = 0.0;
    Entities::TextAlignmentType TextAlignment = Entities::TextAlignmentType::Left;
    TextAttachmentPointType TextAttachmentPoint = static_cast<TextAttachmentPointType>(0);
    Entities::TextAttachmentType TextBottomAttachment = Entities::TextAttachmentType::TopOfTopLine;
    Draftel::Color TextColor = Draftel::Color::ByBlock;
    double TextHeight = 0.0;
    bool TextHeightAutomatic = false;
    // No label and an empty label are different states, so test for a value before reading it.
    std::optional<std::string> TextLabel;
    Entities::TextAttachmentType TextLeftAttachment = Entities::TextAttachmentType::TopOfTopLine;
    Vexmath::XYZ TextLocation = Vexmath::XYZ::Zero;
    Vexmath::XYZ TextNormal = Vexmath::XYZ::Zero;
    Entities::TextAttachmentType TextRightAttachment = Entities::TextAttachmentType::TopOfTopLine;
    // Radians.
    double TextRotation = 0.0;
    Entities::TextAttachmentType TextTopAttachment = Entities::TextAttachmentType::TopOfTopLine;
    Vexmath::Matrix4 TransformationMatrix{};
    bool WordBreak = false;

    // None when the content is no block.
    const std::shared_ptr<Tables::BlockRecord>& BlockContent() const { return blockContent_.Get(); }
    void SetBlockContent(std::shared_ptr<Tables::BlockRecord> value);
    // Never none.
    const std::shared_ptr<Tables::TextStyle>& TextStyle() const { return textStyle_.Get(); }
    // The getter returns a reference to the stored pointer, not a copy. Copy the pointer first if
    // the old style is still needed after this call.
    void SetTextStyle(std::shared_ptr<Tables::TextStyle> value);

    // A fixed DXF subclass name that differs from the C++ class name; it must stay as it is even
    // if the class is renamed.
    std::string SubclassMarker() const override { return "AcDbMLeaderObjectContextData"; }
    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
    // Works as a pair with UnassignDocument: a link to the document added in one needs its release
    // in the other.
    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    void afterClone(const CadObject& source) override;

private:
    // Both references are private, so outside code changes them through the setters and cannot
    // bypass the document handling.
    NamedReference<Tables::BlockRecord> blockContent_;
    NamedReference<Tables::TextStyle> textStyle_;
};

}  // namespace Draftel::Objects

// Lets the override bits be combined and tested although the type is an enum class; without it
// each use would need casts.
template <>
struct Vexutil::EnableFlags<Draftel::Objects::LeaderLinePropertOverrideFlags> : std::true_type {};
