// libFuzzer entry over the whole DWG conversion as the converter runs it: read with unknown entities
// and proxy graphics kept, bake, write ASCII DXF. Any input must convert or end in an exception of the
// converter's failure path; a conversion's DXF must be well formed (sections, record names, unique
// non-zero handles under $HANDSEED, model space, no control bytes in any text) and hold no NaN or
// infinity, and every warning must be one line of valid UTF-8 once the converter has put it so.
// Anything else (a crash, a sanitizer report, a hang, a malformed output) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <sstream>
#include <string>

#include "../tests/DxfNumberScan.h"
#include "../tests/DxfStructureCheck.h"
#include "../tests/MessageCheck.h"
#include "plintor/DwgToDxf.h"
#include "plintor/MessageText.h"

namespace {

[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "finding: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto stream = std::make_shared<std::stringstream>(std::string(reinterpret_cast<const char*>(data), size),
                                                      std::ios::in | std::ios::out | std::ios::binary);
    const auto onWarning = [](const std::string& message) {
        const std::string line = Plintor::OneLineMessage(message) + "\r\n";
        const std::string fault = PlintorTesting::MessageTextFault(line);
        if (!fault.empty()) finding("warning line: " + fault);
    };
    std::ostringstream dxf;
    try {
        Plintor::DwgToDxf::ConvertDwg(stream, onWarning)->MoveTo(dxf);
    } catch (const std::exception&) {
        return 0;  // the converter's normal failure path
    }
    const std::string text = dxf.str();
    if (text.empty()) return 0;  // the empty result
    if (const auto number = PlintorTesting::FirstNonFiniteNumber(text)) {
        finding("line " + std::to_string(number->line) + ": not a finite number");
    }
    if (const auto fault = PlintorTesting::FirstStructureFault(text)) {
        finding("line " + std::to_string(fault->line) + ": " + fault->what);
    }
    return 0;
}
