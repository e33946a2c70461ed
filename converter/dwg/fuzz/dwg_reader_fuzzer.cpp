// libFuzzer entry over the whole DWG reading road: any input either reads or ends in a reader
// exception; anything else (a crash, a sanitizer report, a hang) is a finding.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <sstream>
#include <string>

#include "draftel/dwg/readers/DwgReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto stream = std::make_shared<std::stringstream>(std::string(reinterpret_cast<const char*>(data), size),
                                                      std::ios::in | std::ios::out | std::ios::binary);
    try {
        Draftel::IO::DwgReader reader(stream);
        // As the converter reads: unknown entities are kept.
        reader.Configuration.KeepUnknownEntities = true;
        reader.Read();
    } catch (const std::exception&) {
        // The converter's normal failure path.
    }
    return 0;
}
