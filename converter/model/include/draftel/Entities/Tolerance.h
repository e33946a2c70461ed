#pragma once

#include <memory>
#include <optional>
#include <string>

#include "draftel/Entities/Entity.h"
#include "draftel/IOrientable.h"
#include "draftel/NamedReference.h"
#include "draftel/Tables/DimensionStyle.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities {

// A feature control frame: formatted text drawn in the frames of a dimension style.
class Tolerance : public Entity, public IOrientable {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Tolerance)

public:
    Tolerance();
    // A copy shares the dimension style object with its source.
    Tolerance(const Tolerance&) = default;

    std::optional<std::string> Text;
    Vexmath::XYZ InsertionPoint = Vexmath::XYZ::Zero;
    // The frame's x-axis direction.
    Vexmath::XYZ Direction = Vexmath::XYZ::Zero;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;

    // Never null; inside a document the dimension styles table keeps the record of the value's name.
    const std::shared_ptr<Tables::DimensionStyle>& Style() const { return style_.Get(); }
    void SetStyle(std::shared_ptr<Tables::DimensionStyle> value);

    Vexmath::XYZ GetNormal() const override { return Normal; }
    void AssignDocument(CadDocument& document) override;
    // Leaves the table's register but keeps the very style object.
    void UnassignDocument() override;

private:
    NamedReference<Tables::DimensionStyle> style_;
};

}  // namespace Draftel::Entities
