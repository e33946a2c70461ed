#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ByteStream.h"
#include "CorpusFiles.h"
#include "ReferenceEntities.h"
#include "draftel/CadDocument.h"
#include "draftel/Entities/DimensionKinds.h"
#include "draftel/Entities/TableEntity.h"
#include "draftel/util/CaseInsensitive.h"
#include "draftel/Entities/AttributeBase.h"
#include "draftel/Entities/Insert.h"
#include "draftel/Entities/LwPolyline.h"
#include "draftel/Entities/MText.h"
#include "draftel/Entities/PolyfaceMesh.h"
#include "draftel/Entities/Polyline.h"
#include "draftel/Entities/TextEntity.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/dwg/readers/DwgReader.h"
#include "draftel/util/CaseInsensitive.h"

// The object readers of texts, block references and polylines on the drawings of the corpus, held
// to the reference DXF of each drawing by handle.
namespace {

using namespace Draftel;

bool isAscii(const std::string& text) {
    for (const unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

// A DXF text with its "\U+XXXX" escapes decoded to UTF-8.
std::string unescaped(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "\\U+") == 0 && i + 7 <= text.size()) {
            const unsigned code = static_cast<unsigned>(std::stoul(text.substr(i + 3, 4), nullptr, 16));
            if (code < 0x80) {
                result += static_cast<char>(code);
            } else if (code < 0x800) {
                result += static_cast<char>(0xC0 | (code >> 6));
                result += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                result += static_cast<char>(0xE0 | (code >> 12));
                result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                result += static_cast<char>(0x80 | (code & 0x3F));
            }
            i += 6;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::uint64_t handleOf(const refdxf::Record& record) { return std::stoull(record.value(5), nullptr, 16); }

void expectNear(double read, const std::string& reference, const char* what) {
    if (reference.empty()) return;
    EXPECT_NEAR(read, std::stod(reference), 1e-9 * std::max(1.0, std::fabs(std::stod(reference)))) << what;
}

// The types the readers of this suite produce, by the reference's record name.
const std::set<std::string> readTypes{"TEXT", "ATTRIB", "ATTDEF", "MTEXT", "INSERT", "POLYLINE", "LWPOLYLINE"};

struct Tally {
    int compared = 0;
    std::vector<std::uint64_t> missing;
};

// One reference record against the object read under its handle.
void compareRecord(const CadDocument& document, const refdxf::Record& record, const std::vector<refdxf::Record>& all,
                   std::size_t index, Tally& tally) {
    const std::uint64_t handle = handleOf(record);
    const auto object = document.GetCadObject(handle);
    if (!object) {
        tally.missing.push_back(handle);
        return;
    }
    ++tally.compared;
    SCOPED_TRACE(record.type + " " + record.value(5));
    // An R13 or R14 file has no arc-dimension record: the reference holds an insert of the block that
    // the drawing's arc dimension draws through.
    if (record.type == "INSERT") {
        if (const auto arc = std::dynamic_pointer_cast<Entities::DimensionArc>(object)) {
            ASSERT_TRUE(arc->Block()) << "no block";
            EXPECT_EQ(arc->Block()->Name().rfind('*', 0), 0u) << arc->Block()->Name();
            return;
        }
        // Nor a table record: the reference holds an insert of the table's own block, which the
        // table read from the drawing inserts.
        if (const auto table = std::dynamic_pointer_cast<Entities::TableEntity>(object)) {
            ASSERT_TRUE(table->TableBlock()) << "no block";
            EXPECT_TRUE(Vexutil::Text::EqualsIgnoreCase(table->TableBlock()->Name(), record.value(2)))
                << table->TableBlock()->Name() << " " << record.value(2);
            return;
        }
    }
    if (record.type != "POLYLINE") {
        EXPECT_EQ(object->ObjectName(), record.type);
    }

    if (record.type == "TEXT" || record.type == "ATTRIB" || record.type == "ATTDEF") {
        const auto text = std::dynamic_pointer_cast<Entities::TextEntity>(object);
        ASSERT_TRUE(text);
        if (isAscii(record.value(1))) {
            EXPECT_EQ(unescaped(text->Value), unescaped(record.value(1)));
        }
        expectNear(text->InsertPoint.X, record.value(10), "insertion x");
        expectNear(text->InsertPoint.Y, record.value(20), "insertion y");
        expectNear(text->Height, record.value(40), "height");
        if (record.type != "TEXT") {
            EXPECT_EQ(std::dynamic_pointer_cast<Entities::AttributeBase>(object)->Tag, record.value(2));
        }
    } else if (record.type == "MTEXT") {
        const auto mtext = std::dynamic_pointer_cast<Entities::MText>(object);
        ASSERT_TRUE(mtext);
        std::string value;
        for (const auto& piece : record.values(3)) value += piece;
        value += record.value(1);
        if (isAscii(value)) {
            // Later versions keep the escapes in the drawing itself.
            EXPECT_EQ(unescaped(mtext->Value), unescaped(value));
        }
        expectNear(mtext->InsertPoint.X, record.value(10), "insertion x");
        expectNear(mtext->Height, record.value(40), "height");
    } else if (record.type == "INSERT") {
        const auto insert = std::dynamic_pointer_cast<Entities::Insert>(object);
        ASSERT_TRUE(insert);
        ASSERT_TRUE(insert->Block()) << "no block";
        // Anonymous blocks are numbered anew by the program that saved the reference.
        if (record.value(2).rfind('*', 0) == 0) {
            EXPECT_EQ(insert->Block()->Name().rfind('*', 0), 0u) << insert->Block()->Name();
        } else {
            EXPECT_TRUE(Vexutil::Text::EqualsIgnoreCase(insert->Block()->Name(), record.value(2))) << insert->Block()->Name();
        }
        expectNear(insert->InsertPoint.X, record.value(10), "insertion x");
        expectNear(insert->InsertPoint.Y, record.value(20), "insertion y");
        expectNear(insert->Rotation * 180 / 3.141592653589793, record.value(50), "rotation");
        if (!record.value(41).empty()) expectNear(insert->XScale(), record.value(41), "x scale");
        if (!record.value(70).empty()) {
            EXPECT_EQ(insert->ColumnCount, std::stoi(record.value(70)));
        }
        // The attributes follow the insert in the reference, up to its sequence end.
        std::vector<std::uint64_t> attributes;
        for (std::size_t i = index + 1; i < all.size() && all[i].type == "ATTRIB"; ++i) attributes.push_back(handleOf(all[i]));
        std::vector<std::uint64_t> read;
        for (const auto& attribute : insert->Attributes().Items()) read.push_back(attribute->Handle());
        EXPECT_EQ(read, attributes);
    } else if (record.type == "POLYLINE") {
        const auto polyline = std::dynamic_pointer_cast<Entities::PolylineBase>(object);
        ASSERT_TRUE(polyline);
        // The vertices by location, in order: some references were saved with vertices numbered anew.
        // A polyface mesh keeps its face records apart from its vertices.
        std::vector<const refdxf::Record*> vertices;
        for (std::size_t i = index + 1; i < all.size() && all[i].type == "VERTEX"; ++i) {
            const int flags = all[i].value(70).empty() ? 0 : std::stoi(all[i].value(70));
            if ((flags & 128) != 0 && (flags & 64) == 0) continue;  // a face record
            vertices.push_back(&all[i]);
        }
        const auto read = polyline->VertexEntities();
        ASSERT_EQ(read.size(), vertices.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            expectNear(read[i]->Location.X, vertices[i]->value(10), "vertex x");
            expectNear(read[i]->Location.Y, vertices[i]->value(20), "vertex y");
        }
    } else if (record.type == "LWPOLYLINE") {
        const auto polyline = std::dynamic_pointer_cast<Entities::LwPolyline>(object);
        ASSERT_TRUE(polyline);
        const auto xs = record.values(10);
        const auto ys = record.values(20);
        ASSERT_EQ(polyline->Vertices.size(), xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            expectNear(polyline->Vertices[i].Location.X, xs[i], "vertex x");
            expectNear(polyline->Vertices[i].Location.Y, ys[i], "vertex y");
        }
    }
}

TEST(ObjectReadersOfTheCorpus, TextsInsertsAndPolylinesMatchTheReferenceByHandle) {
    int drawings = 0;
    int compared = 0;
    for (const auto& path : corpus::drawings({"AC1012", "AC1014", "AC1015", "AC1018", "AC1021", "AC1024", "AC1027", "AC1032"})) {
        const auto reference = corpus::referenceOf(path);
        if (!corpus::fs::exists(reference)) continue;
        SCOPED_TRACE(path.string());
        ++drawings;
        std::vector<std::string> unread;
        IO::DwgReader reader(streamOf(corpus::readFile(path)), [&](const void*, const NotificationEventArgs& args) {
            if (args.NotificationType() != NotificationType::NotImplemented) return;
            for (const auto& type : {"TEXT", "ATTRIB", "ATTDEF", "MTEXT", "INSERT", "MINSERT", "POLYLINE", "VERTEX",
                                     "SEQEND", "LWPOLYLINE", "DIMSTYLE", "VIEW", "VPORT", "UCS", "XRECORD", "GROUP"}) {
                if (args.Message() == std::string("Object type not implemented: ") + type) unread.push_back(args.Message());
            }
        });
        const auto document = reader.Read();
        EXPECT_EQ(unread, std::vector<std::string>{});

        const auto all = refdxf::entityRecords(dxf::readGroups(reference));
        Tally tally;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (readTypes.count(all[i].type)) compareRecord(*document, all[i], all, i, tally);
        }
        // A record the drawing does not have was made by the program that saved the reference (at or
        // above the drawing's handle seed), or stands for an entity that an R13 or R14 DXF file cannot
        // hold (the examples' arc dimension and table, written as inserts of their blocks).
        const std::uint64_t seed = IO::DwgReader(streamOf(corpus::readFile(path))).ReadHeader()->HandleSeed;
        const bool standInsForUnreadTypes = path.filename() == "lrd__example_r13.dwg" || path.filename() == "lrd__example_r14.dwg";
        for (const std::uint64_t handle : tally.missing) {
            if (handle >= seed || (standInsForUnreadTypes && (handle == 0x399 || handle == 0x4F2))) continue;
            ADD_FAILURE() << "the entity with handle " << std::hex << handle << " was not read";
        }
        compared += tally.compared;
    }
    if (drawings == 0) GTEST_SKIP() << "no drawing with a reference DXF under " << corpus::root();
    EXPECT_GT(compared, 100);
}

}  // namespace
