/*
 * Reads a spatial filter, which clips an inserted block to a boundary, along with the two matrix
 * layouts. The fields are taken from the merged readers in stored order, ending with the inverse
 * insert transform and the insert transform.
 */
#include <algorithm>

#include "draftel/Objects/SpatialFilter.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadProxyTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

Vexmath::Matrix4 DwgObjectReader::readMatrix4() {
    Vexmath::Matrix4 matrix = Vexmath::Matrix4::Zero;
    for (int i = 0; i < 16; ++i) matrix[i] = _mergedReaders->ReadBitDouble();
    return matrix;
}

Vexmath::Matrix4 DwgObjectReader::read4x3Matrix() {
    // Twelve values are stored. Elements 12 to 15 keep 0, 0, 0, 1 from the identity.
    Vexmath::Matrix4 matrix = Vexmath::Matrix4::Identity;
    for (int i = 0; i < 12; ++i) matrix[i] = _mergedReaders->ReadBitDouble();
    return matrix;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readSpatialFilter() {
    auto filter = std::make_shared<Objects::SpatialFilter>();
    auto cadTemplate = NewTemplate<CadNonGraphicalObjectTemplate>(filter);
    readCommonNonEntityData(*cadTemplate);

    const std::int16_t points = _mergedReaders->ReadBitShort();
    // A negative count is checked as 0 and the loop then adds nothing. A point is two raw doubles,
    // so 128 bits.
    checkCount(std::max<std::int16_t>(points, 0), 128, *_objectReader, "boundary points");
    for (std::int16_t i = 0; i < points; ++i) filter->BoundaryPoints.push_back(_mergedReaders->Read2RawDouble());
    filter->Normal = _mergedReaders->Read3BitDouble();
    filter->Origin = _mergedReaders->Read3BitDouble();
    filter->DisplayBoundary = _mergedReaders->ReadBitShort() != 0;
    filter->ClipFrontPlane = _mergedReaders->ReadBitShort() != 0;
    // A distance is stored only when its plane is on; reading it regardless would shift the fields
    // after it.
    if (filter->ClipFrontPlane) filter->FrontDistance = _mergedReaders->ReadBitDouble();
    filter->ClipBackPlane = _mergedReaders->ReadBitShort() != 0;
    if (filter->ClipBackPlane) filter->BackDistance = _mergedReaders->ReadBitDouble();
    filter->InverseInsertTransform = read4x3Matrix();
    filter->InsertTransform = read4x3Matrix();
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
