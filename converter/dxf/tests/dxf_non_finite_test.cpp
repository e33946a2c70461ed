/*
 * These tests check that NaN and infinity don't reach a DXF file. What is dropped depends on where
 * the number sits: bad geometry removes the whole entity, another bad value removes just that
 * value or header variable, and in these cases a warning says so. Most tests write a full document
 * to a string and search the text and the collected warnings; the last one drives the two stream
 * writers directly. Handles have to be compared in the right form, hexadecimal in the file and
 * decimal in the entity warnings.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "draftel/CadDocument.h"
#include "draftel/Entities/Circle.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/LwPolyline.h"
#include "draftel/Entities/Polyline.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/VPortsTable.h"
#include "draftel/Tables/VPort.h"
#include "draftel/dxf/DxfAsciiWriter.h"
#include "draftel/dxf/DxfBinaryWriter.h"
#include "draftel/dxf/DxfException.h"
#include "draftel/dxf/DxfWriter.h"

using namespace Draftel;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// The result of one run: the complete file text and the warning messages in the order they were
// raised.
struct Written {
    std::string text;
    std::vector<std::string> warnings;
};

// The handler captures the local result by reference, so it must not be called after this function
// has returned.
Written write(CadDocument& document) {
    Written out;
    auto stream = std::make_shared<std::ostringstream>();
    IO::DxfWriter::Write(stream, document, false, nullptr, [&out](const void*, const NotificationEventArgs& args) {
        // Other kinds of notification are dropped, so a test that searches the warnings can't be
        // satisfied by an informational message.
        if (args.NotificationType() == NotificationType::Warning) out.warnings.push_back(args.Message());
    });
    out.text = stream->str();
    return out;
}

// Accepts both line endings, because getline leaves the carriage return of a CRLF pair at the end
// of the line. Empty lines are kept, so codes and values stay on alternate lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Any line that is a NaN or an infinity in the forms number formatters produce.
bool holdsNonFiniteText(const std::string& text) {
    for (std::string line : linesOf(text)) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold in non-ASCII text.
        for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        while (!line.empty() && line.front() == ' ') line.erase(0, 1);
        // The first check finds candidates and the second rejects ordinary words. "-Infinity"
        // becomes "-infinity", which uses just the listed characters and counts; "information"
        // also contains "inf", but its "o" isn't in the list.
        if (line.find("nan") != std::string::npos || line.find("inf") != std::string::npos) {
            if (line.find_first_not_of("+-.0123456789eafinty()") == std::string::npos) return true;
        }
    }
    return false;
}

// The handles of the records of one entity type in the text.
std::vector<std::string> handlesOf(const std::string& text, const std::string& type) {
    const std::vector<std::string> lines = linesOf(text);
    std::vector<std::string> handles;
    // A DXF text alternates code and value lines, so the step is two and i always rests on a code.
    // The bound leaves room for the pair that holds the handle.
    for (std::size_t i = 0; i + 3 < lines.size(); i += 2) {
        // Codes are padded to three characters, hence "  0" and "  5". A record is found only when
        // its handle is the first group after its type. The result is the hexadecimal text from
        // the file, to be compared with hex().
        if (lines[i] == "  0" && lines[i + 1] == type && lines[i + 2] == "  5") handles.push_back(lines[i + 3]);
    }
    return handles;
}

// Matches a part of a message, so callers can leave out the words before the handle. An empty list
// gives false.
bool anyContains(const std::vector<std::string>& messages, const std::string& part) {
    for (const auto& message : messages) {
        if (message.find(part) != std::string::npos) return true;
    }
    return false;
}

// Spells a handle as the file does: 255 becomes "FF", in upper case and without a prefix.
std::string hex(std::uint64_t handle) {
    std::ostringstream out;
    out << std::uppercase << std::hex << handle;
    return out.str();
}

}  // namespace

// A damaged entity is dropped whole, whichever of its geometry values is bad, and the entities
// before and after it are still written.
TEST(DxfNonFiniteNumbers, AnEntityWhoseGeometryHoldsOneIsLeftOutWithAWarning) {
    struct Case {
        const char* name;
        // A function instead of a finished entity, so each case gets a new object for its own
        // document.
        std::function<std::shared_ptr<Entities::Entity>()> make;
        const char* type;
        int code;
    };
    const Case cases[] = {
        {"line start x NaN",
         [] { return std::make_shared<Entities::Line>(Vexmath::XYZ{NaN, 0, 0}, Vexmath::XYZ{1, 1, 0}); }, "LINE", 10},
        {"lightweight polyline vertex y infinite",
         [] {
             auto polyline = std::make_shared<Entities::LwPolyline>();
             polyline->Vertices.emplace_back(Vexmath::XY(0, 0));
             // The fault is in Y, but the expected code is 10: a point is reported under the code
             // of its first component.
             polyline->Vertices.emplace_back(Vexmath::XY(1, -Infinity));
             return polyline;
         },
         "LWPOLYLINE", 10},
        {"circle radius infinite",
         [] {
             auto circle = std::make_shared<Entities::Circle>();
             circle->SetRadius(Infinity);
             return circle;
         },
         "CIRCLE", 40},
        {"circle thickness infinite",
         [] {
             auto circle = std::make_shared<Entities::Circle>();
             circle->SetRadius(2);
             // The radius is valid here, so the entity is lost because of the thickness alone, and
             // the warning names 39.
             circle->Thickness = Infinity;
             return circle;
         },
         "CIRCLE", 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CadDocument document;
        auto kept = std::make_shared<Entities::Circle>();
        kept->SetRadius(1);
        auto keptLine = std::make_shared<Entities::Line>(Vexmath::XYZ{0, 0, 0}, Vexmath::XYZ{2, 2, 0});
        auto bad = c.make();
        // The bad entity is placed between two good ones to show that writing goes on after it.
        document.ModelSpace()->Entities().Add(keptLine);
        document.ModelSpace()->Entities().Add(bad);
        document.ModelSpace()->Entities().Add(kept);

        const Written out = write(document);
        EXPECT_FALSE(holdsNonFiniteText(out.text));
        const std::vector<std::string> handles = handlesOf(out.text, c.type);
        // Counted by handle and not by type, because the document also holds a good entity of the
        // same type in three of the four cases.
        EXPECT_EQ(std::count(handles.begin(), handles.end(), hex(bad->Handle())), 0) << "the damaged entity was written";
        // Its neighbours are written as usual.
        EXPECT_EQ(handlesOf(out.text, "LINE").size() + handlesOf(out.text, "CIRCLE").size() +
                      handlesOf(out.text, "LWPOLYLINE").size(),
                  2u);
        // The whole message is checked from the handle onwards, with the handle in decimal and the
        // group code that caused the loss.
        EXPECT_TRUE(anyContains(out.warnings, "with handle " + std::to_string(bad->Handle()) + " has a value (group code " +
                                                  std::to_string(c.code) + ") that is not a finite number; the entity is left out"))
            << ::testing::PrintToString(out.warnings);
    }
}

// A left-out entity is written once and dropped: nothing it queued for the OBJECTS section and
// nothing it would have said about its other values may survive it.
TEST(DxfNonFiniteNumbers, ALeftOutEntityLeavesNothingBehind) {
    struct Case {
        const char* name;
        // Takes the document because the entity is added to it first, before it is given its
        // dictionary.
        std::function<std::shared_ptr<Entities::Entity>(CadDocument&)> make;
        const char* type;
        int code;
    };
    const Case cases[] = {
        {"circle with a bad thickness, a bad line-type scale and a dictionary",
         [](CadDocument& document) {
             auto circle = std::make_shared<Entities::Circle>();
             document.ModelSpace()->Entities().Add(circle);
             // Two bad values at once. The thickness costs the entity, so the warning must name
             // 39, and nothing may be said about the scale of an entity that isn't in the file.
             circle->Thickness = NaN;
             circle->LineTypeScale = Infinity;  // alone, this would only lose the value
             circle->CreateExtendedDictionary();
             return circle;
         },
         "CIRCLE", 39},
        {"heavy polyline whose second vertex is bad",
         [](CadDocument& document) {
             auto polyline = std::make_shared<Entities::Polyline2D>();
             document.ModelSpace()->Entities().Add(polyline);
             // The first vertex is good and could already have been written when the second fails
             // at X = NaN. The expected result is that neither the head nor any of the three
             // vertices remains.
             for (const double x : {0.0, NaN, 2.0}) {
                 auto vertex = std::make_shared<Entities::Vertex2D>();
                 vertex->Location = Vexmath::XYZ(x, 1, 0);
                 polyline->Vertices().Add(vertex);
             }
             polyline->CreateExtendedDictionary();
             return polyline;
         },
         "POLYLINE", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CadDocument document;
        auto line = std::make_shared<Entities::Line>(Vexmath::XYZ{0, 0, 0}, Vexmath::XYZ{1, 0, 0});
        document.ModelSpace()->Entities().Add(line);
        const auto bad = c.make(document);
        const std::uint64_t dictionary = bad->XDictionary()->Handle();
        // A handle of 0 would never be found in the output, and the check for a left-over
        // dictionary would then pass without proving anything.
        ASSERT_NE(dictionary, 0u);

        const Written out = write(document);
        EXPECT_TRUE(handlesOf(out.text, c.type).empty()) << "the damaged entity was written";
        EXPECT_TRUE(handlesOf(out.text, "VERTEX").empty()) << "a vertex of the damaged entity was written";
        EXPECT_EQ(handlesOf(out.text, "LINE"), std::vector<std::string>{hex(line->Handle())});
        // A new document writes dictionaries of its own, so the test looks for this one handle and
        // doesn't expect an empty list.
        const std::vector<std::string> dictionaries = handlesOf(out.text, "DICTIONARY");
        EXPECT_EQ(std::count(dictionaries.begin(), dictionaries.end(), hex(dictionary)), 0)
            << "the left-out entity's dictionary was written";
        // The wording separates the two outcomes: "the value is left out" is for a dropped value,
        // while the expected warning ends in "the entity is left out" and doesn't match.
        EXPECT_FALSE(anyContains(out.warnings, "the value is left out")) << ::testing::PrintToString(out.warnings);
        EXPECT_TRUE(anyContains(out.warnings, "with handle " + std::to_string(bad->Handle()) + " has a value (group code " +
                                                  std::to_string(c.code) + ") that is not a finite number; the entity is left out"))
            << ::testing::PrintToString(out.warnings);
    }
}

// Covers three places where a bad number costs less than the whole record: a common entity
// property, a point in a table entry and a header variable.
TEST(DxfNonFiniteNumbers, OtherValuesAreDroppedWholeWithAWarning) {
    CadDocument document;
    // A common entity value: the line stays, without its line-type scale.
    auto line = std::make_shared<Entities::Line>(Vexmath::XYZ{0, 0, 0}, Vexmath::XYZ{1, 0, 0});
    line->LineTypeScale = NaN;
    document.ModelSpace()->Entities().Add(line);
    // A table entry's point: the entry stays, without the point (both of its components).
    std::shared_ptr<Tables::VPort> active;
    // Uses the viewport entry that a new document already has, so a single VPORT record is
    // expected in the output.
    ASSERT_TRUE(document.VPorts()->TryGetValue(Tables::VPort::DefaultName, active));
    // X is a valid 1 and just Y is bad, which shows that half a point is never kept. The warning
    // names the point's first code, 12.
    active->Center = Vexmath::XY(1, NaN);
    // A header point: the variable is left out with all its groups.
    document.Header->ModelSpaceInsertionBase = Vexmath::XYZ(-Infinity, 0, 0);

    const Written out = write(document);
    EXPECT_FALSE(holdsNonFiniteText(out.text));
    EXPECT_EQ(handlesOf(out.text, "LINE"), std::vector<std::string>{hex(line->Handle())});
    EXPECT_EQ(handlesOf(out.text, "VPORT").size(), 1u);
    // The variable's name has to go together with its values, since a name without groups would be
    // misread. Finding $LTSCALE next shows that the rest of the header is still there.
    EXPECT_EQ(out.text.find("$INSBASE"), std::string::npos);
    EXPECT_NE(out.text.find("$LTSCALE"), std::string::npos);
    for (const std::string& expected : {std::string("Group code 48 of a LINE record is not a finite number; the value is left out"),
                                        std::string("Group code 12 of a VPORT record is not a finite number; the value is left out"),
                                        std::string("Header variable $INSBASE is not a finite number; it is left out")}) {
        EXPECT_TRUE(anyContains(out.warnings, expected)) << expected << "\n" << ::testing::PrintToString(out.warnings);
    }
    // Neither component of the center is left in the VPORT record.
    const std::size_t start = out.text.find("VPORT\r\n  5\r\n");
    ASSERT_NE(start, std::string::npos);
    const std::vector<std::string> record = linesOf(out.text.substr(start, out.text.find("\r\n  0\r\n", start) - start));
    // The cut begins with the value "VPORT", so codes stand at the odd indexes: 1 is the handle's
    // code and 2 the handle.
    for (std::size_t i = 1; i + 1 < record.size(); i += 2) {
        EXPECT_TRUE(record[i] != " 12" && record[i] != " 22") << "a center group was written";
    }
}

// Tests the rule at its lowest level, in the stream writers: a non-finite number produces no
// output at all, and the handler receives the group code and the name of the current record.
TEST(DxfNonFiniteNumbers, TheStreamLeavesThemOutAndSaysWhere) {
    struct Heard {
        int code;
        std::string record;
        // Lets the collected reports be compared with the expected vector in one step, including
        // their order.
        bool operator==(const Heard&) const = default;
    };
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "ASCII");
        auto output = std::make_shared<std::ostringstream>();
        std::unique_ptr<IO::DxfStreamWriterBase> writer;
        if (binary) {
            writer = std::make_unique<IO::DxfBinaryWriter>(output, Vexutil::Text::TextEncoding::Windows1252());
        } else {
            writer = std::make_unique<IO::DxfAsciiWriter>(output, Vexutil::Text::TextEncoding::Windows1252());
        }
        std::vector<Heard> heard;
        writer->SetNonFiniteHandler([&heard](int code, const std::string& record) { heard.push_back({code, record}); });
        // Starts a record, which is where the name "LINE" in the later reports comes from.
        writer->Write(0, "LINE");
        // The writer may hold back output, so it is flushed before its size is taken; otherwise
        // these bytes would be counted as part of the bad values.
        writer->Flush();
        const std::size_t head = output->str().size();
        writer->Write(40, NaN);
        writer->Write(10, Vexmath::XYZ{1, Infinity, 2});  // the whole point, not just its Y
        writer->Write(12, Vexmath::XY{-Infinity, 0});
        writer->Write(1041, -Infinity);
        writer->Flush();
        EXPECT_EQ(output->str().size(), head) << "something of a non-finite value was written";
        // Four writes give four reports. The point with one bad component is reported once, under
        // 10, and not once for each of its coordinates.
        EXPECT_EQ(heard, (std::vector<Heard>{{40, "LINE"}, {10, "LINE"}, {12, "LINE"}, {1041, "LINE"}}));
        // A finite value afterwards makes the output grow, so the writer is still usable after
        // dropping the others.
        writer->Write(40, 1.5);
        writer->Flush();
        EXPECT_GT(output->str().size(), head);
    }
    // A real number under an integer code is a fault of the record writer, and still fails as one.
    auto output = std::make_shared<std::ostringstream>();
    IO::DxfAsciiWriter writer(output, Vexutil::Text::TextEncoding::Windows1252());
    // Code 90 takes an integer, so the type mismatch raises the exception and the NaN isn't
    // quietly dropped as it is under a real-number code.
    EXPECT_THROW(writer.Write(90, NaN), Exceptions::DxfException);
}
