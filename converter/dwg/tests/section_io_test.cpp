/*
 * Checks what the base class of the sections provides: version flags, the sentinel comparison and
 * notifications. ProbeSection derives from it to make checkSentinel, notify and the flags
 * reachable, and memory streams and callbacks take the place of a file and its reader. Callbacks
 * run during the call that notifies, so the tests examine the collected results right after it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "draftel/io/HugeMemoryStream.h"
#include "draftel/dwg/sections/DwgSectionIO.h"
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"

namespace {

using Draftel::ACadVersion;
using Draftel::NotificationEventArgs;
using Draftel::NotificationType;
using Draftel::IO::DWG::DwgSectionIO;
using Bytes = std::vector<std::uint8_t>;

class ProbeSection : public DwgSectionIO {
public:
    using DwgSectionIO::DwgSectionIO;
    // Ends up in the sentinel warning, which a test compares word for word.
    std::string SectionName() const override { return "AcDb:Header"; }

    using DwgSectionIO::checkSentinel;
    using DwgSectionIO::notify;

    // The order must match the columns of FlagRow, since the vectors are compared by position.
    std::vector<bool> flags() const {
        return {R13_14Only, R13_15Only, R2000Plus, R2004Pre, R2007Pre,
                R2004Plus,  R2007Plus,  R2010Plus, R2013Plus, R2018Plus};
    }
};

struct FlagRow {
    ACadVersion version;
    std::vector<bool> flags;  // R13_14Only R13_15Only R2000Plus R2004Pre R2007Pre R2004Plus R2007Plus R2010Plus R2013Plus R2018Plus
};

// The two Pre flags end differently: R2004Pre is already false for AC1018, while R2007Pre is still
// true for AC1021 and turns false at AC1024.
TEST(SectionVersionFlags, FollowTheDrawingVersion) {
    const bool T = true, F = false;
    const std::vector<FlagRow> rows = {
        {ACadVersion::AC1012, {T, T, F, T, T, F, F, F, F, F}},
        {ACadVersion::AC1014, {T, T, F, T, T, F, F, F, F, F}},
        {ACadVersion::AC1015, {F, T, T, T, T, F, F, F, F, F}},
        {ACadVersion::AC1018, {F, F, T, F, T, T, F, F, F, F}},
        {ACadVersion::AC1021, {F, F, T, F, T, T, T, F, F, F}},  // both R2007Pre and R2007Plus
        {ACadVersion::AC1024, {F, F, T, F, F, T, T, T, F, F}},
        {ACadVersion::AC1027, {F, F, T, F, F, T, T, T, T, F}},
        {ACadVersion::AC1032, {F, F, T, F, F, T, T, T, T, T}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ProbeSection(row.version).flags(), row.flags) << Draftel::ToString(row.version);
    }
}

TEST(SectionSentinel, ComparesLengthAndEveryByte) {
    const Bytes a{1, 2, 3};
    EXPECT_TRUE(DwgSectionIO::CheckSentinel(a, Bytes{1, 2, 3}));
    EXPECT_FALSE(DwgSectionIO::CheckSentinel(a, Bytes{1, 2, 4}));
    // An array that agrees with the other but stops early is no match, whichever side it is on.
    EXPECT_FALSE(DwgSectionIO::CheckSentinel(a, Bytes{1, 2}));
    EXPECT_FALSE(DwgSectionIO::CheckSentinel(Bytes{1, 2}, a));
    EXPECT_TRUE(DwgSectionIO::CheckSentinel(Bytes{}, Bytes{}));
}

struct Received {
    const void* sender;
    std::string message;
    NotificationType type;
    bool hasException;
};

TEST(SectionSentinel, AMismatchWarnsOnceAndReadingGoesOn) {
    // Sixteen bytes stand in the place of the sentinel, then one that shows where reading
    // continues.
    Bytes data(16, 0xAB);
    data.push_back(0x77);
    auto reader = Draftel::IO::DWG::DwgStreamReaders::DwgStreamReaderBase::GetStreamHandler(
        ACadVersion::AC1015, Draftel::IO::HugeMemoryStream(data));
    ProbeSection section(ACadVersion::AC1015);
    std::vector<Received> received;
    section.OnNotification.Subscribe(&received, [&](const void* sender, const NotificationEventArgs& args) {
        received.push_back({sender, args.Message(), args.NotificationType(), args.Exception() != nullptr});
    });
    const Bytes expected(16, 0xCD);
    // A mismatch does not throw: the 16 bytes are consumed and the next read gives 0x77.
    section.checkSentinel(*reader, expected);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].sender, &section);
    EXPECT_EQ(received[0].message, "Invalid section sentinel found in AcDb:Header");
    EXPECT_EQ(received[0].type, NotificationType::Warning);
    EXPECT_FALSE(received[0].hasException);
    EXPECT_EQ(reader->ReadByte(), 0x77) << "the section goes on after the sentinel";

    auto matching = Draftel::IO::DWG::DwgStreamReaders::DwgStreamReaderBase::GetStreamHandler(
        ACadVersion::AC1015, Draftel::IO::HugeMemoryStream(Bytes(16, 0xCD)));
    // The subscription is still active, so a count that stays at 1 means that a match is silent.
    section.checkSentinel(*matching, expected);
    EXPECT_EQ(received.size(), 1u);
}

TEST(SectionNotifications, ReachEverySubscriberInOrderAndNobodyWithout) {
    ProbeSection section(ACadVersion::AC1018);
    // Has to return normally while there are no subscribers.
    section.notify("nobody listens", NotificationType::Error);

    std::vector<std::string> calls;
    // Only the addresses matter: they are the keys under which the callbacks are added and
    // removed.
    int first = 0, second = 0;
    section.OnNotification.Subscribe(&first, [&](const void*, const NotificationEventArgs& a) {
        calls.push_back("first:" + a.Message());
    });
    section.OnNotification.Subscribe(&second, [&](const void*, const NotificationEventArgs& a) {
        calls.push_back("second:" + a.Message());
    });
    section.notify("m", NotificationType::None, std::make_exception_ptr(std::runtime_error("cause")));
    EXPECT_EQ(calls, (std::vector<std::string>{"first:m", "second:m"}));
    section.OnNotification.Unsubscribe(&first);
    section.notify("n", NotificationType::Warning);
    EXPECT_EQ(calls.back(), "second:n");
    // Two calls for "m" and one for "n", since the removed subscriber is not called again.
    EXPECT_EQ(calls.size(), 3u);
}

}  // namespace
