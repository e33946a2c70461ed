#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "draftel/Entities/Entity.h"
#include "draftel/IOrientable.h"
#include "draftel/NamedReference.h"
#include "draftel/Objects/MLineStyle.h"
#include "draftel/math/XYZ.h"
#include "draftel/util/Flags.h"

namespace Draftel::Entities {

enum class MLineFlags : std::int32_t { None = 0, HasVertices = 1, Closed = 2, NoStartCaps = 4, NoEndCaps = 8 };

enum class MLineJustification : std::int32_t { Top = 0, Zero = 1, Bottom = 2 };

// Parallel lines drawn along a path of vertices, as its multiline style describes them.
class MLine : public Entity, public IOrientable {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(MLine)

public:
    // One vertex of the path. Vertices and their segments are values: copying a vertex copies its
    // segment lists.
    struct Vertex {
        // The parameters of one style element along the segment that starts at the vertex.
        struct Segment {
            std::vector<double> Parameters;
            std::vector<double> AreaFillParameters;
        };

        Vexmath::XYZ Position = Vexmath::XYZ::Zero;
        // Direction of the segment that starts here.
        Vexmath::XYZ Direction = Vexmath::XYZ::Zero;
        Vexmath::XYZ Miter = Vexmath::XYZ::Zero;
        // One per element of the style.
        std::vector<Segment> Segments;
    };

    MLine();
    MLine(const MLine&) = default;

    double ScaleFactor = 1.0;
    MLineJustification Justification = MLineJustification::Top;
    MLineFlags Flags = MLineFlags::None;
    Vexmath::XYZ StartPoint = Vexmath::XYZ::Zero;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;
    std::vector<Vertex> Vertices;

    // Never null; inside a document the multiline styles keep the style of the value's name.
    const std::shared_ptr<Objects::MLineStyle>& Style() const { return style_.Get(); }
    void SetStyle(std::shared_ptr<Objects::MLineStyle> value);

    Vexmath::XYZ GetNormal() const override { return Normal; }
    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    void afterClone(const CadObject& source) override;

private:
    NamedReference<Objects::MLineStyle> style_;
};

}  // namespace Draftel::Entities

template <>
struct Vexutil::EnableFlags<Draftel::Entities::MLineFlags> : std::true_type {};
