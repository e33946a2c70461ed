/*
 * Reads an extended record as a run of group code and value pairs that lasts until the stored data
 * size is used up. The code selects a value kind, the kind selects the read, and the value is
 * added to the record under that code. Values come from the object reader, strings included.
 * Entries holding handles are also listed on the template. The cloning flags and the remaining
 * handles follow the data.
 */
#include <charconv>
#include <optional>
#include <string>

#include "draftel/DxfDeclarations.h"
#include "draftel/Objects/XRecord.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadXRecordTemplate.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

namespace {

// A handle written as hexadecimal digits, white space around it allowed.
std::optional<std::uint64_t> parseHexHandle(const std::string& text) {
    // Trims both ends first, since from_chars does not skip white space. Text that is empty or all
    // white space has no first character to find and gives no handle.
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) return std::nullopt;
    const auto last = text.find_last_not_of(" \t\r\n\v\f");
    std::uint64_t value = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto result = std::from_chars(begin, end, value, 16);
    // The digits must reach the trimmed end. " 1F " gives 31, while "0x1F" stops at the x and "1F
    // 2" at the inner space, so both are refused. More digits than 64 bits can hold set an error
    // code and are refused too.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

}  // namespace

DwgObjectReader::TemplatePtr DwgObjectReader::readXRecord() {
    auto record = std::make_shared<Objects::XRecord>();
    auto cadTemplate = NewTemplate<CadXRecordTemplate>(record);
    readCommonNonEntityData(*cadTemplate);

    IDwgStreamReader& r = *_objectReader;
    const std::int64_t dataSize = r.ReadBitLong();
    // The size counts bytes from this point, after the size field itself. A size of 0 or less
    // skips the loop and leaves the record without entries.
    const std::int64_t end = r.Position() + dataSize;
    while (r.Position() < end) {
        const std::int16_t code = r.ReadShort();
        using Kind = GroupCodeValueType;
        const auto add = [&](Objects::XRecordValue value) { record->CreateEntry(code, std::move(value)); };
        // Handle entries are resolved when the record is built: the template keeps the same entry.
        const auto addHandle = [&](std::uint64_t handle) {
            add(handle);
            // Has to come after add, because back() is then the entry just created.
            cadTemplate->HandleEntries.push_back(record->Entries().back());
        };
        switch (GroupCodeValue::TransformValue(code)) {
            case Kind::String:
            case Kind::ExtendedDataString:
                add(r.ReadTextUnicode());
                break;
            case Kind::Point3D: {
                const double x = r.ReadDouble();
                const double y = r.ReadDouble();
                const double z = r.ReadDouble();
                add(Vexmath::XYZ{x, y, z});
                break;
            }
            case Kind::Double:
            case Kind::ExtendedDataDouble:
                add(r.ReadDouble());
                break;
            case Kind::Byte:
                add(r.ReadByte());
                break;
            case Kind::Int16:
            case Kind::ExtendedDataInt16:
                add(r.ReadShort());
                break;
            case Kind::Int32:
            case Kind::ExtendedDataInt32:
                add(static_cast<std::int64_t>(r.ReadRawLong()));
                break;
            case Kind::Int64:
                add(r.ReadRawULong());
                break;
            case Kind::Handle: {
                // The whole string is consumed before it is parsed, so a bad handle loses its own
                // entry with a warning and the next group code is still read from the right place.
                const std::string text = r.ReadTextUnicode();
                const auto handle = parseHexHandle(text);
                if (!handle) {
                    _builder.Notify("Failed to parse " + text + " to handle", NotificationType::Warning);
                    break;
                }
                addHandle(*handle);
                break;
            }
            case Kind::ObjectId:
            case Kind::ExtendedDataHandle:
                addHandle(r.ReadRawULong());
                break;
            case Kind::Bool:
                add(r.ReadByte() > 0);
                break;
            case Kind::Chunk:
            case Kind::ExtendedDataChunk: {
                // The length is a single byte, so one chunk holds at most 255 bytes; 0 adds an
                // empty chunk.
                const std::uint8_t length = r.ReadByte();
                add(r.ReadBytes(length));
                break;
            }
            default:
                _builder.Notify("Unidentified GroupCodeValueType " + std::to_string(code) + " for XRecord [" +
                                    std::to_string(record->Handle()) + "]",
                                NotificationType::Warning);
                break;
        }
    }
    // Lies outside the data size, so it can be read only once the loop has reached the end of the
    // entries.
    if (R2000Plus) record->CloningFlags = static_cast<Objects::DictionaryCloningFlags>(r.ReadBitShort());

    // The owned and referenced objects: reading them queues them.
    while (_handlesReader->PositionInBits() < static_cast<std::int64_t>(_size) * 8 - 7) handleReference();
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
