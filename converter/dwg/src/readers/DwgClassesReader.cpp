/*
 * Loads the class definitions of a drawing into the collection given to the constructor. Read
 * checks the start sentinel, works out where the class data ends, calls readClass until that point
 * and finishes at the end sentinel. From R2007 on the texts lie apart from the numbers, so a
 * merged reader joins two readers over the same data, and positions are then counted in bits
 * instead of bytes.
 */
#include "draftel/dwg/readers/DwgClassesReader.h"

#include "draftel/Exceptions/DwgException.h"
#include "draftel/dwg/readers/DwgSectionDefinition.h"
#include "draftel/io/dwg/streams/DwgMergedReader.h"
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"

namespace Draftel::IO::DWG {

using DwgStreamReaders::DwgStreamReaderBase;

namespace {

// A handle reader for a merged reader that reads texts and numbers only; any handle it is asked for
// is a fault of the data.
class NoHandleReader : public DwgStreamReaderBase {
public:
    NoHandleReader() : DwgStreamReaderBase(HugeMemoryStream()) {}
};

}  // namespace

DwgClassesReader::DwgClassesReader(ACadVersion version, Classes::DxfClassCollection& classes,
                                   const DwgFileHeader& fileHeader, std::unique_ptr<IDwgStreamReader> reader)
    : DwgSectionIO(version), _classes(classes), _fileHeader(fileHeader), _sreader(std::move(reader)) {}

void DwgClassesReader::Read() {
    IDwgStreamReader& mainReader = *_sreader;
    checkSentinel(mainReader, *DwgSectionDefinition::StartSentinel(SectionName()));

    const std::int64_t size = mainReader.ReadRawLong();
    // Taken after the size has been read, because the size counts from here.
    std::int64_t end = size + mainReader.Position();
    if (size < 0 || end > mainReader.Stream().Length()) {
        throw Draftel::Exceptions::DwgException("The classes section declares " + std::to_string(size) +
                                                " bytes of class data, more than the section holds");
    }
    // This extra long is present in AC1024 and AC1027 only above maintenance version 3, and in
    // later versions always. It has to be consumed or all that follows is misaligned.
    const auto version = static_cast<std::int16_t>(_fileHeader.AcadVersion);
    if ((version >= static_cast<std::int16_t>(ACadVersion::AC1024) && _fileHeader.AcadMaintenanceVersion > 3) ||
        version > static_cast<std::int16_t>(ACadVersion::AC1027)) {
        mainReader.ReadRawLong();
    }

    std::unique_ptr<IDwgStreamReader> textReader;
    NoHandleReader noHandles;
    std::unique_ptr<IDwgStreamReader> merged;
    IDwgStreamReader* reader = &mainReader;
    std::int64_t last = 0;
    if (R2007Plus) {
        const std::int64_t first = mainReader.PositionInBits();
        const std::int64_t bits = mainReader.ReadRawLong();
        // The bit count starts at its own first bit, so it includes the 32 bits just read. With
        // first 100 and bits 1000, last is 1099.
        last = first + bits - 1;
        const std::int64_t data = mainReader.PositionInBits();
        // Finding the text stream moves the main reader, so its position is put back to the data
        // afterwards. The result is both where the texts start and the new end of the class data,
        // now in bits.
        end = mainReader.SetPositionByFlag(last);
        mainReader.SetPositionInBits(data);
        // A cloned stream gives the texts a position of their own, so reading them does not move
        // the main reader.
        textReader = DwgStreamReaderBase::GetStreamHandler(_version, HugeMemoryStream::Clone(mainReader.Stream()));
        textReader->SetEncoding(mainReader.Encoding());
        textReader->SetPositionInBits(end);
        merged = std::make_unique<DwgMergedReader>(mainReader, *textReader, noHandles);
        reader = merged.get();
        reader->ReadBitLong();
        reader->ReadBit();
    }
    if (_fileHeader.AcadVersion == ACadVersion::AC1018) {
        reader->ReadBitShort();
        reader->ReadRawChar();
        reader->ReadRawChar();
        reader->ReadBit();
    }

    const auto before = [&] { return R2007Plus ? reader->PositionInBits() < end : reader->Position() < end; };
    while (before()) {
        std::shared_ptr<Classes::DxfClass> record = readClass(*reader);
        // The result is not looked at: a record the collection does not take does not stop the
        // reading.
        _classes.TryAdd(record);
    }

    // The main reader has stopped where the texts begin; this jumps over them to the first bit
    // after the counted data.
    if (R2007Plus) mainReader.SetPositionInBits(last + 1);
    mainReader.ResetShift();
    checkSentinel(mainReader, *DwgSectionDefinition::EndSentinel(SectionName()));
}

std::shared_ptr<Classes::DxfClass> DwgClassesReader::readClass(IDwgStreamReader& reader) {
    auto record = std::make_shared<Classes::DxfClass>();
    record->ClassNumber = reader.ReadBitShort();
    // Going through the unsigned type keeps a set top bit from being sign-extended into the flags.
    record->ProxyFlags = static_cast<Classes::ProxyFlags>(static_cast<std::uint16_t>(reader.ReadBitShort()));
    record->ApplicationName = reader.ReadVariableText();
    record->CppClassName = reader.ReadVariableText();
    record->DxfName = reader.ReadVariableText();
    record->WasZombie = reader.ReadBit();
    record->SetItemClassId(reader.ReadBitShort());
    if (R2004Plus) {
        record->InstanceCount = reader.ReadBitLong();
        record->DwgVersion = static_cast<ACadVersion>(static_cast<std::int16_t>(reader.ReadBitLong()));
        record->MaintenanceVersion = static_cast<std::int16_t>(reader.ReadBitLong());
        // Two values that are not kept, read to reach the next record.
        reader.ReadBitLong();
        reader.ReadBitLong();
    }
    return record;
}

}  // namespace Draftel::IO::DWG
