// INSERT: the block reference, followed by its attributes and their SEQEND.
#include "Int16Counts.h"
#include "draftel/Entities/AttributeBase.h"
#include "draftel/Entities/Insert.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF::Records {

void WriteInsert(DxfSectionWriterBase& section, Entities::Insert& insert) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Insert>();

    writer.Write(100, insert.SubclassMarker());
    writer.WriteName(2, insert.Block().get(), &map);
    writer.Write(10, insert.InsertPoint, &map);
    writer.Write(41, insert.XScale(), &map);
    writer.Write(42, insert.YScale(), &map);
    writer.Write(43, insert.ZScale(), &map);
    writer.Write(50, insert.Rotation, &map);
    // The array groups go without the map, which marks them optional: every insert carries them.
    writer.Write(70, ClampedInt16(insert.ColumnCount));
    writer.Write(71, ClampedInt16(insert.RowCount));
    writer.Write(44, insert.ColumnSpacing);
    writer.Write(45, insert.RowSpacing);
    writer.Write(210, insert.Normal, &map);

    if (!insert.HasAttributes()) return;
    writer.Write(66, std::int32_t{1});
    for (const auto& attribute : insert.Attributes().Items()) section.writeEntity(*attribute);
    WriteSeqend(section, *insert.Attributes().Seqend());
}

}  // namespace Draftel::IO::DXF::Records
