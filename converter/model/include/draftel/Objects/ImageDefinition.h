#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Objects/NonGraphicalObject.h"
#include "draftel/math/XY.h"

namespace Draftel::Entities {
class RasterImage;
}

namespace Draftel::Objects {

enum class ResolutionUnit : std::uint8_t { None = 0, Centimeters = 2, Inches = 5 };

// The picture file that raster images show; one definition is shared by every image that names it.
class ImageDefinition : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(ImageDefinition)

public:
    ImageDefinition() = default;
    explicit ImageDefinition(const std::string& name) : NonGraphicalObject(name) {}
    ImageDefinition(const ImageDefinition&) = default;

    std::int32_t ClassVersion = 0;
    // The size of one pixel in drawing units.
    Vexmath::XY DefaultSize{1.0, 1.0};
    std::optional<std::string> FileName;
    bool IsLoaded = true;
    // In pixels.
    Vexmath::XY Size = Vexmath::XY::Zero;
    ResolutionUnit Units = ResolutionUnit::None;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
};

// Ties one raster image to its definition; the document makes one per image before a write.
class ImageDefinitionReactor : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(ImageDefinitionReactor)

public:
    ImageDefinitionReactor() = default;
    explicit ImageDefinitionReactor(const std::shared_ptr<Entities::RasterImage>& image);
    ImageDefinitionReactor(const ImageDefinitionReactor&) = default;

    std::int32_t ClassVersion = 0;

    // The image served; held weakly because the image holds its reactor.
    std::shared_ptr<Entities::RasterImage> Image() const;
    void SetImage(const std::shared_ptr<Entities::RasterImage>& image);

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

private:
    std::weak_ptr<Entities::RasterImage> image_;
};

}  // namespace Draftel::Objects
