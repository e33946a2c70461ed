#pragma once

#include "draftel/io/dwg/streams/DwgStreamReaderAC21.h"

namespace Draftel::IO::DWG {

// AC1024 onwards: the object type has its own compact encoding.
class DwgStreamReaderAC24 : public DwgStreamReaderAC21 {
public:
    using DwgStreamReaderAC21::DwgStreamReaderAC21;

    // BB: 0 gives an RC; 1 an RC + 0x1F0 (496 to 751); 2 and 3 an RS.
    std::int16_t ReadObjectType() override;
};

}  // namespace Draftel::IO::DWG
