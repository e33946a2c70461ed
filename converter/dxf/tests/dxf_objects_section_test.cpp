/*
 * Runs the objects section writer on a small document and searches the text it produces. A test
 * fills the root dictionary, pushes the starting objects onto the holder's queue and then calls
 * Objects(), which writes the section and returns the text. Searches join codes and values with
 * lines(), so a handle is matched together with the code before it. Both document and queue must
 * be complete before Objects() is called.
 */
#include <gtest/gtest.h>

#include "DxfSectionFixture.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Objects/CadDictionaryWithDefault.h"
#include "draftel/Objects/DictionaryVariable.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"

using namespace Draftel;
using namespace Draftel::Objects;
using DxfTesting::lines;

namespace {

struct ObjectsFixture : DxfTesting::SectionFixture {
    ObjectsFixture() : SectionFixture(ACadVersion::AC1018) {}
    std::string Objects() {
        IO::DXF::DxfObjectsSectionWriter objects(writer, document, holder, configuration);
        // Subscribed before Write() so that messages raised during the writing reach notices.
        objects.OnNotification.Subscribe(this, [this](const void*, const NotificationEventArgs& args) {
            notices.push_back(args.Message());
        });
        objects.Write();
        return Text();
    }
};

// Gives uppercase digits without prefix or padding, so 0x2A becomes 2A, the form in which handles
// are searched for.
std::string hex(std::uint64_t value) {
    std::ostringstream text;
    text << std::uppercase << std::hex << value;
    return text.str();
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(DxfObjectsSection, DictionariesListOnlyWhatIsWrittenAndEachObjectOnce) {
    ObjectsFixture f;
    auto root = f.document.RootDictionary();
    auto folder = std::make_shared<CadDictionary>("TARNVALE_DATA");
    // The flag governs how the folder lists its own entries: ITEM appears under 360, while the
    // root lists the folder itself under 350.
    folder->HardOwnerFlag = true;
    root->Add(folder);
    auto variable = std::make_shared<DictionaryVariable>("ITEM", "value");
    folder->Add(variable);
    auto empty = std::make_shared<CadDictionary>("TARNVALE_EMPTY");
    root->Add(empty);
    // The root is queued twice (also as an owner's extension dictionary would be): written once.
    f.holder.Objects.push_back(root);
    f.holder.Objects.push_back(root);

    const std::string text = f.Objects();
    EXPECT_EQ(count(text, lines({"  5", hex(root->Handle())})), 1u) << text;
    EXPECT_NE(text.find(lines({"  3", "TARNVALE_DATA", "350", hex(folder->Handle())})), std::string::npos) << text;
    EXPECT_NE(text.find(lines({"  3", "ITEM", "360", hex(variable->Handle())})), std::string::npos) << text;
    // An empty dictionary reached through the root loses both its entry there and its own record.
    EXPECT_EQ(text.find("TARNVALE_EMPTY"), std::string::npos);
    EXPECT_EQ(text.find(lines({"  5", hex(empty->Handle())})), std::string::npos);
    EXPECT_EQ(text.find("ACAD_MATERIAL"), std::string::npos);
    EXPECT_NE(text.find(lines({"  0", "DICTIONARYVAR", "  5", hex(variable->Handle()), "330", hex(folder->Handle()),
                               "100", "DictionaryVariables", "  1", "value", "280", "0"})),
              std::string::npos)
        << text;
    // Writing takes the objects off the queue, so none may be left at the end.
    EXPECT_TRUE(f.holder.Objects.empty());
}

TEST(DxfObjectsSection, QueuedEmptyDictionaryIsWrittenWithItsFlagsOnly) {
    ObjectsFixture f;
    auto withDefault = std::make_shared<CadDictionaryWithDefault>();
    f.document.RootDictionary()->Add("TARNVALE_DEFAULTS", withDefault);
    // Being queued directly gets this dictionary written although it is empty.
    f.holder.Objects.push_back(withDefault);
    const std::string text = f.Objects();
    // ENDSEC right after the last marker proves that no entry or further pair follows it.
    EXPECT_NE(text.find(lines({"100", "AcDbDictionary", "280", "0", "281", "0", "100", "AcDbDictionaryWithDefault",
                               "  0", "ENDSEC"})),
              std::string::npos)
        << text;
}

TEST(DxfObjectsSection, ObjectsWithoutARecordAreRefusedWithANotice) {
    ObjectsFixture f;
    auto root = f.document.RootDictionary();
    // A drawing's defaults hold style objects whose records are not written yet.
    f.holder.Objects.push_back(root);
    const std::string text = f.Objects();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    for (const std::string& notice : f.notices) EXPECT_EQ(notice.rfind("Object not implemented : ", 0), 0u) << notice;
    EXPECT_NE(text.find(lines({"  0", "DICTIONARY"})), std::string::npos);
    // With two-character line ends the closing pair takes 3 + 2 + 6 + 2 = 13 characters, so
    // nothing may follow ENDSEC.
    EXPECT_EQ(text.substr(text.size() - 13), lines({"  0", "ENDSEC"}));
}
