/*
 * Checks how an ASCII writer puts names, handles, coded values and declared values into its
 * stream, and how a writer configuration keeps its list of header variables. The stream tests
 * write to a string held in memory and flush before they compare, since the writer buffers its
 * output. Kinds of value it cannot write must raise a DxfException instead of leaving a partial
 * group behind.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "draftel/Tables/Layer.h"
#include "draftel/dxf/CadWriterConfiguration.h"
#include "draftel/dxf/DxfAsciiWriter.h"
#include "draftel/dxf/DxfException.h"

using namespace Draftel;
using namespace Draftel::IO;

namespace {

// Ends every part with CR LF, so an expected text alternates between code line and value line.
std::string lines(std::initializer_list<const char*> parts) {
    std::string out;
    for (const char* part : parts) out += std::string(part) + "\r\n";
    return out;
}

}  // namespace

TEST(DxfStreamReferences, NamesHandlesAndCodeNames) {
    auto layer = std::make_shared<Tables::Layer>("Walls");
    layer->SetHandle(0x1F);
    auto output = std::make_shared<std::ostringstream>();
    DxfAsciiWriter writer(output, Vexutil::Text::TextEncoding::Windows1252());
    writer.WriteName(8, layer.get());
    writer.WriteHandle(330, layer.get());
    writer.Write(DxfCode::LayerName, "0");
    // One call gives two groups: X goes under the code itself and Y under the code plus 10.
    writer.Write(DxfCode::XCoordinate, Vexmath::XY{4, 5});
    writer.Flush();
    EXPECT_EQ(output->str(), lines({"  8", "Walls", "330", "1F", "  8", "0", " 10", "4", " 20", "5"}));
}

TEST(DxfStreamReferences, ObjectsGoThroughWriteHandleOnly) {
    auto output = std::make_shared<std::ostringstream>();
    DxfAsciiWriter writer(output, Vexutil::Text::TextEncoding::Windows1252());
    const auto layer = std::make_shared<Tables::Layer>("A");
    // Even 330, a handle code, refuses the object itself; its handle has to be asked for through
    // WriteHandle.
    EXPECT_THROW(writer.Write(330, layer), Draftel::Exceptions::DxfException);
    EXPECT_THROW(writer.Write(90, layer), Draftel::Exceptions::DxfException);
}

TEST(DxfStreamValues, DeclarationValuesKeepTheirMeaning) {
    auto output = std::make_shared<std::ostringstream>();
    DxfAsciiWriter writer(output, Vexutil::Text::TextEncoding::Windows1252());
    writer.Write(70, DxfStreamValue::FromDxfValue(DxfValue{std::uint8_t{3}}));
    // Under a handle code the number is written in hexadecimal, without a prefix.
    writer.Write(5, DxfStreamValue::FromDxfValue(DxfValue{std::uint64_t{0xABC}}));
    writer.Write(1, DxfStreamValue::FromDxfValue(DxfValue{std::string("AC1015")}));
    // An empty declaration value leaves no trace, not even its code line, so the expected text
    // ends with AC1015.
    writer.Write(40, DxfStreamValue::FromDxfValue(DxfValue{std::monostate{}}));
    writer.Flush();
    EXPECT_EQ(output->str(), lines({" 70", "3", "  5", "ABC", "  1", "AC1015"}));
    // The refusal comes from the conversion itself, before any writer is involved.
    EXPECT_THROW(DxfStreamValue::FromDxfValue(DxfValue{Transparency()}), Draftel::Exceptions::DxfException);
}

TEST(DxfWriterConfigurations, EachOwnsItsHeaderVariables) {
    const auto& defaults = DxfWriterConfiguration::Variables();
    ASSERT_EQ(defaults.size(), 41u);
    EXPECT_EQ(defaults.front(), "$ACADVER");
    EXPECT_EQ(defaults.back(), "$TDINDWG");
    DxfWriterConfiguration changed;
    // This one stays unedited to show that changes to one configuration reach neither another
    // instance nor the shared defaults.
    DxfWriterConfiguration untouched;
    changed.AddHeaderVariable("$DIMSCALE");
    changed.RemoveHeaderVariable("$ACADVER");
    EXPECT_TRUE(changed.HeaderVariables.contains("$DIMSCALE"));
    EXPECT_FALSE(changed.HeaderVariables.contains("$ACADVER"));
    EXPECT_FALSE(untouched.HeaderVariables.contains("$DIMSCALE"));
    EXPECT_TRUE(untouched.HeaderVariables.contains("$ACADVER"));
    // Names are told apart by case, so a lower-case spelling is not found.
    EXPECT_FALSE(untouched.HeaderVariables.contains("$acadver"));
    EXPECT_EQ(DxfWriterConfiguration::Variables().size(), 41u);
    EXPECT_TRUE(untouched.WriteOptionalValues);
    EXPECT_FALSE(untouched.DecimalPrecision.has_value());
    EXPECT_TRUE(untouched.CloseStream);
}
