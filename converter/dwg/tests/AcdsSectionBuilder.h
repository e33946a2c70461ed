#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <map>
#include <string>
#include <vector>

// A small data-storage section made by hand: a segment directory, a data index, a schema index, one
// schema-data segment with two schemas, an empty search segment, one data segment whose first value
// is inline and whose second lies in two blob pages. The offsets of the fields the tests mutate are
// kept in `At`.
namespace acds {

using Bytes = std::vector<std::uint8_t>;

struct SectionBuilder {
    // Handles and values of the two stored modeler bodies.
    static constexpr std::uint64_t InlineHandle = 0x2E1;
    static constexpr std::uint64_t PagedHandle = 0x176;
    Bytes InlineValue{'b', 'o', 'd', 'y', '1'};
    Bytes FirstPage{'p', 'a', 'g', 'e', 'd'};
    Bytes SecondPage{' ', 'b', 'o', 'd', 'y', '2', '!'};

    // Byte offsets inside the section of fields that tests change.
    std::map<std::string, std::size_t> At;

    Bytes Build() {
        out.clear();
        out.resize(128, 0);  // the file header area
        std::vector<std::size_t> starts;
        const auto segment = [&](auto&& body) {
            pad(128);
            starts.push_back(out.size());
            body();
        };
        segment([&] { segmentIndex(); });
        segment([&] { dataIndex(); });
        segment([&] { schemaIndex(); });
        segment([&] { schemaData(); });
        segment([&] { search(); });
        segment([&] { dataSegment(); });
        segment([&] { blob(6, FirstPage, 0); });
        segment([&] { blob(7, SecondPage, FirstPage.size()); });
        pad(128);
        starts.push_back(out.size());

        // Sizes and the directory, now that every segment has its place.
        for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
            const auto size = static_cast<std::uint32_t>(starts[i + 1] - starts[i]);
            put32(starts[i] + 16, size);
            put64(At["directory"] + 12 * i, starts[i]);
            put32(At["directory"] + 12 * i + 8, size);
        }
        fileHeader(static_cast<std::uint32_t>(out.size()));
        return out;
    }

private:
    Bytes out;

    void pad(std::size_t alignment) {
        while (out.size() % alignment != 0) out.push_back(0);
    }
    void u16(std::uint16_t v) { out.insert(out.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    }
    void text(const std::string& s) {
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    }
    void put32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = std::uint8_t(v >> (8 * i));
    }
    void put64(std::size_t at, std::uint64_t v) {
        for (int i = 0; i < 8; ++i) out[at + i] = std::uint8_t(v >> (8 * i));
    }

    // The size is filled in once the segment's end is known.
    void header(const std::string& name, std::uint32_t index, std::int32_t isBlob, std::int32_t systemAlignment,
                std::int32_t objectAlignment) {
        At[name] = out.size();
        u16(0xD5AC);
        std::string six = name;
        six.resize(6, '\0');
        out.insert(out.end(), six.begin(), six.end());
        u32(index);
        u32(static_cast<std::uint32_t>(isBlob));
        u32(0);  // size
        u32(0);
        u32(1);
        u32(0);
        u32(static_cast<std::uint32_t>(systemAlignment));
        u32(static_cast<std::uint32_t>(objectAlignment));
        u64(0);
    }

    void fileHeader(std::uint32_t fileSize) {
        const std::vector<std::uint32_t> fields{0x53444341, 0x80, 2, 2, 0, 1, 128, 0, 8, 2, 1, 4, 0, fileSize};
        for (std::size_t i = 0; i < fields.size(); ++i) put32(4 * i, fields[i]);
        At["segmentIndexOffset"] = 24;
        At["segmentCount"] = 32;
        At["schemaIndexSegment"] = 36;
    }

    void segmentIndex() {
        header("segidx", 0, 0, 0, 0);
        At["directory"] = out.size();
        out.resize(out.size() + 8 * 12, 0);
    }

    void dataIndex() {
        header("datidx", 1, 0, 0, 0);
        At["dataIndexCount"] = out.size();
        u32(3);
        u32(0);
        // (data segment, offset of the data header, schema number); segment 0 is dropped.
        for (const auto& [segment, offset, schema] : std::vector<std::array<std::uint32_t, 3>>{{5, 0, 1}, {0, 0, 0}, {5, 20, 1}}) {
            u32(segment);
            u32(offset);
            u32(schema);
        }
    }

    void schemaIndex() {
        const std::size_t start = out.size();
        header("schidx", 2, 0, 7, 0);
        At["schemaPointerCount"] = out.size();
        u32(2);
        u32(0);
        // (schema number, segment, offset)
        u32(1); u32(3); u32(0);
        u32(0); u32(3); u32(0);
        u64(0x0AF10C);
        u32(1);  // property pointers
        u32(0);
        u32(3); u32(0); u32(0);  // (segment, offset, schema number)
        u32(0);
        while (out.size() < start + 7 * 16) out.push_back(0);
        At["schemaNames"] = out.size();
        u32(2);
        text("AcDb_Thumbnail_Schema");
        text("AcDb3DSolid_ASM_Data");
    }

    void record(std::int32_t flags, std::uint32_t nameIndex, std::optional<std::uint32_t> type, std::uint16_t count,
                const char* label = nullptr) {
        u32(static_cast<std::uint32_t>(flags));
        u32(nameIndex);
        if (type) {
            if (label) At[label] = out.size();
            u32(*type);
        }
        if (flags == 1 || flags == 8) u32(0);
        u16(count);
        const std::uint32_t size = type && *type < 16 ? std::array<std::uint32_t, 16>{0, 0, 2, 1, 2, 4, 8, 1, 2, 4, 8, 4, 8, 0, 0, 0}[*type] : 0;
        for (std::uint32_t i = 0; i < size * count; ++i) out.push_back(std::uint8_t(i));
    }

    void schemaData() {
        header("schdat", 3, 0, 0, 0);
        u64(0);  // the property pointer's pair
        // Schema 1 (the modeler data) comes first in pointer order.
        u16(1);
        u64(0x55);
        u16(3);
        record(8, 0, 10, 0, "idType");
        record(0, 1, 15, 0, "asmType");
        record(2, 2, std::nullopt, 3);  // no type: its count reads no values
        // Schema 0 with one identifier value.
        u16(0);
        u16(1);
        record(1, 0, 10, 1);
        pad(16);
        At["propertyNames"] = out.size();
        u32(3);
        text("AcDbDs::ID");
        text("ASM_Data");
        text("AcDbDs::Legacy");
    }

    void search() {
        header("search", 4, 0, 0, 0);
        u32(0);
    }

    void dataSegment() {
        const std::size_t start = out.size();
        header("_data_", 5, 0, 0, 6);
        for (const auto& [handle, local] : std::vector<std::pair<std::uint64_t, std::uint32_t>>{{InlineHandle, 0}, {PagedHandle, 16}}) {
            u32(20);
            u32(0);
            u64(handle);
            u32(local);
        }
        while (out.size() < start + 6 * 16) out.push_back(0);
        At["inlineSize"] = out.size();
        u32(static_cast<std::uint32_t>(InlineValue.size()));
        out.insert(out.end(), InlineValue.begin(), InlineValue.end());
        while (out.size() < start + 6 * 16 + 16) out.push_back(0);
        At["pagedSize"] = out.size();
        u32(0xbb106bb1u);
        u64(FirstPage.size() + SecondPage.size());
        At["pageCount"] = out.size();
        u32(2);
        u32(0); u32(0); u32(0); u32(0); u32(0);
        At["firstPageSegment"] = out.size();
        u32(6); u32(0);
        u32(7); u32(0);
    }

    void blob(std::uint32_t index, const Bytes& data, std::size_t pageStart) {
        header("blob01", index, 1, 0, 0);
        u64(FirstPage.size() + SecondPage.size());
        u64(pageStart);
        u32(index - 6);
        u32(2);
        At["pageSize" + std::to_string(index)] = out.size();
        u64(data.size());
        out.insert(out.end(), data.begin(), data.end());
    }
};

}  // namespace acds
