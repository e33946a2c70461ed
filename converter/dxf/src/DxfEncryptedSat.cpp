#include <string>

#include "draftel/dxf/DxfSectionWriterBase.h"
#include "draftel/io/AcisTextCodec.h"

namespace Draftel::IO::DXF {

namespace {

constexpr std::size_t satPieceLength = 255;

// Writes one encoded line in pieces of at most 255 characters; a piece that does not reach the end
// of the line ends after its last space when it has one past its first character.
void writeSatLine(IDxfStreamWriter& writer, const std::string& line) {
    std::size_t start = 0;
    bool first = true;
    while (start < line.size()) {
        std::size_t length = std::min(satPieceLength, line.size() - start);
        if (start + length < line.size()) {
            const std::size_t space = line.rfind(' ', start + length - 1);
            if (space != std::string::npos && space > start) length = space - start + 1;
        }
        writer.Write(first ? 1 : 3, line.substr(start, length));
        first = false;
        start += length;
    }
}

}  // namespace

void DxfSectionWriterBase::writeEncryptedSAT(const Entities::ModelerGeometry& geometry) {
    const std::optional<std::string> text = geometry.GetAcisText();
    if (!text || text->empty()) {
        notify("Encrypted SAT not found for " + geometry.ObjectName() + ": " + std::to_string(geometry.Handle()) + ".",
               NotificationType::Warning);
        return;
    }
    std::size_t start = 0;
    while (start <= text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        while (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) writeSatLine(_writer, AcisTextCodec::Decode(line));
        start = end + 1;
    }
}

}  // namespace Draftel::IO::DXF
