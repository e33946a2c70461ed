/*
 * Checks the CLASSES section as ASCII text for several drawing versions. The helper
 * classesSection() builds a document, optionally registers one object class and one entity class,
 * runs the section writer and returns the flushed output. Expected text is put together with
 * lines(), where codes and values alternate as separate lines and codes are padded to three
 * characters.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "draftel/dxf/DxfAsciiWriter.h"
#include "draftel/dxf/DxfClassesSectionWriter.h"

using namespace Draftel;
using namespace Draftel::IO;
using namespace Draftel::IO::DXF;

namespace {

// Ends each part with CRLF, the last one included, so a result can match a whole output or a run
// of complete lines within it.
std::string lines(std::initializer_list<const char*> parts) {
    std::string out;
    for (const char* part : parts) out += std::string(part) + "\r\n";
    return out;
}

// A document of the given version with two class records, written through the CLASSES writer.
std::string classesSection(ACadVersion version, bool withClasses = true) {
    CadDocument document(false);
    document.Header = std::make_shared<CadHeader>(version);
    if (withClasses) {
        auto object = std::make_shared<Classes::DxfClass>();
        object->DxfName = "ACDBDICTIONARYWDFLT";
        object->CppClassName = "AcDbDictionaryWithDefault";
        object->ProxyFlags = Classes::ProxyFlags::AllOperationsAllowed;
        object->InstanceCount = 2;
        object->WasZombie = true;
        document.Classes().Add(object);
        auto entity = std::make_shared<Classes::DxfClass>();
        entity->DxfName = "WIPEOUT";
        entity->CppClassName = "AcDbWipeout";
        entity->ApplicationName = "WipeOut|Drawing Tools";
        entity->ProxyFlags = static_cast<Classes::ProxyFlags>(127);
        entity->SetItemClassId(498);
        document.Classes().Add(entity);
    }
    auto output = std::make_shared<std::ostringstream>();
    DxfAsciiWriter writer(output, Vexutil::Text::TextEncoding::Windows1252());
    CadObjectHolder holder;
    DxfWriterConfiguration configuration;
    DxfClassesSectionWriter(writer, document, holder, configuration).Write();
    writer.Flush();
    return output->str();
}

}  // namespace

TEST(DxfClassesSection, RecordsWithoutInstanceCountUpToAC1015) {
    // The object class sets no application name and is written with "ObjectDBX Classes" under 3.
    // 280 carries WasZombie, and 281 is 1 for the class with item class id 498 and 0 for the
    // other. The InstanceCount of 2 must not show up here.
    EXPECT_EQ(classesSection(ACadVersion::AC1015),
              lines({"  0", "SECTION", "  2", "CLASSES",
                     "  0", "CLASS", "  1", "ACDBDICTIONARYWDFLT", "  2", "AcDbDictionaryWithDefault", "  3",
                     "ObjectDBX Classes", " 90", "1023", "280", "1", "281", "0",
                     "  0", "CLASS", "  1", "WIPEOUT", "  2", "AcDbWipeout", "  3",
                     "WipeOut|Drawing Tools", " 90", "127", "280", "0", "281", "1",
                     "  0", "ENDSEC"}));
}

TEST(DxfClassesSection, InstanceCountAfterProxyFlagsFromAC1018) {
    const std::string text = classesSection(ACadVersion::AC1018);
    // Searching for consecutive lines checks the position as well as the value: 91 has to sit
    // directly between 90 and 280. The second class sets no instance count and still gets its 91,
    // with 0.
    EXPECT_NE(text.find(lines({" 90", "1023", " 91", "2", "280", "1"})), std::string::npos) << text;
    EXPECT_NE(text.find(lines({" 90", "127", " 91", "0", "280", "0"})), std::string::npos) << text;
}

TEST(DxfClassesSection, EmptyListWritesTheFrameOnly) {
    EXPECT_EQ(classesSection(ACadVersion::AC1032, false), lines({"  0", "SECTION", "  2", "CLASSES", "  0", "ENDSEC"}));
}
