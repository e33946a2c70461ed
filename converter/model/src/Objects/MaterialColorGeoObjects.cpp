/*
 * Guards the setters of the material colour factors and of the GeoData host block, and supplies
 * the DXF class records of materials, GeoData and placeholders. The three factor setters pass the
 * value through a check against 0.0 to 1.0 before storing it.
 */
#include "draftel/Exceptions.h"
#include "draftel/Objects/AcdbPlaceHolder.h"
#include "draftel/Objects/GeoData.h"
#include "draftel/Objects/Material.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/util/ObjectExtensions.h"

namespace Draftel::Objects {

void Material::SetAmbientColorFactor(double value) {
    // The check comes first, so if it throws, the previous factor stays in place.
    Vexutil::Extensions::InRange(value, 0.0, 1.0, true, "AmbientColorFactor");
    ambientColorFactor_ = value;
}

void Material::SetDiffuseColorFactor(double value) {
    Vexutil::Extensions::InRange(value, 0.0, 1.0, true, "DiffuseColorFactor");
    diffuseColorFactor_ = value;
}

void Material::SetSpecularColorFactor(double value) {
    Vexutil::Extensions::InRange(value, 0.0, 1.0, true, "SpecularColorFactor");
    specularColorFactor_ = value;
}

std::shared_ptr<Classes::DxfClass> Material::GetDxfClass() const {
    return Classes::MakeDxfClass("MATERIAL", "AcDbMaterial", nullptr, 1153, false, 0, 0);
}

std::string GeoData::GeoMeshPoint::ToString() const {
    return "src:" + Source.ToString() + " dest:" + Destination.ToString();
}

void GeoData::SetHostBlock(std::shared_ptr<Tables::BlockRecord> value) {
    // Once a host block is set, this setter can replace it but not clear it.
    if (!value) throw ArgumentNullException("value");
    hostBlock_ = std::move(value);
}

std::shared_ptr<Classes::DxfClass> GeoData::GetDxfClass() const {
    return Classes::MakeDxfClass("GEODATA", "AcDbGeoData", nullptr, 4095, false, 27, 45);
}

std::shared_ptr<Classes::DxfClass> AcdbPlaceHolder::GetDxfClass() const {
    return Classes::MakeDxfClass("ACDBPLACEHOLDER", "AcDbPlaceHolder", nullptr, 0, false, 0, 0);
}

}  // namespace Draftel::Objects
