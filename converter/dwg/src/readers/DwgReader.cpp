#include "draftel/dwg/readers/DwgReader.h"

#include <string>

#include "draftel/CadUtils.h"
#include "draftel/dwg/DwgException.h"
#include "draftel/dwg/readers/DwgAuxHeaderReader.h"
#include "draftel/dwg/readers/DwgClassesReader.h"
#include "draftel/dwg/readers/DwgFileHeaderReader.h"
#include "draftel/dwg/readers/DwgHandleReader.h"
#include "draftel/dwg/readers/DwgHeaderReader.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/readers/DwgSectionDefinition.h"
#include "draftel/dwg/streams/DwgStreamReaderBase.h"

namespace Draftel::IO {

using namespace Draftel::IO::DWG;
using Draftel::Exceptions::DwgException;

DwgReader::DwgReader(std::shared_ptr<std::iostream> stream, NotificationEventHandler notification)
    : CadReaderBase(std::move(notification)) {
    _fileStream = std::make_unique<Vexutil::IO::StreamIO>(std::move(stream));
    _fileStream->SetPosition(0);
    _file = HugeMemoryStream(_fileStream->ReadBytes(_fileStream->Length()));
}

void DwgReader::readFileHeader() {
    _fileHeader = ReadDwgFileHeader(_file);
    _encoding = getListedEncoding(static_cast<int>(_fileHeader->DrawingCodePage));
}

void DwgReader::ensureFileHeader() {
    if (!_fileHeader) readFileHeader();
}

std::shared_ptr<CadDocument> DwgReader::Read() {
    readFileHeader();
    _reading = true;
    _headerHandles.reset();
    struct ReadingFlag {
        bool& flag;
        ~ReadingFlag() { flag = false; }
    } reading{_reading};

    _document->SummaryInfo = ReadSummaryInfo();
    _document->Header = ReadHeader();
    _document->Header->Document = _document.get();
    readClasses();
    // The object map is read, and so checked against the file, ahead of the objects it locates.
    auto map = readHandles();
    readAuxHeader();

    DwgDocumentBuilder builder(_fileHeader->AcadVersion, *_document, Configuration);
    builder.DecodeProxyGraphics = DecodeProxyGraphics;
    builder.OnNotification.Subscribe(this, [this](const void* sender, const NotificationEventArgs& args) {
        onNotificationEvent(sender, args);
    });
    if (_headerHandles) builder.HeaderHandles = *_headerHandles;
    readObjects(builder, std::move(map));
    builder.BuildDocument();
    return _document;
}

std::shared_ptr<CadSummaryInfo> DwgReader::ReadSummaryInfo() {
    ensureFileHeader();
    // The summary-information section exists from AC1018 on, whose containers this reader does not
    // read yet; every drawing it reads has none.
    return std::make_shared<CadSummaryInfo>();
}

std::shared_ptr<CadHeader> DwgReader::ReadHeader() {
    ensureFileHeader();
    auto header = std::make_shared<CadHeader>(_fileHeader->AcadVersion);
    if (auto name = CadUtils::GetCodePageName(_fileHeader->DrawingCodePage)) header->CodePage = *name;

    DwgHeaderReader reader(_fileHeader->AcadVersion, requireSectionStream(DwgSectionDefinition::Header), *header);
    reader.OnNotification.Subscribe(this, [this](const void* sender, const NotificationEventArgs& args) {
        onNotificationEvent(sender, args);
    });
    DwgHeaderHandlesCollection handles;
    reader.Read(_fileHeader->AcadMaintenanceVersion, handles);
    if (_reading) _headerHandles = std::move(handles);
    return header;
}

void DwgReader::readClasses() {
    DwgClassesReader reader(_fileHeader->AcadVersion, _document->Classes(), *_fileHeader,
                            requireSectionStream(DwgSectionDefinition::Classes));
    reader.OnNotification.Subscribe(this, [this](const void* sender, const NotificationEventArgs& args) {
        onNotificationEvent(sender, args);
    });
    reader.Read();
}

std::map<std::uint64_t, std::int64_t> DwgReader::readHandles() {
    DwgHandleReader reader(_fileHeader->AcadVersion, requireSectionStream(DwgSectionDefinition::Handles));
    reader.OnNotification.Subscribe(this, [this](const void* sender, const NotificationEventArgs& args) {
        onNotificationEvent(sender, args);
    });
    return reader.Read();
}

void DwgReader::readObjects(DwgDocumentBuilder& builder, std::map<std::uint64_t, std::int64_t> map) {
    // Before AC1018 the object map's offsets count from the start of the file.
    auto objects = DwgStreamReaders::DwgStreamReaderBase::GetStreamHandler(_fileHeader->AcadVersion,
                                                                            HugeMemoryStream::Clone(_file), _encoding);
    DwgObjectReader reader(_fileHeader->AcadVersion, builder, std::move(objects), builder.HeaderHandles.GetHandles(),
                           std::move(map), _document->Classes());
    reader.OnNotification.Subscribe(this, [this](const void* sender, const NotificationEventArgs& args) {
        onNotificationEvent(sender, args);
    });
    reader.Read();
}

void DwgReader::readAuxHeader() {
    auto stream = getSectionStream(DwgSectionDefinition::AuxHeader);
    if (!stream) return;
    DwgAuxHeaderReader reader(_fileHeader->AcadVersion, std::move(stream));
    reader.OnNotification.Subscribe(this, [this](const void* sender, const NotificationEventArgs& args) {
        onNotificationEvent(sender, args);
    });
    reader.Read();
}

std::unique_ptr<IDwgStreamReader> DwgReader::getSectionStream(std::string_view sectionName) {
    ensureFileHeader();
    const auto* ac15 = dynamic_cast<const DwgFileHeaderAC15*>(_fileHeader.get());
    if (ac15 == nullptr) {
        throw NotSupportedException("Reading the sections of " + ToString(_fileHeader->AcadVersion) +
                                    " drawings is not available");
    }
    std::optional<HugeMemoryStream> section = GetSectionBuffer15(*ac15, _file, sectionName);
    if (!section) return nullptr;
    auto reader = DwgStreamReaders::DwgStreamReaderBase::GetStreamHandler(_fileHeader->AcadVersion, *section);
    reader->SetEncoding(_encoding);
    return reader;
}

std::unique_ptr<IDwgStreamReader> DwgReader::requireSectionStream(std::string_view sectionName) {
    auto reader = getSectionStream(sectionName);
    if (!reader) throw DwgException("The drawing has no " + std::string(sectionName) + " section");
    return reader;
}

}  // namespace Draftel::IO
