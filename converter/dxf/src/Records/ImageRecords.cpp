// IMAGE and WIPEOUT (one layout) and PDFUNDERLAY: pictures and masks placed by a corner and two
// pixel vectors, and PDF pages placed like block references.
#include "draftel/Entities/CadWipeoutBase.h"
#include "draftel/Entities/PdfUnderlay.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF::Records {

namespace {

// An object this record names by handle goes to OBJECTS too (written once, whoever queues it first),
// so the output never names a handle it does not write.
void queueNamedObject(DxfSectionWriterBase& section, const std::shared_ptr<CadObject>& object) {
    if (object && object->Handle() != 0) section.Holder.Objects.push_back(object);
}

void writeImageRecord(DxfSectionWriterBase& section, Entities::CadWipeoutBase& image, const char* subclassMarker,
                      const DxfClassMap& map) {
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(100, subclassMarker);
    writer.Write(90, image.ClassVersion, &map);
    writer.Write(10, image.InsertPoint, &map);
    writer.Write(11, image.UVector, &map);
    writer.Write(12, image.VVector, &map);
    writer.Write(13, image.Size, &map);
    if (const auto& definition = image.Definition()) {
        writer.WriteHandle(340, definition.get(), &map);
        queueNamedObject(section, definition);
    }
    writer.Write(70, static_cast<std::int16_t>(image.Flags), &map);
    writer.Write(280, static_cast<std::int16_t>(image.ClippingState ? 1 : 0), &map);
    writer.Write(281, static_cast<std::int16_t>(image.Brightness()), &map);
    writer.Write(282, static_cast<std::int16_t>(image.Contrast()), &map);
    writer.Write(283, static_cast<std::int16_t>(image.Fade()), &map);
    if (image.DefinitionReactor) {
        writer.WriteHandle(360, image.DefinitionReactor.get(), &map);
        queueNamedObject(section, image.DefinitionReactor);
    }
    const bool polygonal = image.ClipType() == Entities::ClipType::Polygonal;
    const auto& vertices = image.ClipBoundaryVertices;
    writer.Write(71, static_cast<std::int16_t>(image.ClipType()), &map);
    writer.Write(91, static_cast<std::int32_t>(vertices.size() + (polygonal ? 1 : 0)), &map);
    for (const auto& vertex : vertices) writer.Write(14, vertex, &map);
    // A polygon is written closed. The entity filter lets no boundary of fewer than two vertices through.
    if (polygonal) writer.Write(14, vertices.front(), &map);
}

}  // namespace

void WriteCadImage(DxfSectionWriterBase& section, Entities::CadWipeoutBase& image) {
    if (image.TypeInfo().Kind == ObjectKind::Wipeout) {
        writeImageRecord(section, image, "AcDbWipeout", DxfSectionWriterBase::ClassMap<Entities::Wipeout>());
    } else {
        writeImageRecord(section, image, "AcDbRasterImage", DxfSectionWriterBase::ClassMap<Entities::RasterImage>());
    }
}

// The scales, rotation and normal are written too: a reader that misses them would take the
// defaults and show the page unscaled, unturned and in the wrong plane.
void WritePdfUnderlay(DxfSectionWriterBase& section, Entities::PdfUnderlay& underlay) {
    IDxfStreamWriter& writer = section.Stream();
    // The underlay's own groups are declared by its base, which carries the marker.
    const DxfClassMap& map =
        DxfSectionWriterBase::ClassMap<Entities::UnderlayEntity<Objects::PdfUnderlayDefinition>>();
    writer.Write(100, "AcDbUnderlayReference");
    if (const auto& definition = underlay.Definition()) {
        writer.WriteHandle(340, definition.get(), &map);
        queueNamedObject(section, definition);
    }
    writer.Write(10, underlay.InsertPoint, &map);
    writer.Write(41, underlay.XScale(), &map);
    writer.Write(42, underlay.YScale(), &map);
    writer.Write(43, underlay.ZScale(), &map);
    writer.Write(50, underlay.Rotation, &map);
    writer.Write(210, underlay.Normal, &map);
    writer.Write(280, static_cast<std::int16_t>(underlay.Flags), &map);
    writer.Write(281, static_cast<std::int16_t>(underlay.Contrast()), &map);
    writer.Write(282, static_cast<std::int16_t>(underlay.Fade()), &map);
    for (const auto& vertex : underlay.ClipBoundaryVertices) writer.Write(11, vertex, &map);
}

}  // namespace Draftel::IO::DXF::Records
