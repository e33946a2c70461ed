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
// The text is put together once the document is gone, so that the two are never held at once.
std::string bakeAndWrite(std::shared_ptr<Draftel::CadDocument> document, const WarningCallback& onWarning) {
    if (nothingRead(*document)) return "";
    // Entities of unrecognised classes reach the output only as the plain geometry of their proxy graphics.
    Draftel::ProxyBaking::DrawingProxyBaker::Bake(*document);

    auto output = std::make_shared<ChunkedOutput>();
    Draftel::IO::DxfWriter::Write(output, *document, false, nullptr, DrawingCadReader::Handler(onWarning));
    document.reset();
    return output->TakeText();
}

}  // namespace

std::string DwgToDxf::ExtensionOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot + 1 == name.size()) return "";
    return std::string(name.substr(dot));
}

std::string DwgToDxf::Convert(const std::string& path, std::string_view extension, const WarningCallback& onWarning) {
    if (DrawingCadReader::IsDxf(extension)) return InputFile::ReadWhole(path);

    return bakeAndWrite(DrawingCadReader::ReadDwg(path, onWarning), onWarning);
}

std::string DwgToDxf::ConvertDwg(std::shared_ptr<std::iostream> stream, const WarningCallback& onWarning) {
    return bakeAndWrite(DrawingCadReader::ReadDwg(std::move(stream), onWarning), onWarning);
}

}  // namespace Plintor
