#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "draftel/Entities/Viewport.h"
#include "draftel/Objects/PlotSettings.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/UCS.h"
#include "draftel/Tables/ViewTypes.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"
#include "draftel/util/Flags.h"

namespace Draftel::Objects {

enum class LayoutFlags : std::int16_t { None = 0, PaperSpaceLinetypeScaling = 1, LimitsChecking = 2 };

}  // namespace Draftel::Objects

template <>
struct Vexutil::EnableFlags<Draftel::Objects::LayoutFlags> : std::true_type {};

namespace Draftel::Objects {

// The sheet on which a block record's entities are shown: a page setup with a name, tab position,
// limits, extents and coordinate system. A layout and its block record point at each other.
class Layout : public PlotSettings {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Layout)

public:
    static constexpr const char* ModelLayoutName = "Model";
    static constexpr const char* PaperLayoutName = "Layout1";

    Layout() = default;
    explicit Layout(const std::string& name) : PlotSettings(name) {}
    Layout(const Layout&) = default;

    // The block record whose entities the layout shows. Setting it refuses null and makes this layout
    // the record's layout; a previous record keeps its link.
    std::shared_ptr<Tables::BlockRecord> AssociatedBlock() const;
    void SetAssociatedBlock(std::shared_ptr<Tables::BlockRecord> value);

    std::shared_ptr<Tables::UCS> BaseUCS;
    double Elevation = 0.0;
    Vexmath::XYZ InsertionBasePoint = Vexmath::XYZ::Zero;
    // The viewport last made active; a plain reference.
    std::shared_ptr<Entities::Viewport> LastActiveViewport;
    Objects::LayoutFlags LayoutFlags = Objects::LayoutFlags::PaperSpaceLinetypeScaling;
    Vexmath::XYZ MaxExtents{231.3, 175.5, 0.0};
    Vexmath::XY MaxLimits{277.0, 202.5};
    Vexmath::XYZ MinExtents{25.7, 19.5, 0.0};
    Vexmath::XY MinLimits{-20.0, -7.5};
    Vexmath::XYZ Origin = Vexmath::XYZ::Zero;
    std::int32_t TabOrder = 0;
    std::shared_ptr<Tables::UCS> UCS;
    Tables::OrthographicType UcsOrthographicType = Tables::OrthographicType::None;
    Vexmath::XYZ XAxis = Vexmath::XYZ::AxisX;
    Vexmath::XYZ YAxis = Vexmath::XYZ::AxisY;

    // Every layout but "Model" (in any letter case).
    bool IsPaperSpace() const;

    // A paper layout with a record: its first viewport (added when there is none) takes the paper's
    // size and is centred on the sheet. Anything else is left as it is.
    void UpdatePaperViewport();

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
    // LAYOUT:Name
    std::string ToString() const override;

    // Attaching adds the block record to the document's block records.
    void AssignDocument(CadDocument& document) override;
    // The layout keeps a private copy of its block record, which no longer points back.
    void UnassignDocument() override;

protected:
    // The copy holds a clone of the block record (which has no layout).
    void afterClone(const CadObject& source) override;

private:
    // The record, held by the layout; only while a new record keeps its new layout alive (before
    // both join a document) does the layout just point at it, so that neither keeps the other.
    std::shared_ptr<Tables::BlockRecord> heldBlock_;
    std::weak_ptr<Tables::BlockRecord> linkedBlock_;

    // The record takes over keeping the pair alive.
    void yieldToBlock();
    static std::shared_ptr<Tables::BlockRecord> createSpace(const char* recordName, const char* layoutName);

    friend class Tables::BlockRecord;
};

}  // namespace Draftel::Objects
