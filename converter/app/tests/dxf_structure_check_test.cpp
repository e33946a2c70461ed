/*
 * Builds a small DXF text as a list of lines, spoils one spot at a time and checks which fault
 * FirstStructureFault names. The unspoiled list must pass first, since each case differs from it
 * by a single edit, so the reported fault can be put down to that edit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DxfStructureCheck.h"

namespace {

std::string dxfOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The smallest file the check takes: a seed, model space in the block records and the blocks.
std::vector<std::string> sound() {
    // Codes sit at even indexes and values at odd ones, counted from 0. The cases below address
    // lines by index, so adding or removing an entry here shifts their targets.
    return {"  0", "SECTION", "  2", "HEADER", "  9", "$HANDSEED", "  5", "30", "  0", "ENDSEC",
            "  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "BLOCK_RECORD", "  5", "1", "100", "AcDbSymbolTable",
            "  0", "BLOCK_RECORD", "  5", "1F", "100", "AcDbSymbolTableRecord", "  2", "*Model_Space", "  0", "ENDTAB",
            "  0", "ENDSEC", "  0", "SECTION", "  2", "BLOCKS", "  0", "BLOCK", "  5", "20", "100", "AcDbEntity",
            "  2", "*Model_Space", "  0", "ENDBLK", "  5", "21", "100", "AcDbEntity", "  0", "ENDSEC",
            "  0", "SECTION", "  2", "OBJECTS", "  0", "SORTENTSTABLE", "  5", "22", "100", "AcDbSortentsTable",
            "  5", "1F", "  0", "ENDSEC", "  0", "EOF"};
}

std::vector<std::string> replaced(std::vector<std::string> lines, std::size_t at, const std::string& value) {
    lines[at] = value;
    return lines;
}

}  // namespace

TEST(DxfStructureCheck, TakesASoundFileAndFindsEachFault) {
    // A 5 after a subclass marker is data (a sort handle), not the record's handle.
    EXPECT_FALSE(PlintorTesting::FirstStructureFault(dxfOf(sound())));
    struct Case {
        const char* name;
        std::string text;
        std::string fault;
    };
    std::vector<std::string> eofMissing = sound();
    // Drops the last two entries, the code "  0" and its value EOF.
    eofMissing.resize(eofMissing.size() - 2);
    // Index 7 is the seed: 22 equals the highest handle in use, so the seed must be strictly
    // greater. Index 48 is a code, not a value: turning ENDBLK's 5 into 100 makes its handle line
    // a subclass marker. The NUL case passes length 13 because a plain literal would end at the
    // NUL.
    const Case cases[] = {
        {"handle 0", dxfOf(replaced(sound(), 41, "0")), "BLOCK with handle 0"},
        {"one handle twice", dxfOf(replaced(sound(), 49, "20")), "ENDBLK with handle 20, which another record has"},
        {"seed below a handle", dxfOf(replaced(sound(), 7, "22")), "$HANDSEED is not above the highest handle"},
        {"no model space record", dxfOf(replaced(sound(), 29, "PART")), "no *Model_Space block record"},
        {"no model space block", dxfOf(replaced(sound(), 45, "PART")), "no *Model_Space block"},
        {"a NUL in a text", dxfOf(replaced(sound(), 45, std::string("*Model_Space\0", 13))),
         "a control byte in the line \"*Model_Space\\x00\""},
        {"a record named by data", dxfOf(replaced(sound(), 59, "")), "a record named \"\""},
        {"a record without a handle", dxfOf(replaced(sound(), 48, "100")), "ENDBLK without a handle"},
        {"no EOF", dxfOf(eofMissing), "the file ends without EOF"},
        {"a bare line feed", dxfOf(replaced(sound(), 29, "*Model\n_Space")), "a control byte in the line \"*Model\\x0A_Space\""},
        {"text after EOF", dxfOf(sound()) + "  0\r\n", "text after EOF"},
    };
    for (const Case& c : cases) {
        const auto fault = PlintorTesting::FirstStructureFault(c.text);
        // Stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(fault) << c.name;
        EXPECT_EQ(fault->what, c.fault) << c.name;
    }
}
