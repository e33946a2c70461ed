#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "draftel/CadSummaryInfo.h"
#include "draftel/dwg/builders/DwgDocumentBuilder.h"
#include "draftel/dwg/compression/DecompressionBudget.h"
#include "draftel/dwg/readers/DwgHandleReader.h"
#include "draftel/io/HugeMemoryStream.h"
#include "draftel/dwg/readers/CadReaderBase.h"
#include "draftel/dwg/readers/DwgFileHeader.h"
#include "draftel/dwg/readers/DwgHeaderHandlesCollection.h"
#include "draftel/dwg/readers/DwgReaderConfiguration.h"
#include "draftel/io/dwg/streams/IDwgStreamReader.h"

namespace Draftel::IO {

// Reads one DWG drawing into a CadDocument, section by section in the format's reading order.
class DwgReader : public CadReaderBase<DwgReaderConfiguration> {
public:
    // Over a readable stream; the whole drawing is taken into memory once.
    DwgReader(std::shared_ptr<std::iostream> stream, NotificationEventHandler notification = nullptr);

    // File header, summary information, header, classes, object map, auxiliary header, then every
    // object reachable from the header's handles, built into the document.
    std::shared_ptr<CadDocument> Read() override;
    // The header section alone; the header handles are dropped when no Read is running.
    std::shared_ptr<CadHeader> ReadHeader() override;
    // Summary information is stored from AC1018 on only; earlier drawings give an empty one.
    std::shared_ptr<CadSummaryInfo> ReadSummaryInfo();

    // Decodes the proxy graphics of entities while the document is built (with IgnoreProxyGraphics
    // off); the decoder belongs to the DXF library, so the caller supplies it.
    ProxyGraphicsDecoder DecodeProxyGraphics;

    // Objects read besides those reachable from the header, and kept in the document when no
    // collection takes them (empty for the converter): lets a check read an object that only a
    // record without a reader of its own refers to, such as the evaluation graph of a solid's history.
    std::vector<std::uint64_t> AdditionalObjectHandles;

private:
    void ensureFileHeader();
    void readFileHeader();
    // The measurement system of the drawing's template (AC1018 and later, when the file has one).
    void readTemplate();
    void readClasses();
    DWG::ObjectMap readHandles();
    void readAuxHeader();
    // The data storage: its records go to the builder, the segment walk to the document.
    void readDsPrototype_1b(DWG::DwgDocumentBuilder& builder);
    void readObjects(DWG::DwgDocumentBuilder& builder, DWG::ObjectMap map);
    // A reader at the first byte of the named section, or none when the file has no such section.
    std::unique_ptr<DWG::IDwgStreamReader> getSectionStream(std::string_view sectionName);
    std::unique_ptr<DWG::IDwgStreamReader> requireSectionStream(std::string_view sectionName);

    // The drawing's bytes, taken in again when a call after Read needs them (Read lets them go once
    // the objects are read, before the document is built).
    const HugeMemoryStream& fileBytes();
    void loadFileBytes();

    HugeMemoryStream _file;
    bool _fileLoaded = false;
    // What the containers may decompress over the reader's whole life: ReadHeader and Read of one
    // conversion share it, so a damaged drawing cannot claim the limit once per call.
    DWG::DecompressionBudget _budget;
    std::unique_ptr<DWG::DwgFileHeader> _fileHeader;
    std::optional<DWG::DwgHeaderHandlesCollection> _headerHandles;
    bool _reading = false;
};

}  // namespace Draftel::IO
