// Before R2000 a DXF file has no arc-dimension record: an arc dimension goes there as a plain insert of
// its anonymous block, which holds everything it draws, under the dimension's own handle.
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/DimensionKinds.h"
#include "draftel/Entities/TableEntity.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF::Records {

namespace {
bool hasNoArcDimensionRecord(const DxfSectionWriterBase& section, const Entities::Entity& entity) {
    return section.Version() < ACadVersion::AC1015 && dynamic_cast<const Entities::DimensionArc*>(&entity);
}
}  // namespace

std::string EntityRecordName(const DxfSectionWriterBase& section, const Entities::Entity& entity) {
    // No version of the format has a table record here: a table goes as the insert of its
    // anonymous block, which draws its lines and texts.
    if (ObjectAs<Entities::TableEntity>(&entity)) return "INSERT";
    return hasNoArcDimensionRecord(section, entity) ? std::string("INSERT") : entity.ObjectName();
}

bool IsWritableDimension(const DxfSectionWriterBase& section, const Entities::Entity& entity) {
    if (!hasNoArcDimensionRecord(section, entity)) return true;
    if (static_cast<const Entities::DimensionArc&>(entity).Block()) return true;
    section.notify("Arc dimension with handle " + std::to_string(entity.Handle()) +
                       " has no block to stand for it in this version and is not written",
                   NotificationType::Warning);
    return false;
}

bool WriteArcDimensionAsInsert(DxfSectionWriterBase& section, Entities::Dimension& dimension) {
    if (!hasNoArcDimensionRecord(section, dimension)) return false;
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(100, "AcDbBlockReference");
    writer.WriteName(2, dimension.Block().get());
    writer.Write(10, Vexmath::XYZ::Zero);
    writer.Write(210, dimension.Normal);
    return true;
}

}  // namespace Draftel::IO::DXF::Records
