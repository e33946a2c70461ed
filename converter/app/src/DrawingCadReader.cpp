/*
 * Reads a DWG drawing from a path or a stream into a document and passes warnings and errors to
 * the caller. The path overload only checks and opens the file; the stream overload configures the
 * reader, reads the header, sets up the decoding of proxy graphics from it and then reads the
 * drawing.
 */
#include "plintor/DrawingCadReader.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "draftel/Exceptions.h"
#include "draftel/CadHeader.h"
#include "draftel/CadUtils.h"
#include "draftel/dwg/readers/DwgReader.h"
#include "draftel/dxf/ProxyGraphics/ProxyGeometryReader.h"
#include "draftel/util/CaseInsensitive.h"
#include "plintor/InputFile.h"

namespace Plintor {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// Blanks are removed before dots, so \" .DXF \" is accepted, while a blank between the dot and the
// name is not.
bool DrawingCadReader::IsDxf(std::string_view extension) {
    while (!extension.empty() && isBlank(extension.front())) extension.remove_prefix(1);
    while (!extension.empty() && isBlank(extension.back())) extension.remove_suffix(1);
    while (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    return Vexutil::Text::EqualsIgnoreCase(extension, "dxf");
}

std::shared_ptr<Draftel::CadDocument> DrawingCadReader::ReadDwg(const std::string& path,
                                                                const WarningCallback& onWarning) {
    InputFile::RequireRegularFile(path);
    auto file = std::make_shared<std::fstream>();
    char buffer[4096];
    // Set before the file is opened, since libstdc++ ignores a buffer supplied later. The buffer
    // must stay alive while the stream is in use.
    file->rdbuf()->pubsetbuf(buffer, sizeof buffer);
    file->open(path, std::ios::in | std::ios::binary);
    if (!file->is_open()) {
        // Opening a stream need not set errno, hence the fallback text for 0.
        const int code = errno;
        throw Draftel::IOException(path + ": " + (code ? std::strerror(code) : "cannot be opened"));
    }
    return ReadDwg(std::move(file), onWarning);
}

std::shared_ptr<Draftel::CadDocument> DrawingCadReader::ReadDwg(std::shared_ptr<std::iostream> stream,
                                                                const WarningCallback& onWarning) {
    Draftel::IO::DwgReader reader(std::move(stream), Handler(onWarning));
    reader.Configuration.KeepUnknownEntities = true;
    reader.Configuration.IgnoreProxyGraphics = false;
    // Proxy graphics decode with the drawing's version and code page; one malformed block costs only
    // its own entity's graphics, with a warning.
    const std::shared_ptr<Draftel::CadHeader> header = reader.ReadHeader();
    const Draftel::IO::ProxyGraphics::ProxyGeometryReader proxyGraphics(
        header->Version, Draftel::CadUtils::GetListedEncoding(header->CodePage), Handler(onWarning));
    // The decoder is captured by reference and lives only in this function, so the callback must
    // not be called after Read has returned.
    reader.DecodeProxyGraphics = [&proxyGraphics](std::span<const std::uint8_t> data, const std::string& owner) {
        return proxyGraphics.TryReadGeometries(data, owner);
    };
    return reader.Read();
}

// The callback is moved into the handler, which can therefore outlive the caller's variable. An
// empty callback is allowed and drops the messages, as notifications of other types are dropped.
Draftel::NotificationEventHandler DrawingCadReader::Handler(WarningCallback onWarning) {
    return [onWarning = std::move(onWarning)](const void*, const Draftel::NotificationEventArgs& args) {
        if (!onWarning) return;
        const auto type = args.NotificationType();
        if (type == Draftel::NotificationType::Warning || type == Draftel::NotificationType::Error) {
            onWarning(args.Message());
        }
    };
}

}  // namespace Plintor
