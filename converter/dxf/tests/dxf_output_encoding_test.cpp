/*
 * Checks which text encoding is chosen for DXF output: the header's code page before AC1021, and
 * UTF-8 from that version on. The tests ask DxfOutputEncoding for an encoding, then compare its
 * page number or the bytes it produces. Collected supplies the callback that stores notifications,
 * so a test can tell a silent choice from one with a warning.
 */
#include <gtest/gtest.h>

#include <vector>

#include "draftel/dxf/DxfOutputEncoding.h"

using namespace Draftel;
using namespace Draftel::IO;

namespace {

struct Collected {
    std::vector<NotificationEventArgs> notes;
    DxfOutputEncoding::Notify notify() {
        // The callback holds a pointer to this object, which therefore has to outlive every use of
        // the callback.
        return [this](const NotificationEventArgs& args) { notes.push_back(args); };
    }
};

std::vector<std::uint8_t> encode(const Vexutil::Text::EncodingPtr& encoding, const char* text) {
    return encoding->Encode(text);
}

}  // namespace

TEST(DxfOutputEncoding, CodePageNamesBeforeAC1021) {
    struct Case {
        const char* codePage;
        std::int32_t number;
    };
    const Case cases[] = {
        {"ANSI_1252", 1252}, {"ansi_936", 936}, {"ANSI_1251", 1251}, {"DOS850", 850},
        // Not in the table: the system's default ANSI code page, Windows-1252.
        {"", 1252}, {"NO_SUCH_PAGE", 1252},
    };
    // The lowercase ansi_936 must give the same page as uppercase would, and unknown or empty
    // names fall back to 1252 without a message.
    for (const auto& c : cases) {
        Collected collected;
        CadHeader header(ACadVersion::AC1018);
        header.CodePage = c.codePage;
        const auto encoding = DxfOutputEncoding::ForHeader(header, collected.notify());
        ASSERT_TRUE(encoding) << c.codePage;
        EXPECT_EQ(encoding->CodePageNumber(), c.number) << c.codePage;
        EXPECT_TRUE(collected.notes.empty()) << c.codePage;
    }
}

TEST(DxfOutputEncoding, GbkTextInAnsi936) {
    CadHeader header(ACadVersion::AC1015);
    header.CodePage = "ANSI_936";
    const auto encoding = DxfOutputEncoding::ForHeader(header, nullptr);
    // The input is two Chinese characters of three UTF-8 bytes each; GBK stores each of them in
    // two bytes.
    EXPECT_EQ(encode(encoding, "\xE4\xB8\xAD\xE6\x96\x87"), (std::vector<std::uint8_t>{0xD6, 0xD0, 0xCE, 0xC4}));
}

TEST(DxfOutputEncoding, Utf8FromAC1021WhateverTheCodePage) {
    for (const auto version : {ACadVersion::AC1021, ACadVersion::AC1024, ACadVersion::AC1032}) {
        Collected collected;
        CadHeader header(version);
        // In this code page the letter é would become other bytes, so getting C3 A9 back unchanged
        // proves that the page was ignored.
        header.CodePage = "ANSI_936";
        const auto encoding = DxfOutputEncoding::ForHeader(header, collected.notify());
        EXPECT_EQ(encode(encoding, "\xC3\xA9"), (std::vector<std::uint8_t>{0xC3, 0xA9}));
        EXPECT_TRUE(collected.notes.empty());
    }
}

TEST(DxfOutputEncoding, PageWithoutPlatformEncodingWarnsAndFallsBack) {
    Collected collected;
    // Unlike an unknown name, this one is resolved to number 720 first, so the fallback to 1252 is
    // reported.
    const auto encoding = DxfOutputEncoding::GetListedEncoding("DOS720", collected.notify());
    EXPECT_EQ(encoding->CodePageNumber(), 1252);
    ASSERT_EQ(collected.notes.size(), 1u);
    EXPECT_EQ(collected.notes[0].Message(), "Encoding with code 720 not found, using Windows-1252 as default");
    EXPECT_EQ(collected.notes[0].NotificationType(), NotificationType::Warning);
    EXPECT_TRUE(collected.notes[0].Exception());
}
