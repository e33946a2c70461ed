#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "draftel/ACadVersion.h"
#include "draftel/DateTime.h"
#include "draftel/LineWeightType.h"
#include "draftel/io/CodePage.h"
#include "draftel/io/TextEncoding.h"

namespace Draftel {

// Small conversions shared by the model, the DWG reader and the DXF writer.
class CadUtils {
public:
    // "." becomes "_", upper-cased, then read as a member name (or as a decimal number); else Unknown.
    static ACadVersion GetVersionFromName(std::string_view name);

    // Julian day number with the time of day as fraction; midnight is a whole number.
    static double ToJulianCalendar(const DateTime& date);
    // The date and time of such a day number, to the millisecond.
    static DateTime FromJulianCalendar(double date);

    // The DWG form of a line weight (0-23 weights, 28/29 by layer, 30 by block, 31 and others default).
    static LineWeightType ToValue(std::uint8_t value);

    // "$DWGCODEPAGE" name, lower-cased first, to code page; Unknown when absent.
    static Vexutil::Text::CodePage GetCodePage(std::string_view name);
    // The code page of a DWG file-header code-page number; Unknown outside 0-44.
    static Vexutil::Text::CodePage GetCodePage(int dwgIndex);
    // The first name of the table for that code page, or none.
    static std::optional<std::string> GetCodePageName(Vexutil::Text::CodePage codePage);
    // The encoding a code-page name stands for; Windows-1252 when the platform has none.
    static Vexutil::Text::EncodingPtr GetListedEncoding(std::string_view name);
};

}  // namespace Draftel
