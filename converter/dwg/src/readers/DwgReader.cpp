#include "draftel/dwg/readers/DwgReader.h"

#include <algorithm>
#include <string>

#include "draftel/CadUtils.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/dwg/datastorage/DwgPrototype1bReader.h"
#include "draftel/dwg/datastorage/DwgPrototype1bReader_obsolete.h"
#include "draftel/dwg/readers/DwgAuxHeaderReader.h"
#include "draftel/dwg/readers/DwgClassesReader.h"
#include "draftel/dwg/readers/DwgFileHeaderReader.h"
#include "draftel/dwg/readers/DwgHandleReader.h"
#include "draftel/dwg/readers/DwgHeaderReader.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/readers/DwgSectionDefinition.h"
#include "draftel/dwg/readers/DwgSummaryInfoReader.h"
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"

namespace Draftel::IO {

using namespace Draftel::IO::DWG;
using Draftel::Exceptions::DwgException;

DwgReader::DwgReader(std::shared_ptr<std::iostream> stream, NotificationEventHandler notification)
    : CadReaderBase(std::move(notification)) {
    _fileStream = std::make_unique<Vexutil::IO::StreamIO>(std::move(stream));
    loadFileBytes();
}

void DwgReader::loadFileBytes() {
    _fileStream->SetPosition(0);
    _file = HugeMemoryStream(_fileStream->ReadBytes(_fileStream->Length()));
    _fileLoaded = true;
}

const HugeMemoryStream& DwgReader::fileBytes() {
    if (!_fileLoaded) loadFileBytes();
    return _file;
}

void DwgReader::readFileHeader() {
    _fileHeader = ReadDwgFileHeader(fileBytes(), _budget);
    _encoding = getListedEncoding(static_cast<int>(_fileHeader->DrawingCodePage));
    if (const auto* ac18 = dynamic_cast<const DwgFileHeaderAC18*>(_fileHeader.get())) {
        const FileHeaderBlockAC18& block = ac18->Container.Header;
        if (!block.HasValidIdentification()) {
            onNotificationEvent(this, NotificationEventArgs("File validation failed, id should be : " +
                                                                std::string(FileHeaderBlockAC18::ExpectedIdentification) +
                                                                ", but is : " + block.Identification,
                                                            NotificationType::Warning));
        }
    }
}

void DwgReader::ensureFileHeader() {
    if (!_fileHeader) readFileHeader();
}

std::shared_ptr<CadDocument> DwgReader::Read() {
    // A ReadHeader before Read has read the file header already; reading it again would spend the
    // budget on the same maps twice.
    ensureFileHeader();
    _reading = true;
    _headerHandles.reset();
    struct ReadingFlag {
        bool& flag;
        ~ReadingFlag() { flag = false; }
    } reading{_reading};

    _document->SummaryInfo = ReadSummaryInfo();
    _document->Header = ReadHeader();
    _document->Header->Document = _document.get();
    readTemplate();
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
    readDsPrototype_1b(builder);
    readObjects(builder, std::move(map));
    // Nothing of the file is read while the document is built, and the built objects are the
    // largest part of a conversion.
    _file = HugeMemoryStream();
    _fileLoaded = false;
    builder.BuildDocument();
    builder.BuildDataStorage();
    // An additional object that no collection of the document took is kept in it all the same.
    for (const std::uint64_t handle : AdditionalObjectHandles) {
        std::shared_ptr<CadObject> object;
        if (builder.TryGetCadObject(handle, object) && !object->Document()) _document->AddCadObject(object);
    }
    return _document;
}

std::shared_ptr<CadSummaryInfo> DwgReader::ReadSummaryInfo() {
    ensureFileHeader();
    if (static_cast<std::int16_t>(_fileHeader->AcadVersion) < static_cast<std::int16_t>(ACadVersion::AC1018) ||
        !Configuration.ReadSummaryInfo) {
        return std::make_shared<CadSummaryInfo>();
    }
    auto stream = getSectionStream(DwgSectionDefinition::SummaryInfo);
    if (!stream) return std::make_shared<CadSummaryInfo>();
    // Nothing listens to this reader: a damaged summary costs the drawing nothing and is not
    // worth a message to the user.
    DwgSummaryInfoReader reader(_fileHeader->AcadVersion, std::move(stream));
    return std::make_shared<CadSummaryInfo>(reader.Read());
}

// The measurement system the drawing was made in. R13 to R2000 files keep the same record as the
// later ones (a description length, its text, the measurement), located by the file header's record;
// that record's size bounds it, since the section's stream runs on to the end of the file. A record
// that lies outside the file is skipped: the section is optional, and nothing else depends on it.
void DwgReader::readTemplate() {
    std::optional<std::int64_t> recordSize;
    if (const auto* ac15 = dynamic_cast<const DWG::DwgFileHeaderAC15*>(_fileHeader.get())) {
        const std::optional<int> number = DwgSectionDefinition::GetSectionLocatorByName(DwgSectionDefinition::Template);
        const auto record = number ? ac15->Records.find(*number) : ac15->Records.end();
        if (record == ac15->Records.end()) return;
        const auto& locator = record->second;
        if (locator.Seeker < 0 || locator.Size < 4 || locator.Seeker > fileBytes().Length() - locator.Size) return;
        recordSize = locator.Size;
    }
    std::optional<HugeMemoryStream> section =
        GetSectionBuffer(*_fileHeader, fileBytes(), DwgSectionDefinition::Template, _budget);
    if (!section) return;
    const std::int64_t length = recordSize ? std::min<std::int64_t>(*recordSize, section->Length()) : section->Length();
    if (length < 4) return;
    const auto readShort = [&section] {
        const std::uint8_t low = section->ReadByte();
        const std::uint8_t high = section->ReadByte();
        return static_cast<std::int16_t>(low | (high << 8));
    };
    // The description's length counts characters: bytes before AC1021, UTF-16 units from then on
    // (every AC1021 and later drawing of the corpus stores its measurement after two bytes per unit).
    const std::int16_t descriptionLength = readShort();
    if (descriptionLength > 0) {
        const bool wide = static_cast<std::int16_t>(_fileHeader->AcadVersion) >= static_cast<std::int16_t>(ACadVersion::AC1021);
        const std::int64_t descriptionBytes = std::int64_t{descriptionLength} * (wide ? 2 : 1);
        if (length < descriptionBytes + 4) return;
        section->SetPosition(section->Position() + descriptionBytes);
    }
    _document->Header->MeasurementUnits = static_cast<MeasurementUnits>(readShort());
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

DWG::ObjectMap DwgReader::readHandles() {
    DwgHandleReader reader(_fileHeader->AcadVersion, requireSectionStream(DwgSectionDefinition::Handles));
    reader.OnNotification.Subscribe(this, [this](const void* sender, const NotificationEventArgs& args) {
        onNotificationEvent(sender, args);
    });
    return reader.Read();
}

void DwgReader::readObjects(DwgDocumentBuilder& builder, DWG::ObjectMap map) {
    // Before AC1018 the object map's offsets count from the start of the file; from then on they
    // count within the objects section.
    std::unique_ptr<IDwgStreamReader> objects;
    if (static_cast<std::int16_t>(_fileHeader->AcadVersion) >= static_cast<std::int16_t>(ACadVersion::AC1018)) {
        objects = requireSectionStream(DwgSectionDefinition::AcDbObjects);
    } else {
        objects = DwgStreamReaders::DwgStreamReaderBase::GetStreamHandler(_fileHeader->AcadVersion,
                                                                         HugeMemoryStream::Clone(fileBytes()), _encoding);
    }
    std::vector<std::uint64_t> handles = builder.HeaderHandles.GetHandles();
    handles.insert(handles.end(), AdditionalObjectHandles.begin(), AdditionalObjectHandles.end());
    DwgObjectReader reader(_fileHeader->AcadVersion, builder, std::move(objects), handles, map,
                           _document->Classes());
    // The reader keeps its own table of the offsets.
    DWG::ObjectMap().swap(map);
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
    // Nothing of the auxiliary header reaches the document, so a short one (some writers store
    // fewer fields than this version has) costs the drawing nothing: warn and read on.
    try {
        reader.Read();
    } catch (const Draftel::EndOfStreamException&) {
        onNotificationEvent(this, NotificationEventArgs("The auxiliary header is shorter than its version's fields; it is skipped",
                                                        NotificationType::Warning));
    }
}

void DwgReader::readDsPrototype_1b(DwgDocumentBuilder& builder) {
    std::optional<HugeMemoryStream> section =
        GetSectionBuffer(*_fileHeader, fileBytes(), DwgSectionDefinition::AcDsPrototype_1b, _budget);
    if (!section) return;
    const std::span<const std::uint8_t> bytes = section->Buffer();
    const auto forward = [this](const void* sender, const NotificationEventArgs& args) { onNotificationEvent(sender, args); };
    DwgStreamReaders::DwgPrototype1bReader reader(_fileHeader->AcadVersion, bytes, _encoding, builder);
    reader.OnNotification.Subscribe(this, forward);
    reader.Read();
    DwgStreamReaders::DwgPrototype1bReader_obsolete walk(_fileHeader->AcadVersion, bytes, builder.Failsafe(),
                                                          std::make_shared<Prototype1b::DataStorage>());
    walk.OnNotification.Subscribe(this, forward);
    _document->DataStorage = walk.Read();
}

std::unique_ptr<IDwgStreamReader> DwgReader::getSectionStream(std::string_view sectionName) {
    ensureFileHeader();
    std::optional<HugeMemoryStream> section = GetSectionBuffer(*_fileHeader, fileBytes(), sectionName, _budget);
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
