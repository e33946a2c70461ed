/*
 * Supplies the DXF class records for image definitions, their reactors, PDF underlays and the
 * raster and wipeout variables, and implements the reactor's link to its image. Each GetDxfClass
 * builds its record on demand through MakeDxfClass from fixed names and numbers. The reactor does
 * not keep its image alive, so the two can refer to each other without an ownership cycle.
 */
#include "draftel/Entities/CadWipeoutBase.h"
#include "draftel/Objects/ImageDefinition.h"
#include "draftel/Objects/RasterVariables.h"
#include "draftel/Objects/UnderlayDefinition.h"

#include <string>

namespace Draftel::Objects {

namespace {
// The application text of the wipeout classes: four fields between double quotes.
const std::string& wipeoutApplicationText() {
    // The string is static, so the pointer WipeoutVariables takes from c_str stays valid after the
    // call returns.
    static const std::string text = "\"WipeOut|Product Desc:" + std::string(5, ' ') + "WipeOut Dbx Application|Company:" +
                                    std::string(10, ' ') + "Tarnvale|WEB Address:" + std::string(6, ' ') +
                                    "www.tarnvale.com\"";
    return text;
}
}  // namespace

std::shared_ptr<Classes::DxfClass> ImageDefinition::GetDxfClass() const {
    return Classes::MakeDxfClass("IMAGEDEF", "AcDbRasterImageDef", "ISM", 0, false, 20, 0);
}

ImageDefinitionReactor::ImageDefinitionReactor(const std::shared_ptr<Entities::RasterImage>& image) : image_(image) {}

// Returns null once the image has been destroyed or if none was set, so callers must test the
// result.
std::shared_ptr<Entities::RasterImage> ImageDefinitionReactor::Image() const { return image_.lock(); }

void ImageDefinitionReactor::SetImage(const std::shared_ptr<Entities::RasterImage>& image) { image_ = image; }

std::shared_ptr<Classes::DxfClass> ImageDefinitionReactor::GetDxfClass() const {
    return Classes::MakeDxfClass("IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", "ISM", 1, false, 20, 0);
}

std::shared_ptr<Classes::DxfClass> PdfUnderlayDefinition::GetDxfClass() const {
    return Classes::MakeDxfClass("PDFDEFINITION", "AcDbPdfDefinition", nullptr, 0x481, false, 26, 0);
}

std::shared_ptr<Classes::DxfClass> RasterVariables::GetDxfClass() const {
    return Classes::MakeDxfClass("RASTERVARIABLES", "AcDbRasterVariables", "ISM", 0, false, 20, 0);
}

std::shared_ptr<Classes::DxfClass> WipeoutVariables::GetDxfClass() const {
    return Classes::MakeDxfClass("WIPEOUTVARIABLES", "AcDbWipeoutVariables", wipeoutApplicationText().c_str(), 0, false,
                                 static_cast<std::int16_t>(ACadVersion::AC1018), 0);
}

}  // namespace Draftel::Objects
