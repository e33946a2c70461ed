// SEQEND: the small record that closes the attributes of an insert and the vertices of a polyline.
#include "draftel/Entities/Seqend.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF::Records {

void WriteSeqend(DxfSectionWriterBase& section, const Entities::Seqend& seqend) {
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(0, "SEQEND");
    writer.Write(5, section.RecordHandle(seqend));
    writer.WriteHandle(330, seqend.Owner());
    writer.Write(100, "AcDbEntity");
    writer.Write(8, seqend.Layer()->Name());
}

}  // namespace Draftel::IO::DXF::Records
