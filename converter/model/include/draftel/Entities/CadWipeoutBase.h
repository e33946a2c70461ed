#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Entities/Entity.h"
#include "draftel/NamedReference.h"
#include "draftel/Objects/ImageDefinition.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"
#include "draftel/util/Flags.h"

namespace Draftel::Entities {

enum class ImageDisplayFlags : std::int16_t {
    None = 0,
    ShowImage = 1,
    ShowNotAlignedImage = 2,
    UseClippingBoundary = 4,
    TransparencyIsOn = 8,
};

enum class ClipMode : std::uint8_t { Outside = 0, Inside = 1 };

enum class ClipType : std::int16_t { Rectangular = 1, Polygonal = 2 };

// A parallelogram placed by a corner and two pixel vectors that shows a picture (an image) or masks
// what lies beneath (a wipeout), with an optional clip boundary. Inside a document the definition
// held is the one filed in the document's image definitions.
class CadWipeoutBase : public Entity, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()

public:
    std::int32_t ClassVersion = 0;
    Vexmath::XYZ InsertPoint = Vexmath::XYZ::Zero;
    // One pixel along the picture's width and along its height.
    Vexmath::XYZ UVector = Vexmath::XYZ::AxisX;
    Vexmath::XYZ VVector = Vexmath::XYZ::AxisY;
    // Width and height in pixels.
    Vexmath::XY Size = Vexmath::XY::Zero;
    ImageDisplayFlags Flags = ImageDisplayFlags::None;
    bool ClippingState = false;
    Entities::ClipMode ClipMode = Entities::ClipMode::Outside;
    // In pixel coordinates of the picture; two vertices are the opposite corners of a rectangle.
    std::vector<Vexmath::XY> ClipBoundaryVertices;
    std::shared_ptr<Objects::ImageDefinitionReactor> DefinitionReactor;

    // 0 to 100; a larger value is refused with an argument error and the old value stays.
    std::uint8_t Brightness() const { return brightness_; }
    void SetBrightness(std::uint8_t value);
    std::uint8_t Contrast() const { return contrast_; }
    void SetContrast(std::uint8_t value);
    std::uint8_t Fade() const { return fade_; }
    void SetFade(std::uint8_t value);

    Entities::ClipType ClipType() const {
        return ClipBoundaryVertices.size() > 2 ? Entities::ClipType::Polygonal : Entities::ClipType::Rectangular;
    }

    const std::shared_ptr<Objects::ImageDefinition>& Definition() const { return definition_.Get(); }
    virtual void SetDefinition(std::shared_ptr<Objects::ImageDefinition> value);

    bool IsValid(CadFileFormat format, ACadVersion version, std::vector<std::string>& errors) const override;
    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    CadWipeoutBase();
    CadWipeoutBase(const CadWipeoutBase&) = default;
    void afterClone(const CadObject& source) override;

private:
    std::uint8_t brightness_ = 50;
    std::uint8_t contrast_ = 50;
    std::uint8_t fade_ = 0;
    NamedReference<Objects::ImageDefinition> definition_;
};

// A raster picture placed in the drawing; it needs its definition and definition reactor to be written.
class RasterImage : public CadWipeoutBase {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(RasterImage)

public:
    explicit RasterImage(std::shared_ptr<Objects::ImageDefinition> definition);
    RasterImage(const RasterImage&) = default;

    // Refuses null.
    void SetDefinition(std::shared_ptr<Objects::ImageDefinition> value) override;

    bool IsValid(CadFileFormat format, ACadVersion version, std::vector<std::string>& errors) const override;
    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

    // For the reader, which sets the definition once it has found it.
    RasterImage() = default;
};

// An area that masks the entities beneath it.
class Wipeout : public CadWipeoutBase {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Wipeout)

public:
    Wipeout() = default;
    Wipeout(const Wipeout&) = default;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
};

}  // namespace Draftel::Entities

template <>
struct Vexutil::EnableFlags<Draftel::Entities::ImageDisplayFlags> : std::true_type {};
