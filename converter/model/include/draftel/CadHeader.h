#pragma once

#include <cstdint>
#include <string>

#include "draftel/ACadVersion.h"

namespace Draftel {

class CadDocument;

// The drawing's header variables that the document itself relies on: its version, code page and
// the next free handle ("$HANDSEED").
class CadHeader {
public:
    explicit CadHeader(ACadVersion version = ACadVersion::AC1032) : Version(version) {}

    CadDocument* Document = nullptr;
    ACadVersion Version;
    // "$DWGCODEPAGE"
    std::string CodePage = "ANSI_1252";
    // "$HANDSEED": greater than every handle the document handed out.
    std::uint64_t HandleSeed = 1;
};

}  // namespace Draftel
