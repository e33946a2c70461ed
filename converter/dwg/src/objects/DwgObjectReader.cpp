/*
 * Turns the object records of a drawing into templates and hands them to the document builder.
 * Read works through a queue of handles: it looks up each record's offset, getEntityType frames
 * the record and places the bit readers on it, and readObject decodes it by its type. References
 * found through handleReference add unread handles to the same queue, so the loop goes on until no
 * new object turns up. The readers, _size, _record and _handleSectionOffset describe the current
 * record and are valid until the next one is framed.
 */
#include "draftel/dwg/readers/DwgObjectReader.h"

#include "draftel/Exceptions.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"

namespace Draftel::IO::DWG {

using Draftel::Exceptions::DwgException;
using DwgStreamReaders::DwgStreamReaderBase;

DwgObjectReader::DwgObjectReader(ACadVersion version, DwgDocumentBuilder& builder,
                                 std::unique_ptr<IDwgStreamReader> objects, const std::vector<std::uint64_t>& handles,
                                 const ObjectMap& map, const Classes::DxfClassCollection& classes)
    : DwgSectionIO(version),
      _builder(builder),
      _reader(std::move(objects)),
      _handles(handles.begin(), handles.end()),
      _objects(map),
      _memoryStream(HugeMemoryStream::Clone(_reader->Stream())),
      _warnExtendedData([this](const std::string& message) { _builder.Notify(message, NotificationType::Warning); }) {
    // Every record of the handle map is read at most once.
    _builder.ReserveTemplates(_objects.Size());
    for (const auto& dxfClass : classes.Values()) {
        // emplace does not replace an existing entry, so a class number that occurs twice throws
        // here, whatever the failsafe setting.
        if (!_classes.emplace(dxfClass->ClassNumber, dxfClass).second) {
            throw DuplicateKeyException(std::to_string(dxfClass->ClassNumber));
        }
    }
}

void DwgObjectReader::Read() {
    // The queue can grow while it is being emptied. Handles are taken from the front and added at
    // the back, so the starting handles come before the ones discovered on the way.
    while (!_handles.empty()) {
        const std::uint64_t handle = _handles.front();
        _handles.pop_front();

        const std::int64_t* offset = _objects.Find(handle);
        // A handle without an entry in the map has no record to read and is passed over without a
        // message.
        if (!offset) continue;
        // The read mark first: it is the cheaper test.
        if (_objects.IsRead(handle)) continue;
        if (_builder.HasTemplate(handle)) continue;

        // A record that cannot be framed fails alone: the offsets of the others are still good.
        ObjectType type = ObjectType::INVALID;
        try {
            type = getEntityType(*offset);
        } catch (const std::exception&) {
            if (!_builder.Configuration.Failsafe) throw;
            // Marked although it failed, so that later references do not queue the broken record
            // and report it again.
            _objects.MarkRead(handle);
            _builder.Notify("Could not locate the record of handle: " + std::to_string(handle), NotificationType::Error,
                            std::current_exception());
            continue;
        }
        // Marked before the record is decoded, so circular references end: if A refers to B and B
        // back to A, A is already marked when B is read and is not queued again.
        _objects.MarkRead(handle);

        TemplatePtr cadTemplate;
        try {
            cadTemplate = readObject(type);
        } catch (const std::exception&) {
            if (!_builder.Configuration.Failsafe) throw;
            // A type number found among the drawing's classes is reported by the class name, other
            // types by their own.
            const auto found = _classes.find(static_cast<std::int16_t>(type));
            const std::string what = found != _classes.end()
                                         ? found->second->DxfName + " number " + std::to_string(found->second->ClassNumber)
                                         : ToString(type);
            _builder.Notify("Could not read " + what + " with handle: " + std::to_string(handle), NotificationType::Error,
                            std::current_exception());
            continue;
        }
        // A null template means there is nothing to add, and it is not reported as an error.
        if (cadTemplate) _builder.AddTemplate(cadTemplate);
    }
}

std::unique_ptr<DwgStreamReaderBase> DwgObjectReader::recordReader() const {
    return DwgStreamReaderBase::Create(_version, HugeMemoryStream::Clone(_record), _reader->Encoding());
}

void DwgObjectReader::startRecordReader(std::unique_ptr<DwgStreamReaderBase>& reader) const {
    // The main and handle readers serve one record after another: each starts again over the new
    // record, as a new reader would.
    if (reader) {
        // Made with the objects' encoding, which no record changes.
        reader->Restart(_record);
    } else {
        reader = recordReader();
    }
}

// Finds the record's bounds, sets the readers and returns the type, leaving the main reader just
// after it. Up to R2007 the handle position is not yet known here, so _mergedReaders stays empty
// until updateHandleReader is called.
ObjectType DwgObjectReader::getEntityType(std::int64_t offset) {
    if (offset < 0 || offset >= _memoryStream.Length()) {
        throw DwgException("Object record offset " + std::to_string(offset) + " lies outside the object data");
    }
    if (!_recordHeadReader) {
        _recordHeadReader = DwgStreamReaderBase::Create(_version, HugeMemoryStream::Clone(_memoryStream));
    }
    DwgStreamReaderBase* const crcReader = _recordHeadReader.get();
    // Placing the reader at a byte starts it afresh: nothing of the previous record carries over.
    crcReader->SetPosition(offset);
    const std::int32_t size = crcReader->ReadModularShort();
    if (size < 0) throw DwgException("Object record at " + std::to_string(offset) + " has a negative size");
    _size = static_cast<std::uint32_t>(size);
    // An empty record returns before any reader is moved, so the readers still stand on the record
    // before it.
    if (_size == 0) return ObjectType::INVALID;

    std::uint64_t handleBits = 0;
    // This bit count lies between the size and the data and is not part of _size, so dataStart is
    // taken after it.
    if (R2010Plus) handleBits = crcReader->ReadModularChar();
    const std::int64_t dataStart = crcReader->Position();
    if (_size > static_cast<std::uint64_t>(_memoryStream.Length() - dataStart)) {
        throw DwgException("Object record at " + std::to_string(offset) + " declares " + std::to_string(_size) +
                           " bytes, more than the object data holds");
    }
    // The record's readers see its data and nothing beyond it.
    _record = _memoryStream.Slice(dataStart, _size);
    startRecordReader(_objectReader);
    _objectInitialPos = 0;
    startRecordReader(_handlesReader);
    _mergedReaders.reset();

    if (R2010Plus) {
        if (handleBits > static_cast<std::uint64_t>(_size) * 8) {
            throw DwgException("Object record at " + std::to_string(offset) + " places its handle data outside the record");
        }
        // The handle data fills the end of the record: 100 bytes with 64 handle bits put it at 800
        // - 64 = 736. The text reader is placed by the flag bit just before it, at 735.
        _handleSectionOffset = static_cast<std::int64_t>(_size) * 8 - static_cast<std::int64_t>(handleBits);
        const auto type = static_cast<ObjectType>(_objectReader->ReadObjectType());
        _handlesReader->SetPositionInBits(_handleSectionOffset);
        startRecordReader(_ownTextReader);
        _ownTextReader->SetPositionByFlag(_handleSectionOffset - 1);
        _textReader = _ownTextReader.get();
        _mergedReaders.emplace(*_objectReader, *_textReader, *_handlesReader);
        return type;
    }

    // Text is read from the main data here; for AC1021 updateHandleReader later switches to a
    // separate text reader.
    _textReader = _objectReader.get();
    return static_cast<ObjectType>(_objectReader->ReadObjectType());
}

// Must be called when the main reader stands at the 32-bit length of the main data, in bits. A
// length of 640 puts the handles at bit 640 and, for AC1021, the text flag at 639. A start exactly
// at the record's end is accepted.
void DwgObjectReader::updateHandleReader() {
    const std::int64_t mainBits = _objectReader->RawInt();
    const std::int64_t handleStart = _objectInitialPos + mainBits;
    if (mainBits < 0 || handleStart > static_cast<std::int64_t>(_size) * 8) {
        throw DwgException("Object record places its handle data outside the record");
    }
    _handlesReader->SetPositionInBits(handleStart);
    _handleSectionOffset = handleStart;
    if (_version == ACadVersion::AC1021) {
        startRecordReader(_ownTextReader);
        _ownTextReader->SetPositionByFlag(handleStart - 1);
        _textReader = _ownTextReader.get();
    }
    _mergedReaders.emplace(*_objectReader, *_textReader, *_handlesReader);
}

// Decodes the next handle relative to the given reference and queues its object, which is how
// objects missing from the starting list are reached.
std::uint64_t DwgObjectReader::handleReference(std::uint64_t reference) {
    const std::uint64_t handle = _handlesReader->Handle(reference);
    queueUnread(handle);
    return handle;
}

void DwgObjectReader::queueUnread(std::uint64_t handle) {
    // Zero refers to no object. A handle may enter the queue twice before it is read; the tests in
    // Read drop the second one.
    if (handle != 0 && !_objects.IsRead(handle) && !_builder.HasTemplate(handle)) _handles.push_back(handle);
}

void DwgObjectReader::checkCount(std::int64_t count, std::int64_t bitsPerItem, IDwgStreamReader& reader,
                                 const char* what) const {
    // Dividing the bits left avoids the overflow that multiplying a damaged count could cause. In
    // a 100-byte record at bit 700, 100 bits are left, so 12 items of 8 bits pass and 13 are
    // refused. With bitsPerItem at zero, just negative counts are refused.
    const std::int64_t left = static_cast<std::int64_t>(_size) * 8 - reader.PositionInBits();
    if (count < 0 || (bitsPerItem > 0 && count > left / bitsPerItem)) {
        throw DwgException(std::string("The record lists ") + std::to_string(count) + " " + what +
                           ", more than it can hold");
    }
}

}  // namespace Draftel::IO::DWG
