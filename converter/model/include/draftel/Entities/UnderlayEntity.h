#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/Entity.h"
#include "draftel/Exceptions.h"
#include "draftel/IOrientable.h"
#include "draftel/NamedReference.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"
#include "draftel/util/Flags.h"

namespace Draftel::Entities {

enum class UnderlayDisplayFlags : std::uint8_t {
    None = 0,
    ClippingOn = 1,
    ShowUnderlay = 2,
    Monochrome = 4,
    AdjustForBackground = 8,
    ClipInsideMode = 16,
    Default = 11,
};

// A reference to a page of an external file (its definition T) placed, scaled and turned like a
// block reference. Inside a document the definition held is the one filed in the document's
// collection of T definitions.
template <typename T>
class UnderlayEntity : public Entity, public IOrientable {
    DRAFTEL_DECLARE_CLASS()

public:
    using DefinitionContainer = INamedEntryContainer<T>;

    Vexmath::XYZ InsertPoint = Vexmath::XYZ::Zero;
    // Radians.
    double Rotation = 0.0;
    Vexmath::XYZ Normal = Vexmath::XYZ::AxisZ;
    UnderlayDisplayFlags Flags = UnderlayDisplayFlags::Default;
    std::vector<Vexmath::XY> ClipBoundaryVertices;

    // Never 0: a zero scale is refused with an argument-out-of-range error and the old value stays.
    double XScale() const { return xScale_; }
    void SetXScale(double value) { xScale_ = checkedScale("XScale", value); }
    double YScale() const { return yScale_; }
    void SetYScale(double value) { yScale_ = checkedScale("YScale", value); }
    double ZScale() const { return zScale_; }
    void SetZScale(double value) { zScale_ = checkedScale("ZScale", value); }

    // 0 to 100; a larger value is refused with an argument error and the old value stays.
    std::uint8_t Contrast() const { return contrast_; }
    void SetContrast(std::uint8_t value) { contrast_ = checkedPercent("Contrast", value); }
    std::uint8_t Fade() const { return fade_; }
    void SetFade(std::uint8_t value) { fade_ = checkedPercent("Fade", value); }

    // Null until set; setting null is refused.
    const std::shared_ptr<T>& Definition() const { return definition_.Get(); }
    void SetDefinition(std::shared_ptr<T> value) {
        if (!value) throw ArgumentNullException("value");
        definition_.Set(*this, std::move(value));
    }

    Vexmath::XYZ GetNormal() const override { return Normal; }

    void AssignDocument(CadDocument& document) override {
        Entity::AssignDocument(document);
        definition_.Assign(*this, document);
    }
    void UnassignDocument() override {
        definition_.Release(*this);
        Entity::UnassignDocument();
        definition_.ReplaceByClone();
    }

protected:
    explicit UnderlayEntity(const typename NamedReference<T>::Kind& definitionKind) : definition_(definitionKind) {}
    UnderlayEntity(const UnderlayEntity&) = default;

    void afterClone(const CadObject& source) override {
        Entity::afterClone(source);
        // The copy already holds its own vertex list; the definition becomes a private copy.
        definition_.Store(CloneOrNull(static_cast<const UnderlayEntity&>(source).Definition()));
    }

private:
    static double checkedScale(const char* name, double value) {
        if (value == 0.0) {
            throw ArgumentOutOfRangeException(name, std::string(name) + " value must be none zero.",
                                              std::to_string(value));
        }
        return value;
    }
    static std::uint8_t checkedPercent(const char* name, std::uint8_t value) {
        if (value > 100) {
            throw ArgumentException(std::string("Invalid ") + name + " value: " + std::to_string(value) +
                                    ", must be in range 0-100");
        }
        return value;
    }

    double xScale_ = 1.0;
    double yScale_ = 1.0;
    double zScale_ = 1.0;
    std::uint8_t contrast_ = 100;
    std::uint8_t fade_ = 0;
    NamedReference<T> definition_;
};

}  // namespace Draftel::Entities

template <>
struct Vexutil::EnableFlags<Draftel::Entities::UnderlayDisplayFlags> : std::true_type {};
