// IMAGEDEF, IMAGEDEF_REACTOR, PDFDEFINITION, RASTERVARIABLES and WIPEOUTVARIABLES.
#include "draftel/Entities/CadWipeoutBase.h"
#include "draftel/Objects/ImageDefinition.h"
#include "draftel/Objects/RasterVariables.h"
#include "draftel/Objects/UnderlayDefinition.h"
#include "draftel/dxf/DxfObjectRecords.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"

namespace Draftel::IO::DXF::Records {

// The default pixel size is not part of the record.
void WriteImageDefinition(DxfObjectsSectionWriter& section, Objects::ImageDefinition& definition) {
    IDxfStreamWriter& writer = section.Stream();
    // The class map goes along with each mapped value and tells the stream which groups are
    // optional or angles. The subclass marker is written without it.
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Objects::ImageDefinition>();
    writer.Write(100, "AcDbRasterImageDef");
    writer.Write(90, definition.ClassVersion, &map);
    writer.Write(1, definition.FileName, &map);
    writer.Write(10, definition.Size, &map);
    // The flag goes out as a 32-bit 0 or 1, while the units below are narrowed to a single byte.
    writer.Write(280, std::int32_t{definition.IsLoaded ? 1 : 0}, &map);
    writer.Write(281, static_cast<std::uint8_t>(definition.Units), &map);
}

// Ties the reactor back to its image: the 330 handle names the image, while the image record names
// the reactor under 360. No map is used, so neither group is marked optional.
void WriteImageDefinitionReactor(DxfObjectsSectionWriter& section, Objects::ImageDefinitionReactor& reactor) {
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(100, "AcDbRasterImageDefReactor");
    writer.Write(90, reactor.ClassVersion);
    writer.WriteHandle(330, reactor.Image().get());
}

void WritePdfUnderlayDefinition(DxfObjectsSectionWriter& section, Objects::PdfUnderlayDefinition& definition) {
    IDxfStreamWriter& writer = section.Stream();
    // Neither group is optional or an angle: no class map is needed.
    writer.Write(100, "AcDbUnderlayDefinition");
    writer.Write(1, definition.File);
    writer.Write(2, definition.Page());
}

// The display flag is widened to 32 bits, while quality and units are cast from their own types to
// 16 bits, so a new value of either must fit that range.
void WriteRasterVariables(DxfObjectsSectionWriter& section, Objects::RasterVariables& variables) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Objects::RasterVariables>();
    writer.Write(100, "AcDbRasterVariables");
    writer.Write(90, variables.ClassVersion, &map);
    writer.Write(70, std::int32_t{variables.IsDisplayFrameShown ? 1 : 0}, &map);
    writer.Write(71, static_cast<std::int16_t>(variables.DisplayQuality), &map);
    writer.Write(72, static_cast<std::int16_t>(variables.Units), &map);
}

// Holds a single setting, the frame flag as 0 or 1. It uses its own class map, not the raster one,
// although both records put their frame flag in group 70.
void WriteWipeoutVariables(DxfObjectsSectionWriter& section, Objects::WipeoutVariables& variables) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Objects::WipeoutVariables>();
    writer.Write(100, "AcDbWipeoutVariables");
    writer.Write(70, std::int32_t{variables.DisplayImageFrame ? 1 : 0}, &map);
}

}  // namespace Draftel::IO::DXF::Records
