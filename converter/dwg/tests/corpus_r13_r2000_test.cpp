#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ByteStream.h"
#include "CorpusFiles.h"
#include "draftel/CadDocument.h"
#include "draftel/Entities/AttributeBase.h"
#include "draftel/Entities/Insert.h"
#include "draftel/Exceptions.h"
#include "DxfGroupReader.h"
#include "draftel/dwg/readers/DwgFileHeaderReader.h"
#include "draftel/dwg/readers/DwgHandleReader.h"
#include "draftel/dwg/readers/DwgHeaderReader.h"
#include "draftel/dwg/readers/DwgObjectFrame.h"
#include "draftel/dwg/readers/DwgReader.h"
#include "draftel/io/dwg/streams/DwgStreamReaderAC15.h"
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"

namespace {

using namespace Draftel::IO;
using namespace Draftel::IO::DWG;
using Bytes = std::vector<std::uint8_t>;

const std::vector<std::string> versions{"AC1012", "AC1014", "AC1015"};

std::unique_ptr<IDwgStreamReader> sectionReader(const DwgFileHeaderAC15& fileHeader, const HugeMemoryStream& file,
                                                std::string_view name) {
    auto section = GetSectionBuffer15(fileHeader, file, name);
    if (!section) return nullptr;
    return DwgStreamReaders::DwgStreamReaderBase::GetStreamHandler(fileHeader.AcadVersion, *section);
}

// Drawings made here by converting other files, not saved by a CAD program: they must read, but their
// writer's object maps and classes are not held to the self-checks of CAD-saved drawings.
bool isSynthetic(const corpus::fs::path& path) { return path.filename().string().rfind("synth_", 0) == 0; }

class CorpusDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        files = corpus::drawings(versions);
        if (files.empty()) GTEST_SKIP() << "no R13 to R2000 drawings under " << corpus::root();
    }
    std::vector<corpus::fs::path> files;
};

TEST_F(CorpusDrawing, ReadsWithoutFailureOrSentinelWarning) {
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        // Objects whose readers are not built yet leave dictionary entries unresolved (Warnings, listed
        // by the object corpus test); no record may fail and no section may be off its sentinels.
        std::vector<std::string> warnings;
        std::vector<std::string> errors;
        DwgReader reader(streamOf(corpus::readFile(path)), [&](const void*, const Draftel::NotificationEventArgs& args) {
            if (args.NotificationType() == Draftel::NotificationType::Warning) warnings.push_back(args.Message());
            if (args.NotificationType() == Draftel::NotificationType::Error) errors.push_back(args.Message());
        });
        std::shared_ptr<Draftel::CadDocument> document;
        EXPECT_NO_THROW(document = reader.Read());
        if (!document) continue;
        for (const auto& warning : warnings) EXPECT_EQ(warning.find("sentinel"), std::string::npos) << warning;
        EXPECT_EQ(errors, std::vector<std::string>{});
        EXPECT_GT(document->Classes().Count(), 0);
    }
}

// The GBK drawing's writer stores a short auxiliary header and links the insert's attribute into the
// model space chain; neither may cost the drawing its read or the insert its attribute.
TEST(SyntheticGbkDrawing, ReadsWithItsAttributeOnTheInsert) {
    const auto path = corpus::root() / "AC1015" / "synth_gbk_R2000.dwg";
    if (!corpus::fs::exists(path)) GTEST_SKIP() << "no " << path;
    std::vector<std::string> warnings;
    DwgReader reader(streamOf(corpus::readFile(path)), [&](const void*, const Draftel::NotificationEventArgs& args) {
        if (args.NotificationType() == Draftel::NotificationType::Warning) warnings.push_back(args.Message());
    });
    const auto document = reader.Read();
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "The auxiliary header is shorter than its version's fields; it is skipped"),
              warnings.end());

    std::vector<std::string> kinds;
    std::shared_ptr<Draftel::Entities::Insert> insert;
    for (const auto& entity : document->ModelSpace()->Entities().Items()) {
        kinds.push_back(entity->ObjectName());
        if (auto found = std::dynamic_pointer_cast<Draftel::Entities::Insert>(entity)) insert = found;
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"LINE", "TEXT", "MTEXT", "INSERT"}));
    ASSERT_NE(insert, nullptr);
    ASSERT_EQ(insert->Attributes().Count(), 1);
    const auto attribute = insert->Attributes().Items().front();
    EXPECT_EQ(attribute->Owner(), insert.get());
    EXPECT_EQ(attribute->Value, "M-1 \xE6\x9C\xA8\xE9\x97\xA8");  // "M-1 " and two GBK characters, as UTF-8
}

// Read lets go of the file's bytes before it builds the document; a later call takes them in again.
TEST(SyntheticGbkDrawing, ReadsItsHeaderAgainAfterARead) {
    const auto path = corpus::root() / "AC1015" / "synth_gbk_R2000.dwg";
    if (!corpus::fs::exists(path)) GTEST_SKIP() << "no " << path;
    const auto expected = DwgReader(streamOf(corpus::readFile(path))).ReadHeader();
    DwgReader reader(streamOf(corpus::readFile(path)));
    reader.Read();
    const auto header = reader.ReadHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->HandleSeed, expected->HandleSeed);
    EXPECT_EQ(header->CurrentLayerName(), expected->CurrentLayerName());
}

// The reference DXFs were written by CAD programs that add classes of their own, rename a few old
// ones and rewrite class metadata (application names, proxy flags). So: a class that both lists name alike must agree in its C++ class name and entity
// flag, and nearly all of the drawing's classes must appear in the reference.
TEST_F(CorpusDrawing, ClassesAndHandleSeedAgreeWithTheReferenceDxf) {
    int compared = 0;
    for (const auto& path : files) {
        const auto reference = corpus::referenceOf(path);
        if (!corpus::fs::exists(reference) || isSynthetic(path)) continue;
        SCOPED_TRACE(path.string());
        ++compared;
        DwgReader reader(streamOf(corpus::readFile(path)));
        const auto document = reader.Read();
        const auto groups = dxf::readGroups(reference);

        std::map<std::string, std::map<int, std::string>> expected;
        for (const auto& record : dxf::classes(dxf::section(groups, "CLASSES"))) expected[record.at(1)] = record;
        std::size_t listed = 0;
        for (const auto& record : document->Classes().Values()) {
            const auto found = expected.find(record->DxfName);
            if (found == expected.end()) continue;
            ++listed;
            EXPECT_EQ(record->CppClassName, found->second.at(2)) << record->DxfName;
            EXPECT_EQ(record->IsAnEntity, found->second.at(281) != "0") << record->DxfName;
        }
        EXPECT_GE(listed * 10, static_cast<std::size_t>(document->Classes().Count()) * 9);

        // Every reference was saved with a handle seed of its own (the writing program allocated or
        // purged handles), so the seed is held to the drawing itself: above every handle in use.
        const HugeMemoryStream file(corpus::readFile(path));
        const auto fileHeader = ReadDwgFileHeader(file);
        const auto& ac15 = dynamic_cast<const DwgFileHeaderAC15&>(*fileHeader);
        const auto objectMap = DwgHandleReader(ac15.AcadVersion, sectionReader(ac15, file, "AcDb:Handles")).Read();
        EXPECT_GT(document->Header->HandleSeed, objectMap.rbegin()->first);
        EXPECT_FALSE(dxf::headerValue(dxf::section(groups, "HEADER"), "$HANDSEED").empty());
    }
    if (compared == 0) GTEST_SKIP() << "no reference DXF beside the drawings";
}

// The object map and the records must agree: every entry names a record that frames inside the file
// and carries the entry's handle; the header's control-object handles name records of their type.
TEST_F(CorpusDrawing, EveryObjectMapEntryFramesItsOwnHandle) {
    const std::map<std::string, std::int16_t> controlTypes{
        {"BLOCK_CONTROL_OBJECT", 48}, {"LAYER_CONTROL_OBJECT", 50}, {"STYLE_CONTROL_OBJECT", 52},
        {"LINETYPE_CONTROL_OBJECT", 56}, {"VIEW_CONTROL_OBJECT", 60}, {"UCS_CONTROL_OBJECT", 62},
        {"VPORT_CONTROL_OBJECT", 64}, {"APPID_CONTROL_OBJECT", 66}, {"DIMSTYLE_CONTROL_OBJECT", 68},
        {"VIEWPORT_ENTITY_HEADER_CONTROL_OBJECT", 70}, {"MODEL_SPACE", 49}, {"PAPER_SPACE", 49},
        {"DICTIONARY_NAMED_OBJECTS", 42}};
    for (const auto& path : files) {
        if (isSynthetic(path)) continue;
        SCOPED_TRACE(path.string());
        const HugeMemoryStream file(corpus::readFile(path));
        const auto fileHeader = ReadDwgFileHeader(file);
        const auto& ac15 = dynamic_cast<const DwgFileHeaderAC15&>(*fileHeader);

        const auto objectMap = DwgHandleReader(ac15.AcadVersion, sectionReader(ac15, file, "AcDb:Handles")).Read();
        ASSERT_FALSE(objectMap.empty());
        std::map<std::uint64_t, std::int16_t> types;
        for (const auto& [handle, offset] : objectMap) {
            DwgObjectFrame frame;
            ASSERT_NO_THROW(frame = ReadDwgObjectFrame(ac15.AcadVersion, file, offset, nullptr, [](const std::string&) {}))
                << "handle " << handle;
            ASSERT_GT(frame.Size, 0) << "handle " << handle;
            EXPECT_EQ(frame.Handle, handle);
            if (ac15.AcadVersion == Draftel::ACadVersion::AC1015) {
                EXPECT_TRUE(frame.HandleStreamStart.has_value());
            }
            types[handle] = frame.ObjectType;
        }

        Draftel::CadHeader header;
        DwgHeaderHandlesCollection handles;
        DwgHeaderReader(ac15.AcadVersion, sectionReader(ac15, file, "AcDb:Header"), header).Read(0, handles);
        for (const auto& [name, type] : controlTypes) {
            const auto handle = handles.GetHandle(name);
            if (!handle) {
                EXPECT_NE(ac15.AcadVersion, Draftel::ACadVersion::AC1015) << name;
                continue;
            }
            ASSERT_TRUE(types.count(*handle)) << name << " names handle " << *handle << ", absent from the object map";
            EXPECT_EQ(types[*handle], type) << name;
        }
    }
}

// Reads the copy, then frames every record its object map names; each step may end in a reader
// exception.
void readCopy(const Bytes& copy) {
    try {
        DwgReader reader(streamOf(copy));
        reader.Read();
        const HugeMemoryStream file(copy);
        const auto fileHeader = ReadDwgFileHeader(file);
        const auto& ac15 = dynamic_cast<const DwgFileHeaderAC15&>(*fileHeader);
        const auto objectMap = DwgHandleReader(ac15.AcadVersion, sectionReader(ac15, file, "AcDb:Handles")).Read();
        for (const auto& [handle, offset] : objectMap) {
            try {
                ReadDwgObjectFrame(ac15.AcadVersion, file, offset, nullptr, [](const std::string&) {});
            } catch (const Draftel::Exception&) {
            }
        }
    } catch (const Draftel::Exception&) {
    }
}

void damage(const Bytes& original) {
    for (std::size_t length = 0; length < original.size(); length += std::max<std::size_t>(1, original.size() / 97)) {
        SCOPED_TRACE("truncated to " + std::to_string(length));
        readCopy(Bytes(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(length)));
    }

    // Every 32-bit field of the file header (locator count, seekers, sizes) and the first words of
    // every section, set to huge and negative values.
    const HugeMemoryStream file(original);
    const auto parsed = ReadDwgFileHeader(file);
    const auto& fileHeader = dynamic_cast<const DwgFileHeaderAC15&>(*parsed);
    std::vector<std::size_t> fields{0x0D, 0x13, 0x15};
    for (std::size_t i = 0; i < fileHeader.Records.size(); ++i) {
        fields.push_back(0x19 + 9 * i + 1);
        fields.push_back(0x19 + 9 * i + 5);
    }
    for (const auto& [number, record] : fileHeader.Records) {
        for (std::int64_t at = record.Seeker; at < record.Seeker + 40; at += 2) fields.push_back(static_cast<std::size_t>(at));
    }
    for (const std::uint32_t value : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x00FFFFFFu}) {
        for (const std::size_t at : fields) {
            if (at + 4 > original.size()) continue;
            SCOPED_TRACE("field at " + std::to_string(at) + " set to " + std::to_string(value));
            Bytes copy = original;
            for (int k = 0; k < 4; ++k) copy[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
            readCopy(copy);
        }
    }
}

// Damaged copies of the smallest drawing of each version: truncated at many lengths and with count
// and size fields set huge or negative. Each read either completes or ends in one of the reader's
// exceptions; anything else (a crash, a sanitizer report, an allocation failure) fails the run.
TEST_F(CorpusDrawing, DamagedCopiesEndInAReaderException) {
    for (const auto& version : versions) {
        corpus::fs::path smallest;
        for (const auto& path : files) {
            if (path.parent_path().filename() != version) continue;
            if (smallest.empty() || corpus::fs::file_size(path) < corpus::fs::file_size(smallest)) smallest = path;
        }
        if (!smallest.empty()) damage(corpus::readFile(smallest));
    }
}

// The header section of a real drawing cut off right after its variable data: everything read is
// kept, and the missing CRC and end sentinel give one Error instead of failing the drawing. Cut
// inside the variables, the header cannot be read.
TEST_F(CorpusDrawing, AHeaderCutAfterItsVariablesKeepsThemWithOneError) {
    int tried = 0;
    for (const auto& path : files) {
        if (isSynthetic(path)) continue;
        SCOPED_TRACE(path.string());
        ++tried;
        const HugeMemoryStream file(corpus::readFile(path));
        const auto fileHeader = ReadDwgFileHeader(file);
        const auto& ac15 = dynamic_cast<const DwgFileHeaderAC15&>(*fileHeader);
        const auto section = *GetSectionBuffer15(ac15, file, "AcDb:Header");
        const auto bytes = section.Buffer();
        const std::int64_t size = bytes[16] | (bytes[17] << 8) | (bytes[18] << 16) | (bytes[19] << 24);
        ASSERT_LE(20 + size, section.Length());

        Draftel::CadHeader whole;
        DwgHeaderHandlesCollection wholeHandles;
        DwgHeaderReader(ac15.AcadVersion, sectionReader(ac15, file, "AcDb:Header"), whole).Read(0, wholeHandles);

        const Bytes cut(bytes.begin(), bytes.begin() + 20 + size);
        Draftel::CadHeader header;
        DwgHeaderHandlesCollection handles;
        DwgHeaderReader reader(ac15.AcadVersion, DwgStreamReaders::DwgStreamReaderBase::GetStreamHandler(
                                                      ac15.AcadVersion, HugeMemoryStream(cut)), header);
        std::vector<std::string> messages;
        reader.OnNotification.Subscribe(&messages, [&](const void*, const Draftel::NotificationEventArgs& args) {
            messages.push_back(args.Message());
        });
        reader.Read(0, handles);
        EXPECT_EQ(messages, std::vector<std::string>{"An error ocurred at the end of the Header reading"});
        EXPECT_EQ(header.HandleSeed, whole.HandleSeed);
        EXPECT_EQ(handles.GetHandles(), wholeHandles.GetHandles());

        const Bytes inside(bytes.begin(), bytes.begin() + 20 + size / 2);
        Draftel::CadHeader partial;
        DwgHeaderReader early(ac15.AcadVersion, DwgStreamReaders::DwgStreamReaderBase::GetStreamHandler(
                                                     ac15.AcadVersion, HugeMemoryStream(inside)), partial);
        EXPECT_THROW(early.Read(0, handles), Draftel::EndOfStreamException);
    }
    if (tried == 0) GTEST_SKIP() << "no drawing saved by a CAD program";
}

}  // namespace

namespace {

// An R2000 reader that replaces the n-th double the header reads on its own (not inside a point) by
// another value, to show what the header does with a value the drawing model refuses.
class DoubleReplacingReader : public DwgStreamReaderAC15 {
public:
    DoubleReplacingReader(HugeMemoryStream stream, int target, double replacement)
        : DwgStreamReaderAC15(std::move(stream)), target_(target), replacement_(replacement) {}

    double ReadBitDouble() override {
        const double value = DwgStreamReaderAC15::ReadBitDouble();
        if (depth_ > 0 || ++calls_ != target_) return value;
        replaced = value;
        return replacement_;
    }
    Vexmath::XYZ Read3BitDouble() override {
        ++depth_;
        const Vexmath::XYZ value = DwgStreamReaderAC15::Read3BitDouble();
        --depth_;
        return value;
    }
    double replaced = 0;

private:
    int target_;
    double replacement_;
    int calls_ = 0;
    int depth_ = 0;
};

struct RefusedDimensionValue {
    const char* variable;
    int call;  // which free-standing BD of an R2000 header holds it
    double value;
    std::string warning;
};

// DIMSCALE, DIMASZ and DIMTXT are refused by the dimension style below (or at) zero; such a value
// keeps the default with one Warning, and the rest of the header reads as before.
TEST_F(CorpusDrawing, ARefusedDimensionValueKeepsTheDefaultWithAWarning) {
    corpus::fs::path drawing;
    for (const auto& path : files) {
        if (path.parent_path().filename() == "AC1015" && corpus::fs::exists(corpus::referenceOf(path)) && !isSynthetic(path)) {
            drawing = path;
            break;
        }
    }
    if (drawing.empty()) GTEST_SKIP() << "no R2000 drawing with a reference DXF";
    const auto headerGroups = dxf::section(dxf::readGroups(corpus::referenceOf(drawing)), "HEADER");
    const HugeMemoryStream file(corpus::readFile(drawing));
    const auto fileHeader = ReadDwgFileHeader(file);
    const auto& ac15 = dynamic_cast<const DwgFileHeaderAC15&>(*fileHeader);
    const HugeMemoryStream section = *GetSectionBuffer15(ac15, file, "AcDb:Header");

    Draftel::CadHeader plain;
    DwgHeaderHandlesCollection plainHandles;
    DwgHeaderReader(ac15.AcadVersion, sectionReader(ac15, file, "AcDb:Header"), plain).Read(0, plainHandles);

    const std::vector<RefusedDimensionValue> cases{
        {"$DIMSCALE", 29, -1.0, "The ScaleFactor must be equals or greater than zero."},
        {"$DIMASZ", 30, -0.5, "The ArrowSize must be equals or greater than zero."},
        {"$DIMTXT", 38, 0.0, "The TextHeight must be greater than zero."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable);
        auto reader = std::make_unique<DoubleReplacingReader>(HugeMemoryStream::Clone(section), c.call, c.value);
        DoubleReplacingReader& replacing = *reader;
        Draftel::CadHeader header;
        DwgHeaderHandlesCollection handles;
        DwgHeaderReader headerReader(ac15.AcadVersion, std::move(reader), header);
        std::vector<std::string> warnings;
        headerReader.OnNotification.Subscribe(&warnings, [&](const void*, const Draftel::NotificationEventArgs& args) {
            if (args.NotificationType() == Draftel::NotificationType::Warning) warnings.push_back(args.Message());
        });
        ASSERT_NO_THROW(headerReader.Read(0, handles));
        // The replaced double is the variable's own: it equals the reference's value.
        EXPECT_NEAR(replacing.replaced, std::stod(dxf::headerValue(headerGroups, c.variable)), 1e-9);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind(c.warning, 0), 0u) << warnings[0];
        EXPECT_EQ(header.HandleSeed, plain.HandleSeed);
        EXPECT_EQ(handles.GetHandles(), plainHandles.GetHandles());
    }
}

}  // namespace

namespace {

// An R2000 reader whose every CMC colour holds an index the drawing model refuses.
class ColorRefusingReader : public DwgStreamReaderAC15 {
public:
    using DwgStreamReaderAC15::DwgStreamReaderAC15;
    Draftel::Color ReadCmColor(bool) override {
        const std::int16_t index = ReadBitShort();
        return Draftel::Color(static_cast<std::int16_t>(index + 300));
    }
};

// A colour index above 257 keeps the default colour with a Warning; the header reads on unchanged.
TEST_F(CorpusDrawing, ARefusedColourIndexKeepsTheDefaultWithAWarning) {
    corpus::fs::path drawing;
    for (const auto& path : files) {
        if (path.parent_path().filename() == "AC1015" && !isSynthetic(path)) {
            drawing = path;
            break;
        }
    }
    if (drawing.empty()) GTEST_SKIP() << "no R2000 drawing";
    const HugeMemoryStream file(corpus::readFile(drawing));
    const auto fileHeader = ReadDwgFileHeader(file);
    const auto& ac15 = dynamic_cast<const DwgFileHeaderAC15&>(*fileHeader);

    Draftel::CadHeader plain;
    DwgHeaderHandlesCollection plainHandles;
    DwgHeaderReader(ac15.AcadVersion, sectionReader(ac15, file, "AcDb:Header"), plain).Read(0, plainHandles);

    Draftel::CadHeader header;
    DwgHeaderHandlesCollection handles;
    DwgHeaderReader reader(ac15.AcadVersion,
                           std::make_unique<ColorRefusingReader>(*GetSectionBuffer15(ac15, file, "AcDb:Header")), header);
    std::vector<std::string> warnings;
    reader.OnNotification.Subscribe(&warnings, [&](const void*, const Draftel::NotificationEventArgs& args) {
        if (args.NotificationType() == Draftel::NotificationType::Warning) warnings.push_back(args.Message());
    });
    ASSERT_NO_THROW(reader.Read(0, handles));
    // $CECOLOR, $DIMCLRD, $DIMCLRE and $DIMCLRT.
    ASSERT_EQ(warnings.size(), 4u);
    for (const auto& warning : warnings) EXPECT_EQ(warning.rfind("True index must be a value between 0 and 257.", 0), 0u);
    EXPECT_EQ(header.HandleSeed, plain.HandleSeed);
    EXPECT_EQ(handles.GetHandles(), plainHandles.GetHandles());
}

}  // namespace
