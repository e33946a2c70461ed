/*
 * Reads the head of a drawing file and then hands out the bytes of its sections by name.
 * ReadDwgFileHeader comes first: it takes the version from the start of the file, creates the
 * matching header and fills it with section locators or a paged container. GetSectionBuffer then
 * dispatches on the header's type and must be given the same file. A caller can pass one
 * decompression budget through both steps.
 */
#include "draftel/dwg/readers/DwgFileHeaderReader.h"

#include <string>

#include "draftel/CadUtils.h"
#include "draftel/Exceptions.h"
#include "draftel/Exceptions/CadNotSupportedException.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"

namespace Draftel::IO::DWG {

using Draftel::Exceptions::DwgException;

namespace {

// One byte for the number and four each for seeker and size: 1 + 4 + 4 = 9.
constexpr std::int64_t locatorRecordSize = 9;  // number byte, seeker, size
// Two bytes of CRC and a sentinel of 16 bytes follow the last locator.
constexpr std::int64_t crcAndSentinelSize = 2 + 16;

ACadVersion readVersion(const HugeMemoryStream& file) {
    // Reading goes through a clone, so the caller's stream keeps its position.
    HugeMemoryStream stream = HugeMemoryStream::Clone(file);
    std::array<std::uint8_t, 6> bytes{};
    stream.Read(bytes);
    std::string name(bytes.begin(), bytes.end());
    for (char& c : name) {
        // The enum spells a dot in a version name as an underscore, as in MC0_0.
        if (c == '.') c = '_';
    }
    return CadUtils::GetVersionFromName(name);
}

void readFileHeaderAC15(DwgFileHeaderAC15& fileHeader, IDwgStreamReader& reader) {
    // The reader starts at offset 6, behind the version name. Skipping 7 bytes leads to the
    // preview address at 13, skipping 2 more to the code page at 19, and the locator count follows
    // at 21.
    reader.Advance(7);
    fileHeader.PreviewAddress = reader.ReadRawLong();
    reader.Advance(2);
    fileHeader.DrawingCodePage = CadUtils::GetCodePage(static_cast<int>(reader.ReadShort()));

    const std::int64_t count = reader.ReadRawLong();
    const std::int64_t left = reader.Stream().Length() - reader.Position();
    // Checked before the loop so that a damaged count cannot start a long run of reads. Six
    // locators need 6 * 9 + 18 = 72 bytes; the 64-bit product cannot overflow for a 32-bit count.
    if (count < 0 || count * locatorRecordSize + crcAndSentinelSize > left) {
        throw DwgException("The file header lists " + std::to_string(count) +
                           " section locators, more than the file can hold");
    }
    for (std::int64_t i = 0; i < count; ++i) {
        FileHeaders::DwgSectionLocatorRecord record;
        record.Number = reader.ReadByte();
        record.Seeker = reader.ReadRawLong();
        record.Size = reader.ReadRawLong();
        // emplace does not replace an existing entry, so a false result reveals a repeated number.
        if (!fileHeader.Records.emplace(*record.Number, record).second) {
            throw DwgException("The file header lists section locator " + std::to_string(*record.Number) + " twice");
        }
    }
    reader.ResetShift();  // the header's CRC, not verified
    // The end sentinel is read to consume the header; a mismatch does not hinder reading the sections.
    reader.ReadSentinel();
}

// The head fields every reading step needs, from the plain head of the paged containers.
void takeMetaData(DwgFileHeader& fileHeader, const FileMetaData& metaData) {
    fileHeader.AcadMaintenanceVersion = metaData.AcadMaintenanceVersion;
    fileHeader.PreviewAddress = metaData.PreviewAddress;
    fileHeader.DrawingCodePage = CadUtils::GetCodePage(metaData.CodePageIndex);
}

}  // namespace

std::unique_ptr<DwgFileHeader> ReadDwgFileHeader(const HugeMemoryStream& file, DecompressionBudget& budget) {
    const ACadVersion version = readVersion(file);
    std::unique_ptr<DwgFileHeader> fileHeader = DwgFileHeader::CreateFileHeader(version);
    if (auto* ac15 = dynamic_cast<DwgFileHeaderAC15*>(fileHeader.get())) {
        HugeMemoryStream stream = HugeMemoryStream::Clone(file);
        // Skips the six characters of the version name, which readVersion has already used.
        stream.SetPosition(6);
        auto reader = DwgStreamReaders::DwgStreamReaderBase::GetStreamHandler(version, stream);
        readFileHeaderAC15(*ac15, *reader);
    } else if (auto* ac18 = dynamic_cast<DwgFileHeaderAC18*>(fileHeader.get())) {
        ac18->Container = DwgPagedContainerAC18::Read(file.Buffer(), budget);
        takeMetaData(*ac18, ac18->Container.MetaData);
    } else if (auto* ac21 = dynamic_cast<DwgFileHeaderAC21*>(fileHeader.get())) {
        ac21->Container = DwgContainerAC21::Read(file.Buffer(), budget);
        takeMetaData(*ac21, ac21->Container.MetaData);
    }
    return fileHeader;
}

std::unique_ptr<DwgFileHeader> ReadDwgFileHeader(const HugeMemoryStream& file) {
    // This budget ends with the call, so what the header used is not counted against later section
    // reads.
    DecompressionBudget budget;
    return ReadDwgFileHeader(file, budget);
}

// An empty result means that the section is not there. The budget is used by the paged containers
// only; AC15 sections are plain slices of the file.
std::optional<HugeMemoryStream> GetSectionBuffer(const DwgFileHeader& fileHeader, const HugeMemoryStream& file,
                                                 std::string_view sectionName, DecompressionBudget& budget) {
    if (const auto* ac15 = dynamic_cast<const DwgFileHeaderAC15*>(&fileHeader)) {
        return GetSectionBuffer15(*ac15, file, sectionName);
    }
    if (const auto* ac18 = dynamic_cast<const DwgFileHeaderAC18*>(&fileHeader)) {
        return ac18->Container.GetSectionBuffer(file.Buffer(), sectionName, budget);
    }
    if (const auto* ac21 = dynamic_cast<const DwgFileHeaderAC21*>(&fileHeader)) {
        return ac21->Container.GetSectionBuffer(file.Buffer(), sectionName, budget);
    }
    throw Draftel::Exceptions::CadNotSupportedException(fileHeader.AcadVersion);
}

std::optional<HugeMemoryStream> GetSectionBuffer15(const DwgFileHeaderAC15& fileHeader, const HugeMemoryStream& file,
                                                   std::string_view sectionName) {
    // Two lookups lead to the section: its name gives a locator number, and the number gives the
    // record. If either is missing, the section counts as absent, which is no error.
    const std::optional<int> number = DwgSectionDefinition::GetSectionLocatorByName(sectionName);
    if (!number) return std::nullopt;
    const auto found = fileHeader.Records.find(*number);
    if (found == fileHeader.Records.end()) return std::nullopt;
    const FileHeaders::DwgSectionLocatorRecord& record = found->second;
    // Comparing the size with what is left after the seeker avoids adding two values from the
    // file. With a length of 1000, a seeker of 900 and a size of 200, 200 > 100 refuses the
    // record.
    if (record.Seeker < 0 || record.Size < 0 || record.Seeker > file.Length() ||
        record.Size > file.Length() - record.Seeker) {
        throw DwgException("Section " + std::string(sectionName) + " lies outside the file (" + record.ToString() + ")");
    }
    // The slice runs to the end of the file, not to the record's size, so whoever reads the
    // section has to find its end from the section's own data.
    return file.Slice(record.Seeker, file.Length() - record.Seeker);
}

}  // namespace Draftel::IO::DWG
