#include "draftel/dwg/readers/DwgExtendedDataReader.h"

#include <algorithm>

#include "draftel/Exceptions.h"
#include "draftel/Exceptions/DwgException.h"

namespace Draftel::IO::DWG {

using namespace Draftel::XData;
using Draftel::Exceptions::DwgException;

namespace {

std::uint64_t readBigEndian64(IDwgStreamReader& reader) {
    std::uint64_t value = 0;
    for (const std::uint8_t byte : reader.ReadBytes(8)) value = (value << 8) | byte;
    return value;
}

Vexmath::XYZ readRawPoint(IDwgStreamReader& reader) {
    const double x = reader.ReadDouble();
    const double y = reader.ReadDouble();
    const double z = reader.ReadDouble();
    return {x, y, z};
}

}  // namespace

ExtendedDataRecords ReadExtendedDataRecords(IDwgStreamReader& r, std::int64_t end,
                                            const std::function<void(const std::string&)>& warn) {
    ExtendedDataRecords records;
    while (r.Position() < end) {
        const std::uint8_t code = r.ReadByte();
        switch (code) {
            case 0:
            case 1:
                records.push_back(std::make_shared<ExtendedDataString>(r.ReadTextUnicode()));
                break;
            case 2:
                records.push_back(std::make_shared<ExtendedDataControlString>(r.ReadByte() == 1));
                break;
            case 3:
                records.push_back(std::make_shared<ExtendedDataLayer>(readBigEndian64(r)));
                break;
            case 4: {
                const std::uint8_t length = r.ReadByte();
                records.push_back(std::make_shared<ExtendedDataBinaryChunk>(r.ReadBytes(length)));
                break;
            }
            case 5:
                records.push_back(std::make_shared<ExtendedDataHandle>(readBigEndian64(r)));
                break;
            case 10:
                records.push_back(std::make_shared<ExtendedDataCoordinate>(readRawPoint(r)));
                break;
            case 11:
                records.push_back(std::make_shared<ExtendedDataWorldCoordinate>(readRawPoint(r)));
                break;
            case 12:
                records.push_back(std::make_shared<ExtendedDataDisplacement>(readRawPoint(r)));
                break;
            case 13:
                records.push_back(std::make_shared<ExtendedDataDirection>(readRawPoint(r)));
                break;
            case 40:
                records.push_back(std::make_shared<ExtendedDataReal>(r.ReadDouble()));
                break;
            case 41:
                records.push_back(std::make_shared<ExtendedDataDistance>(r.ReadDouble()));
                break;
            case 42:
                records.push_back(std::make_shared<ExtendedDataScale>(r.ReadDouble()));
                break;
            case 70:
                records.push_back(std::make_shared<ExtendedDataInteger16>(r.ReadShort()));
                break;
            case 71:
                records.push_back(std::make_shared<ExtendedDataInteger32>(static_cast<std::int32_t>(r.ReadRawLong())));
                break;
            default: {
                const std::int64_t left = end - r.Position();
                if (left > 0) r.ReadBytes(left);
                warn("Unknown code for extended data: " + std::to_string(code + 1000));
                return records;
            }
        }
    }
    return records;
}

ExtendedDataBlocks ReadExtendedData(IDwgStreamReader& r, const std::function<void(const std::string&)>& warn) {
    ExtendedDataBlocks blocks;
    std::int16_t size = r.ReadBitShort();
    while (size != 0) {
        const std::uint64_t application = r.HandleReference();
        const std::int64_t end = r.Position() + size;
        if (size < 0 || end > r.Stream().Length()) {
            throw DwgException("Extended data of " + std::to_string(size) + " bytes runs past the object data");
        }
        const bool repeated = std::any_of(blocks.begin(), blocks.end(),
                                          [&](const auto& block) { return block.first == application; });
        if (repeated) {
            throw Draftel::DuplicateKeyException(std::to_string(application));
        }
        blocks.emplace_back(application, ReadExtendedDataRecords(r, end, warn));
        size = r.ReadBitShort();
    }
    return blocks;
}

}  // namespace Draftel::IO::DWG
