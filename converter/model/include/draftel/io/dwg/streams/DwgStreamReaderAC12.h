#pragma once

#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"

namespace Draftel::IO::DWG {

// The bit-stream reader of AC1012 and AC1014: the base encodings unchanged.
class DwgStreamReaderAC12 : public DwgStreamReaders::DwgStreamReaderBase {
public:
    using DwgStreamReaderBase::DwgStreamReaderBase;
};

}  // namespace Draftel::IO::DWG
