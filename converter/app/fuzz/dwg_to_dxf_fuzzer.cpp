// libFuzzer entry over the whole DWG conversion as the converter runs it: read with unknown entities
// and proxy graphics kept, bake, write ASCII DXF. Any input must convert or end in an exception of the
// converter's failure path, and the DXF must hold no NaN or infinity; anything else (a crash, a
// sanitizer report, a hang) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <sstream>
#include <string>

#include "../tests/DxfNumberScan.h"
#include "plintor/DwgToDxf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto stream = std::make_shared<std::stringstream>(std::string(reinterpret_cast<const char*>(data), size),
                                                      std::ios::in | std::ios::out | std::ios::binary);
    try {
        std::ostringstream dxf;
        Plintor::DwgToDxf::ConvertDwg(stream, nullptr)->MoveTo(dxf);
        if (PlintorTesting::FirstNonFiniteNumber(dxf.str())) std::abort();
    } catch (const std::exception&) {
        // The converter's normal failure path.
    }
    return 0;
}
