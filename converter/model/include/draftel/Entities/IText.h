#pragma once

#include <memory>
#include <string>

#include "draftel/IOrientable.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities {

// What single-line and multi-line texts share, so that the reader fills both through one road.
class IText : public IOrientable {
public:
    ~IText() override = default;

    virtual double GetHeight() const = 0;
    virtual void SetHeight(double value) = 0;
    virtual std::string GetValue() const = 0;
    virtual void SetValue(const std::string& value) = 0;
    virtual const std::shared_ptr<Tables::TextStyle>& Style() const = 0;
    // Refuses null.
    virtual void SetStyle(std::shared_ptr<Tables::TextStyle> value) = 0;
    virtual Vexmath::XYZ GetInsertPoint() const = 0;
    virtual void SetInsertPoint(const Vexmath::XYZ& value) = 0;
    virtual Vexmath::XYZ GetAlignmentPoint() const = 0;
    virtual void SetAlignmentPoint(const Vexmath::XYZ& value) = 0;
    // Radians.
    virtual double GetRotation() const = 0;
};

}  // namespace Draftel::Entities
