// The context data of annotative objects: one record per annotation scale, each naming its scale.
#include "draftel/Objects/ObjectContextData.h"
#include "draftel/dxf/DxfObjectRecords.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"

namespace Draftel::IO::DXF::Records {

// Writes the part the context records below have in common. They call it first, so that the
// subclass marker and the scale stand ahead of their own groups.
void WriteAnnotScaleObjectContextData(DxfObjectsSectionWriter& section, Objects::AnnotScaleObjectContextData& context) {
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(100, "AcDbAnnotScaleObjectContextData");
    // 340 is a hard pointer: the record refers to the scale object by handle and holds none of its
    // values.
    writer.WriteHandle(340, context.Scale().get());
}

void WriteBlockReferenceObjectContextData(DxfObjectsSectionWriter& section,
                                          Objects::BlockReferenceObjectContextData& context) {
    // No further subclass marker follows, so the rotation, the insertion point and the scales
    // belong to the section this call opens.
    WriteAnnotScaleObjectContextData(section, context);
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Objects::BlockReferenceObjectContextData>();
    writer.Write(50, context.Rotation, &map);
    writer.Write(10, context.InsertionPoint, &map);
    writer.Write(41, context.XScale(), &map);
    writer.Write(42, context.YScale(), &map);
    writer.Write(43, context.ZScale(), &map);
}

// 10 carries the insertion point and 11 the text's direction, as the type declares them.
void WriteMTextAttributeObjectContextData(DxfObjectsSectionWriter& section,
                                          Objects::MTextAttributeObjectContextData& context) {
    // As for a block reference, the groups that follow stay under the marker written here.
    WriteAnnotScaleObjectContextData(section, context);
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Objects::MTextAttributeObjectContextData>();
    // DXF keeps groups 70 to 79 for 16-bit integers, hence the cast of the enumeration.
    writer.Write(70, static_cast<std::int16_t>(context.AttachmentPoint), &map);
    writer.Write(50, context.Rotation, &map);
    writer.Write(10, context.InsertPoint, &map);
    writer.Write(11, context.AlignmentPoint, &map);
    writer.Write(290, context.Value290, &map);
}

}  // namespace Draftel::IO::DXF::Records
