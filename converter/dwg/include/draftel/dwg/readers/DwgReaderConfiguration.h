#pragma once

namespace Draftel::IO {

// Options shared by the drawing readers.
struct CadReaderConfiguration {
    // A failure while one object is read becomes an Error notification and reading goes on.
    bool Failsafe = true;
    bool KeepUnknownEntities = false;
    bool KeepUnknownNonGraphicalObjects = false;
    bool IgnoreProxyGraphics = true;
};

// Options of the DWG reader.
struct DwgReaderConfiguration : CadReaderConfiguration {
    // Stored only: no check value of the file is verified.
    bool CrcCheck = false;
    bool ReadSummaryInfo = true;
};

}  // namespace Draftel::IO
