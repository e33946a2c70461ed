#include "plintor/DwgToDxf.h"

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

// The DXF text of a document just read; empty when nothing of the drawing's structure was read.
// The document goes as soon as the text is complete.
std::shared_ptr<ChunkedOutput> bakeAndWrite(std::shared_ptr<Draftel::CadDocument> document,
                                            const WarningCallback& onWarning) {
    auto output = std::make_shared<ChunkedOutput>();
    if (nothingRead(*document)) return output;
    // Entities of unrecognised classes reach the output only as the plain geometry of their proxy graphics.
    Draftel::ProxyBaking::DrawingProxyBaker::Bake(*document);

    Draftel::IO::DxfWriter::Write(output, *document, false, nullptr, DrawingCadReader::Handler(onWarning));
    return output;
}

}  // namespace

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

    return bakeAndWrite(DrawingCadReader::ReadDwg(path, onWarning), onWarning);
}

std::shared_ptr<ChunkedOutput> DwgToDxf::ConvertDwg(std::shared_ptr<std::iostream> stream, const WarningCallback& onWarning) {
    return bakeAndWrite(DrawingCadReader::ReadDwg(std::move(stream), onWarning), onWarning);
}

}  // namespace Plintor
