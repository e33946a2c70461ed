/*
 * Walks the text once, from front to back, and stops at the first fault. Lines are joined into
 * code/value pairs, pairs into records, and records into sections; the position in the text, the
 * current pair and the handles seen so far are shared by all of these steps. What can only be
 * judged for the file as a whole, such as the handle seed and model space, is collected on the way
 * and tested after the last pair.
 */
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>

// Checks that ASCII DXF text as the converter writes it is well formed: lines of code and value
// ending in CR LF, no other control byte in any line, sections opened and closed, record names that
// are DXF names, every record of the tables, blocks, entities and objects with its own non-zero handle
// that no other record has, $HANDSEED above all of them, and model space in the block records and
// the blocks. No gtest here: the fuzz targets and the hostile-input benchmark use it as their oracle
// too.
namespace PlintorTesting {

struct StructureFault {
    std::size_t line = 0;  // 1-based line where the fault shows, 0 for the file as a whole
    std::string what;
};

namespace structure_detail {

// Keeps a message short and in plain ASCII: at most 60 bytes of the text are shown, and those
// outside 0x20 to 0x7E are escaped.
inline std::string printable(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, 60)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

inline bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A record name as DXF spells them: capitals, digits and underscores ("3DFACE", "ACAD_TABLE").
inline bool isDxfName(std::string_view name) {
    // At least one capital is required, so "3DFACE" passes while "123" and "_" do not.
    if (name.empty() || name.size() > 64) return false;
    const auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
    return std::any_of(name.begin(), name.end(), capital) &&
           std::all_of(name.begin(), name.end(), [&capital](char c) { return capital(c) || (c >= '0' && c <= '9') || c == '_'; });
}

// Accepts capital hex digits only. Sixteen digits fill 64 bits exactly, so the shift loses
// nothing; "1F" gives 1, then 1 << 4 | 15 = 31. Zero is returned as a value, and refusing it is
// left to the caller.
inline std::optional<std::uint64_t> hexHandle(std::string_view text) {
    if (text.empty() || text.size() > 16) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                      : -1;
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return value;
}

}  // namespace structure_detail

inline std::optional<StructureFault> FirstStructureFault(std::string_view dxf) {
    using namespace structure_detail;
    std::size_t lineNumber = 0;
    std::optional<StructureFault> fault;
    // Keeps only the first fault, so a broken value line is reported as such and not as the
    // missing value that nextPair reports next. Always returning false lets the callers report and
    // stop in one statement.
    const auto fail = [&fault](std::size_t line, std::string what) {
        if (!fault) fault = StructureFault{line, std::move(what)};
        return false;
    };
    // One line without its CR LF; false at the end of the text or at a broken line.
    const auto nextLine = [&](std::string_view& out) {
        // Running out of text is no fault at this level; whether the file could end here is
        // decided further up.
        if (dxf.empty()) return false;
        const std::size_t end = dxf.find("\r\n");
        if (end == std::string_view::npos) return fail(lineNumber + 1, "a line without CR LF at the end of the file");
        out = dxf.substr(0, end);
        dxf.remove_prefix(end + 2);
        ++lineNumber;
        for (const char c : out) {
            // A lone CR or LF shows up here too, since only the pair of both ends a line.
            if (static_cast<unsigned char>(c) < 0x20) {
                return fail(lineNumber, "a control byte in the line \"" + printable(out) + "\"");
            }
        }
        return true;
    };
    int code = 0;
    std::string_view value;
    std::size_t codeLine = 0;
    // Reads the next code and value into the shared variables. The value is a view into the text,
    // so whatever must outlast the text is copied into a string.
    const auto nextPair = [&]() {
        std::string_view text;
        if (!nextLine(text)) return false;
        codeLine = lineNumber;
        std::string_view digits = text;
        while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
        bool negative = false;
        if (!digits.empty() && digits.front() == '-') negative = true, digits.remove_prefix(1);
        // Five digits at most, which also keeps std::stoi below from overflowing.
        if (digits.empty() || digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            return fail(codeLine, "a group code line that is no number: \"" + printable(text) + "\"");
        }
        code = std::stoi(std::string(digits)) * (negative ? -1 : 1);
        if (!nextLine(value)) return fail(codeLine, "a group code without its value");
        return true;
    };

    std::set<std::string, std::less<>> sections;
    // One set for all sections, so a table record and an entity with the same handle collide as
    // well.
    std::unordered_set<std::uint64_t> handles;
    std::uint64_t highestHandle = 0;
    std::optional<std::uint64_t> handleSeed;
    bool modelSpaceRecord = false;
    bool modelSpaceBlock = false;
    bool endOfFile = false;

    while (!endOfFile && nextPair()) {
        // Between sections only code 0 may appear, with SECTION or EOF as its value.
        if (code != 0) return StructureFault{codeLine, "group " + std::to_string(code) + " outside a section"};
        if (value == "EOF") {
            endOfFile = true;
            break;
        }
        if (value != "SECTION") return StructureFault{codeLine, "\"" + printable(value) + "\" where a section begins"};
        if (!nextPair()) break;
        if (code != 2) return StructureFault{codeLine, "a section without its name"};
        const std::string section(value);
        static const std::set<std::string, std::less<>> known = {"HEADER", "CLASSES", "TABLES", "BLOCKS",
                                                                 "ENTITIES", "OBJECTS", "ACDSDATA", "THUMBNAILIMAGE"};
        if (!known.count(section)) return StructureFault{codeLine, "a section named \"" + printable(value) + "\""};
        if (!sections.insert(section).second) return StructureFault{codeLine, "a second " + section + " section"};

        // Only records of these four sections need a handle; in the others just the pairs and
        // record names are checked, plus $HANDSEED in the header.
        const bool handled = section == "TABLES" || section == "BLOCKS" || section == "ENTITIES" || section == "OBJECTS";
        std::string record;        // the DXF name of the record being read
        std::string tableName;     // the table being read in TABLES
        bool beforeSubclass = false;  // no 100 marker yet in this record: a 5 (or 105) is its handle
        bool recordHasHandle = false;
        std::size_t recordLine = 0;
        std::string headerVariable;
        // Runs when the next code 0 arrives, for only then is it certain that the record had no
        // handle. The fault points at the line where the record began. ENDTAB is exempt, as it
        // closes a table and has no handle of its own.
        const auto closeRecord = [&]() -> std::optional<StructureFault> {
            if (handled && !record.empty() && record != "ENDTAB" && !recordHasHandle) {
                return StructureFault{recordLine, record + " without a handle"};
            }
            return std::nullopt;
        };
        bool closed = false;
        while (nextPair()) {
            if (code == 0) {
                if (auto missing = closeRecord()) return missing;
                if (value == "ENDSEC") {
                    closed = true;
                    break;
                }
                if (!isDxfName(value)) return StructureFault{codeLine, "a record named \"" + printable(value) + "\""};
                record = std::string(value);
                recordLine = codeLine;
                beforeSubclass = true;
                recordHasHandle = false;
                if (record == "ENDTAB") tableName.clear();
                continue;
            }
            if (section == "HEADER") {
                // A header variable's name comes under code 9 ahead of its value, so the last name
                // seen tells what a following 5 belongs to.
                if (code == 9) headerVariable = std::string(value);
                if (code == 5 && headerVariable == "$HANDSEED") {
                    handleSeed = hexHandle(value);
                    if (!handleSeed) return StructureFault{codeLine, "$HANDSEED \"" + printable(value) + "\" is no handle"};
                }
                continue;
            }
            if (!handled || record.empty()) continue;
            if (code == 100) beforeSubclass = false;
            if (record == "TABLE" && code == 2) tableName = std::string(value);
            // Only the first 5 or 105 ahead of the subclass marker counts. After a 100 the same
            // codes can carry other data, which must not be taken for a second handle.
            if ((code == 5 || code == 105) && beforeSubclass && !recordHasHandle) {
                const auto handle = hexHandle(value);
                if (!handle) return StructureFault{codeLine, record + " with the handle \"" + printable(value) + "\""};
                if (*handle == 0) return StructureFault{codeLine, record + " with handle 0"};
                if (!handles.insert(*handle).second) {
                    return StructureFault{codeLine, record + " with handle " + std::string(value) + ", which another record has"};
                }
                highestHandle = std::max(highestHandle, *handle);
                recordHasHandle = true;
            }
            // The name counts only in its proper place: a record of the BLOCK_RECORD table, or a
            // BLOCK in the blocks section. Case is ignored, so "*MODEL_SPACE" passes too.
            if (code == 2 && equalsIgnoreCase(value, "*Model_Space")) {
                if (section == "TABLES" && record == "BLOCK_RECORD" && tableName == "BLOCK_RECORD") modelSpaceRecord = true;
                if (section == "BLOCKS" && record == "BLOCK") modelSpaceBlock = true;
            }
        }
        // The text ended or a line was broken inside the section; the checks below report which.
        if (!closed) break;
    }
    // Must come before the EOF test: a broken line also stops the loop early and would otherwise
    // be reported as a missing EOF.
    if (fault) return fault;
    if (!endOfFile) return StructureFault{lineNumber, "the file ends without EOF"};
    // Each line read was cut from the front of the view, so what is left here follows the EOF
    // line.
    if (!dxf.empty()) return StructureFault{lineNumber, "text after EOF"};
    if (!modelSpaceRecord) return StructureFault{0, "no *Model_Space block record"};
    if (!modelSpaceBlock) return StructureFault{0, "no *Model_Space block"};
    if (!handleSeed) return StructureFault{0, "no $HANDSEED"};
    // Equality fails too: with 2A as the highest handle the seed must be at least 2B, or the next
    // handle given out would already be taken.
    if (*handleSeed <= highestHandle) return StructureFault{0, "$HANDSEED is not above the highest handle"};
    return std::nullopt;
}

}  // namespace PlintorTesting
