/*
 * Finds the text encoding for a code page number through two entry points with different
 * fallbacks. GetListedEncoding serves a few pages itself, answers UTF-8 for numbers outside the
 * member list and null for the remaining members. GetPlatformEncoding uses the built-in encodings
 * first and otherwise asks iconv, with null when none is found. Encodings are created on first use
 * and shared by later callers.
 */
#include <map>
#include <mutex>

#include "draftel/io/IconvEncoding.h"
#include "draftel/io/TextEncoding.h"
#include "draftel/io/UnicodeEncodings.h"

namespace Vexutil::Text {

namespace {

// One instance is built on the first call and shared, so repeated lookups allocate nothing.
EncodingPtr utf8() {
    static const EncodingPtr instance = std::make_shared<Utf8Encoding>();
    return instance;
}

EncodingPtr ascii() {
    static const EncodingPtr instance = std::make_shared<AsciiEncoding>();
    return instance;
}

// The iconv name of each code page that drawings use; pages missing from the platform's iconv
// (720, 10010 on glibc) simply find no encoding.
const char* iconvName(std::int32_t codePage) {
    // Several pages may share a name: 50220, 50221 and 50222 all open ISO-2022-JP, and 38598 opens
    // the same encoding as 28598. Pages such as 1252, 1200 and 65001 are absent because both
    // lookups or the platform lookup answer them before iconv is asked.
    static const std::map<std::int32_t, const char*> names{
        {37, "IBM037"},       {437, "CP437"},        {500, "IBM500"},        {708, "ASMO-708"},
        {720, "CP720"},       {737, "CP737"},        {775, "CP775"},         {850, "CP850"},
        {852, "CP852"},       {855, "CP855"},        {857, "CP857"},         {858, "CP858"},
        {860, "CP860"},       {861, "CP861"},        {862, "CP862"},         {863, "CP863"},
        {864, "CP864"},       {865, "CP865"},        {866, "CP866"},         {869, "CP869"},
        {870, "IBM870"},      {874, "CP874"},        {875, "IBM875"},        {932, "CP932"},
        {936, "CP936"},       {949, "CP949"},        {950, "CP950"},         {1026, "IBM1026"},
        {1047, "IBM1047"},    {1140, "IBM1140"},     {1141, "IBM1141"},      {1142, "IBM1142"},
        {1143, "IBM1143"},    {1144, "IBM1144"},     {1145, "IBM1145"},      {1146, "IBM1146"},
        {1147, "IBM1147"},    {1148, "IBM1148"},     {1149, "IBM1149"},      {1250, "CP1250"},
        {1251, "CP1251"},     {1253, "CP1253"},      {1254, "CP1254"},       {1255, "CP1255"},
        {1256, "CP1256"},     {1257, "CP1257"},      {1258, "CP1258"},       {1361, "JOHAB"},
        {10000, "MACINTOSH"}, {10007, "MAC-CYRILLIC"}, {10010, "MAC-ROMANIAN"}, {10017, "MACUKRAINIAN"},
        {10029, "MAC-CENTRALEUROPE"}, {10079, "MAC-IS"}, {12000, "UTF-32LE"},  {12001, "UTF-32BE"},
        {20866, "KOI8-R"},    {20932, "EUC-JP"},     {20936, "EUC-CN"},      {21866, "KOI8-U"},
        {28591, "ISO-8859-1"}, {28592, "ISO-8859-2"}, {28593, "ISO-8859-3"}, {28594, "ISO-8859-4"},
        {28595, "ISO-8859-5"}, {28596, "ISO-8859-6"}, {28597, "ISO-8859-7"}, {28598, "ISO-8859-8"},
        {28599, "ISO-8859-9"}, {28600, "ISO-8859-10"}, {28603, "ISO-8859-13"}, {28605, "ISO-8859-15"},
        {38598, "ISO-8859-8"}, {50220, "ISO-2022-JP"}, {50221, "ISO-2022-JP"}, {50222, "ISO-2022-JP"},
        {50225, "ISO-2022-KR"}, {51932, "EUC-JP"},    {51936, "EUC-CN"},      {51949, "EUC-KR"},
        {54936, "GB18030"},   {65000, "UTF-7"},
    };
    const auto found = names.find(codePage);
    return found == names.end() ? nullptr : found->second;
}

EncodingPtr iconvEncoding(std::int32_t codePage) {
    // Cached per page, including the answer "none"; the converter runs on one thread but the
    // cache is guarded so that tests and tools may share it.
    static std::mutex guard;
    // A null pointer is a valid entry here and means the page was tried and has no encoding, so
    // finding an entry is not the same as finding an encoding.
    static std::map<std::int32_t, EncodingPtr> cache;
    // Held until the function returns, including while the encoding is created, so two threads
    // cannot create the same page twice. The mutex is not recursive: nothing called below may come
    // back into this function.
    const std::lock_guard<std::mutex> lock(guard);
    const auto found = cache.find(codePage);
    if (found != cache.end()) return found->second;
    const char* name = iconvName(codePage);
    // Null arises in two ways: the page has no iconv name, or the platform's iconv cannot open
    // that name.
    EncodingPtr encoding = name ? IconvEncoding::TryCreate(codePage, name) : nullptr;
    cache.emplace(codePage, encoding);
    return encoding;
}

}  // namespace

// For example, 1251 is a member without a case of its own and gives null, while 858 is not a
// member and gives UTF-8. Callers must handle the null.
EncodingPtr TextEncoding::GetListedEncoding(CodePage codePage) {
    const auto number = static_cast<std::int32_t>(codePage);
    switch (number) {
        case 1252: return Windows1252();
        case 20127: return ascii();
        // Goes through iconv and can therefore be null as well, if the platform does not offer
        // UTF-7.
        case 65000: return iconvEncoding(65000);
        case 65001: return utf8();
        case 0:
        case 28600: return utf8();
        default: break;
    }
    // Reached after the cases above, so it decides just the numbers that have no fixed answer.
    if (!IsCodePageMember(number)) return utf8();
    return nullptr;
}

// Differs from the listed lookup for the same number: 1251 gives the iconv encoding CP1251 here,
// and 28600 gives ISO-8859-10 instead of UTF-8 where iconv has them.
EncodingPtr TextEncoding::GetPlatformEncoding(std::int32_t codePage) {
    switch (codePage) {
        case 0:
        case 65001: return utf8();
        case 1252: return Windows1252();
        case 20127: return ascii();
        // The two UTF-16 pages differ in the constructor flag alone: 1200 is the little-endian
        // form and 1201 the big-endian one.
        case 1200: {
            static const EncodingPtr instance = std::make_shared<Utf16Encoding>(false);
            return instance;
        }
        case 1201: {
            static const EncodingPtr instance = std::make_shared<Utf16Encoding>(true);
            return instance;
        }
        default: return iconvEncoding(codePage);
    }
}

}  // namespace Vexutil::Text
