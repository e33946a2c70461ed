#include "plintor/DwgToDxf.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "draftel/Exceptions.h"
#include "draftel/dxf/DxfWriter.h"
#include "plintor/Baking/DrawingProxyBaker.h"

namespace Plintor {

namespace {

std::string readWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        const int code = errno;
        throw Draftel::IOException(path + ": " + (code ? std::strerror(code) : "cannot be opened"));
    }
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) throw Draftel::IOException(path + ": the file could not be read");
    return bytes;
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
    if (DrawingCadReader::IsDxf(extension)) return readWhole(path);

    const std::shared_ptr<Draftel::CadDocument> document = DrawingCadReader::ReadDwg(path, onWarning);
    // Entities of unrecognised classes reach the output only as the plain geometry of their proxy graphics.
    Draftel::ProxyBaking::DrawingProxyBaker::Bake(*document);

    auto stream = std::make_shared<std::ostringstream>();
    Draftel::IO::DxfWriter::Write(stream, *document, false, nullptr, DrawingCadReader::Handler(onWarning));
    return std::move(*stream).str();
}

}  // namespace Plintor
