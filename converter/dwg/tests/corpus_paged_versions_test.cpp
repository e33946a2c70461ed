#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ByteStream.h"
#include "CorpusFiles.h"
#include "DxfGroupReader.h"
#include "draftel/Exceptions.h"
#include "draftel/dwg/readers/DwgFileHeaderReader.h"
#include "draftel/dwg/readers/DwgHandleReader.h"
#include "draftel/dwg/readers/DwgHeaderReader.h"
#include "draftel/dwg/readers/DwgObjectFrame.h"
#include "draftel/dwg/readers/DwgReader.h"
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"

// The reading road on the paged containers: AC1018, AC1024, AC1027, AC1032 (R2004-type) and AC1021.
namespace {

using namespace Draftel::IO;
using namespace Draftel::IO::DWG;
using Bytes = std::vector<std::uint8_t>;

const std::vector<std::string> versions{"AC1018", "AC1021", "AC1024", "AC1027", "AC1032"};

// One drawing taken apart the way the reading road does it.
struct OpenedDrawing {
    explicit OpenedDrawing(const Bytes& bytes) : file(bytes), fileHeader(ReadDwgFileHeader(file, budget)) {}

    std::unique_ptr<IDwgStreamReader> section(std::string_view name) {
        auto buffer = GetSectionBuffer(*fileHeader, file, name, budget);
        if (!buffer) return nullptr;
        return DwgStreamReaders::DwgStreamReaderBase::GetStreamHandler(fileHeader->AcadVersion, *buffer);
    }
    ObjectMap objectMap() {
        return DwgHandleReader(fileHeader->AcadVersion, section("AcDb:Handles")).Read();
    }

    HugeMemoryStream file;
    DecompressionBudget budget;
    std::unique_ptr<DwgFileHeader> fileHeader;
};

class PagedCorpusDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        files = corpus::drawings(versions);
        if (files.empty()) GTEST_SKIP() << "no AC1018 to AC1032 drawings under " << corpus::root();
    }
    std::vector<corpus::fs::path> files;
};

// Objects whose readers are not built yet leave dictionary entries unresolved (Warnings); no record
// may fail, and neither the file identification nor a section sentinel may be off.
TEST_F(PagedCorpusDrawing, ReadsWithoutAnErrorAndWithTheReferenceClasses) {
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        std::vector<std::string> notes;
        DwgReader reader(streamOf(corpus::readFile(path)), [&](const void*, const Draftel::NotificationEventArgs& args) {
            const std::string& message = args.Message();
            if (args.NotificationType() == Draftel::NotificationType::Error ||
                message.find("sentinel") != std::string::npos || message.find("File validation") != std::string::npos) {
                notes.push_back(message);
            }
        });
        std::shared_ptr<Draftel::CadDocument> document;
        ASSERT_NO_THROW(document = reader.Read());
        EXPECT_EQ(notes, std::vector<std::string>{});
        EXPECT_EQ(document->Header->Version, OpenedDrawing(corpus::readFile(path)).fileHeader->AcadVersion);
        ASSERT_GT(document->Classes().Count(), 0);

        const auto reference = corpus::referenceOf(path);
        if (!corpus::fs::exists(reference)) continue;
        // The reference program adds classes of its own; every class both list agrees in its C++
        // name and entity flag.
        std::map<std::string, std::map<int, std::string>> expected;
        for (const auto& record : dxf::classes(dxf::section(dxf::readGroups(reference), "CLASSES"))) {
            expected[record.at(1)] = record;
        }
        for (const auto& record : document->Classes().Values()) {
            const auto found = expected.find(record->DxfName);
            if (found == expected.end()) {
                // The DXF files of these versions leave out the classes of two fixed-number types.
                EXPECT_TRUE(record->DxfName == "LAYOUT" || record->DxfName == "ACDBPLACEHOLDER") << record->DxfName;
                continue;
            }
            EXPECT_EQ(record->CppClassName, found->second.at(2)) << record->DxfName;
            EXPECT_EQ(record->IsAnEntity, found->second.at(281) != "0") << record->DxfName;
        }
    }
}

// Every object-map entry locates a record of the objects section that frames inside it and carries
// the entry's handle; the header's control-object handles name records of their type.
TEST_F(PagedCorpusDrawing, EveryObjectMapEntryFramesItsOwnHandle) {
    const std::map<std::string, std::int16_t> controlTypes{
        {"BLOCK_CONTROL_OBJECT", 48}, {"LAYER_CONTROL_OBJECT", 50}, {"STYLE_CONTROL_OBJECT", 52},
        {"LINETYPE_CONTROL_OBJECT", 56}, {"VIEW_CONTROL_OBJECT", 60}, {"UCS_CONTROL_OBJECT", 62},
        {"VPORT_CONTROL_OBJECT", 64}, {"APPID_CONTROL_OBJECT", 66}, {"DIMSTYLE_CONTROL_OBJECT", 68},
        {"MODEL_SPACE", 49}, {"PAPER_SPACE", 49}, {"DICTIONARY_NAMED_OBJECTS", 42}};
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        OpenedDrawing drawing(corpus::readFile(path));
        const Draftel::ACadVersion version = drawing.fileHeader->AcadVersion;
        const auto objectMap = drawing.objectMap();
        ASSERT_FALSE(objectMap.empty());
        const auto objects = GetSectionBuffer(*drawing.fileHeader, drawing.file, "AcDb:AcDbObjects", drawing.budget);
        ASSERT_TRUE(objects.has_value());

        std::map<std::uint64_t, std::int16_t> types;
        for (const auto& [handle, offset] : objectMap) {
            DwgObjectFrame frame;
            ASSERT_NO_THROW(frame = ReadDwgObjectFrame(version, *objects, offset, nullptr, [](const std::string&) {}))
                << "handle " << handle;
            ASSERT_GT(frame.Size, 0) << "handle " << handle;
            EXPECT_EQ(frame.Handle, handle);
            ASSERT_TRUE(frame.HandleStreamStart.has_value());
            EXPECT_GT(*frame.HandleStreamStart, frame.MainStart);
            EXPECT_LE(*frame.HandleStreamStart, frame.DataEnd * 8);
            types[handle] = frame.ObjectType;
        }

        Draftel::CadHeader header;
        DwgHeaderHandlesCollection handles;
        DwgHeaderReader(version, drawing.section("AcDb:Header"), header)
            .Read(drawing.fileHeader->AcadMaintenanceVersion, handles);
        EXPECT_FALSE(handles.GetHandle("VIEWPORT_ENTITY_HEADER_CONTROL_OBJECT").has_value());
        for (const auto& [name, type] : controlTypes) {
            const auto handle = handles.GetHandle(name);
            ASSERT_TRUE(handle.has_value()) << name;
            ASSERT_TRUE(types.count(*handle)) << name << " names handle " << *handle << ", absent from the object map";
            EXPECT_EQ(types[*handle], type) << name;
        }
        EXPECT_GT(header.HandleSeed, objectMap.rbegin()->first);
    }
}

// A damaged file identification in the R2004-type header block is reported once and reading goes
// on. The block is masked byte by byte, so changing its first stored byte changes only that
// character of the identification.
TEST_F(PagedCorpusDrawing, ADamagedFileIdentificationIsOneWarning) {
    corpus::fs::path drawing;
    for (const auto& path : files) {
        if (path.parent_path().filename() == "AC1018") {
            drawing = path;
            break;
        }
    }
    if (drawing.empty()) GTEST_SKIP() << "no AC1018 drawing";
    Bytes bytes = corpus::readFile(drawing);
    bytes[0x80] ^= 'A' ^ 'X';
    std::vector<std::string> warnings;
    DwgReader reader(streamOf(bytes), [&](const void*, const Draftel::NotificationEventArgs& args) {
        if (args.NotificationType() == Draftel::NotificationType::Warning &&
            args.Message().find("File validation") != std::string::npos) {
            warnings.push_back(args.Message());
        }
    });
    ASSERT_NO_THROW(reader.Read());
    const std::string expected = std::string("File validation failed, id should be : AcFssFcAJMB") + '\0' +
                                 ", but is : XcFssFcAJMB" + '\0';
    EXPECT_EQ(warnings, std::vector<std::string>{expected});
}

// Reads a damaged copy through the whole reading road and frames every record of its object map;
// each step may end in one of the reader's exceptions, nothing else.
void readCopy(const Bytes& copy) {
    try {
        DwgReader(streamOf(copy)).Read();
        OpenedDrawing drawing(copy);
        const auto objectMap = drawing.objectMap();
        const auto objects = GetSectionBuffer(*drawing.fileHeader, drawing.file, "AcDb:AcDbObjects", drawing.budget);
        if (!objects) return;
        for (const auto& [handle, offset] : objectMap) {
            try {
                ReadDwgObjectFrame(drawing.fileHeader->AcadVersion, *objects, offset, nullptr, [](const std::string&) {});
            } catch (const Draftel::Exception&) {
            }
        }
    } catch (const Draftel::Exception&) {
    }
}

// The smallest drawing of each container kind, damaged at random (a few bytes in the head and header
// blocks, anywhere in the file, or a cut): every copy completes or ends in a reader exception; a
// crash, a sanitizer report or a foreign exception fails the run.
TEST_F(PagedCorpusDrawing, DamagedCopiesEndInAReaderException) {
    for (const std::string kind : {"AC1018", "AC1021", "AC1032"}) {
        corpus::fs::path smallest;
        for (const auto& path : files) {
            if (path.parent_path().filename() != kind) continue;
            if (smallest.empty() || corpus::fs::file_size(path) < corpus::fs::file_size(smallest)) smallest = path;
        }
        if (smallest.empty()) continue;
        SCOPED_TRACE(smallest.string());
        const Bytes original = corpus::readFile(smallest);
        std::mt19937 random(20261215);
        for (int round = 0; round < 120; ++round) {
            Bytes copy = original;
            const auto pick = random() % 8;
            if (pick == 0) {
                copy.resize(random() % original.size());
            } else {
                const int count = 1 + static_cast<int>(random() % 4);
                for (int k = 0; k < count; ++k) {
                    const std::size_t at = pick < 4 ? random() % 0x500 : random() % copy.size();
                    copy[at] = static_cast<std::uint8_t>(random());
                }
            }
            SCOPED_TRACE("round " + std::to_string(round));
            readCopy(copy);
        }
    }
}

}  // namespace
