/*
 * Translates between code-page names, the code-page indexes of DWG headers and the code-page
 * numbers themselves. Two constant tables hold the whole mapping, so the lookups share no changing
 * state. A name or index that is not listed gives CodePage::Unknown, and a number without a name
 * gives an empty optional. The encoding lookup builds on the name lookup and settles on
 * Windows-1252 when the platform gives no encoding.
 */
#include <array>
#include <utility>

#include "draftel/CadUtils.h"

namespace Draftel {

using Vexutil::Text::CodePage;

namespace {
// Order matters: a number gets back the first name listed for it.
constexpr std::array<std::pair<const char*, int>, 67> codePageNames{{
    {"gb2312", 936},
    {"kcs5601", 949},
    {"ascii", 20127},
    {"big5", 950},
    {"johab", 1361},
    {"mac-roman", 10010},
    {"dos437", 437},
    {"dos850", 850},
    {"dos852", 852},
    {"dos737", 737},
    {"dos866", 866},
    {"dos855", 855},
    {"dos857", 857},
    {"dos860", 860},
    {"dos861", 861},
    {"dos863", 863},
    {"dos864", 864},
    {"dos865", 865},
    {"dos869", 869},
    {"dos720", 720},
    {"dos775", 775},
    {"dos932", 932},
    {"dos950", 950},
    {"ansi_874", 874},
    {"ansi_932", 932},
    {"ansi_936", 936},
    {"ansi_950", 950},
    {"ansi_1250", 1250},
    {"ansi1250", 1250},
    {"ansi_1251", 1251},
    {"ansi1251", 1251},
    {"ansi_1252", 1252},
    {"ansi1252", 1252},
    {"ansi_1253", 1253},
    {"ansi1253", 1253},
    {"ansi_1254", 1254},
    {"ansi1254", 1254},
    {"ansi_1255", 1255},
    {"ansi1255", 1255},
    {"ansi_1256", 1256},
    {"ansi1256", 1256},
    {"ansi_1257", 1257},
    {"ansi1257", 1257},
    {"iso8859-1", 28591},
    {"iso88591", 28591},
    {"iso8859-2", 28592},
    {"iso88592", 28592},
    {"iso8859-3", 28593},
    {"iso88593", 28593},
    {"iso8859-4", 28594},
    {"iso88594", 28594},
    {"iso8859-5", 28595},
    {"iso88595", 28595},
    {"iso8859-6", 28596},
    {"iso88596", 28596},
    {"iso8859-7", 28597},
    {"iso88597", 28597},
    {"iso8859-8", 28598},
    {"iso88598", 28598},
    {"iso8859-9", 28599},
    {"iso88599", 28599},
    {"iso8859-10", 28600},
    {"iso885910", 28600},
    {"iso8859-13", 28603},
    {"iso885913", 28603},
    {"iso885915", 28605},
    {"iso8859-15", 28605},
}};

// The code-page numbers stored in DWG file headers, by index.
constexpr std::array<int, 45> dwgCodePages{
    0,    20127, 28591, 28592, 28593, 28594, 28595, 28596, 28597, 28598, 28599, 437,  850,  852, 855,
    857,  860,   861,   863,   864,   865,   869,   932,   10000, 950,   949,   1361, 866,  1250, 1251,
    1252, 936,   1253,  1254,  1255,  1256,  1257,  874,   932,   936,   949,   950,  1361, 1200, 1258,
};
}  // namespace

// Only A to Z are lowered, independent of the locale, because the table keys are written in lower
// case: "ANSI_1252" matches "ansi_1252". Blanks are not trimmed, so a padded name is not found.
CodePage CadUtils::GetCodePage(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (const auto& [key, number] : codePageNames) {
        if (lower == key) return static_cast<CodePage>(number);
    }
    return CodePage::Unknown;
}

// The argument is a position in the table, not a code page: 30 gives 1252 and 44 gives 1258, while
// -1 and 45 give Unknown. A new entry may only go at the end, or the indexes after it change
// meaning.
CodePage CadUtils::GetCodePage(int dwgIndex) {
    if (dwgIndex < 0 || dwgIndex >= static_cast<int>(dwgCodePages.size())) return CodePage::Unknown;
    return static_cast<CodePage>(dwgCodePages[static_cast<std::size_t>(dwgIndex)]);
}

// The first match wins: 950 comes back as "big5", although "dos950" and "ansi_950" carry the same
// number.
std::optional<std::string> CadUtils::GetCodePageName(CodePage codePage) {
    for (const auto& [key, number] : codePageNames) {
        if (number == static_cast<int>(codePage)) return std::string(key);
    }
    return std::nullopt;
}

Vexutil::Text::EncodingPtr CadUtils::GetListedEncoding(std::string_view name) {
    const auto codePage = static_cast<std::int32_t>(GetCodePage(name));
    auto encoding = Vexutil::Text::TextEncoding::GetPlatformEncoding(codePage);
    // The fallback covers a listed code page the platform cannot supply as well as an unlisted
    // name.
    return encoding ? encoding : Vexutil::Text::TextEncoding::Windows1252();
}

}  // namespace Draftel
