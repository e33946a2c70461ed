#include "plintor/DwgToDxf.h"

#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/dxf/DxfWriter.h"
#include "plintor/Baking/DrawingProxyBaker.h"
#include "plintor/ChunkedOutput.h"
#include "plintor/InputFile.h"

namespace Plintor {

namespace {

bool nothingRead(const Draftel::CadDocument& document) {
    const auto& records = document.BlockRecords();
    const auto& layers = document.Layers();
    return (!records || records->Count() == 0) && (!layers || layers->Count() == 0);
}

// Model space holds what a drawing shows: a result without it would be refused by strict readers
// and show the user an empty drawing.
bool hasModelSpace(const Draftel::CadDocument& document) {
    const auto& records = document.BlockRecords();
    return records && records->Contains(Draftel::Tables::BlockRecord::ModelSpaceName);
}

}  // namespace

std::shared_ptr<ChunkedOutput> DwgToDxf::BakeAndWrite(std::shared_ptr<Draftel::CadDocument> document,
                                                      const WarningCallback& onWarning) {
    auto output = std::make_shared<ChunkedOutput>();
    if (nothingRead(*document)) return output;
    if (!hasModelSpace(*document)) {
        if (onWarning) onWarning("The drawing's model space could not be read; without it nothing of the drawing can be shown");
        return output;
    }
    // Entities of unrecognised classes reach the output only as the plain geometry of their proxy graphics.
    Draftel::ProxyBaking::DrawingProxyBaker::Bake(*document);

    // Every header variable the drawing holds is written: readers take dimension settings, extents,
    // print limits and units from the header, and a variable left out reads as their default.
    Draftel::IO::DxfWriterConfiguration configuration;
    configuration.WriteAllHeaderVariables = true;

    // A damaged drawing's handles are repaired by writing it again; the first text goes at once.
    Draftel::IO::DxfWriter::Write(output, *document, false, &configuration, DrawingCadReader::Handler(onWarning), [&output] {
        output = std::make_shared<ChunkedOutput>();
        return output;
    });
    return output;
}

std::string DwgToDxf::ExtensionOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot + 1 == name.size()) return "";
    return std::string(name.substr(dot));
}

std::shared_ptr<ChunkedOutput> DwgToDxf::Convert(const std::string& path, std::string_view extension,
                                                 const WarningCallback& onWarning) {
    if (DrawingCadReader::IsDxf(extension)) {
        auto output = std::make_shared<ChunkedOutput>();
        InputFile::ReadWhole(path, *output);
        return output;
    }

    return BakeAndWrite(DrawingCadReader::ReadDwg(path, onWarning), onWarning);
}

std::shared_ptr<ChunkedOutput> DwgToDxf::ConvertDwg(std::shared_ptr<std::iostream> stream, const WarningCallback& onWarning) {
    return BakeAndWrite(DrawingCadReader::ReadDwg(std::move(stream), onWarning), onWarning);
}

}  // namespace Plintor
