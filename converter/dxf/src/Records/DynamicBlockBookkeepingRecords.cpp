// ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION and ACDB_BLOCKREPRESENTATION_DATA.
#include "draftel/Objects/BlockRepresentationData.h"
#include "draftel/Objects/DynamicBlockPurgePreventer.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/dxf/DxfObjectRecords.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"

namespace Draftel::IO::DXF::Records {

// The guarded block has no group: the preventer writes its version only.
void WriteDynamicBlockPurge(DxfObjectsSectionWriter& section, Objects::DynamicBlockPurgePreventer& preventer) {
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(100, "AcDbDynamicBlockPurgePreventer");
    writer.Write(70, preventer.Version);
}

// Unlike the preventer's record, this one also refers to its block, after the marker and the
// version.
void WriteBlockRepresentationData(DxfObjectsSectionWriter& section, Objects::BlockRepresentationData& data) {
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(100, "AcDbBlockRepresentationData");
    writer.Write(70, data.Version);
    // Group 340 is left out when no block is set, so its absence means there is none. The local
    // keeps the result of Block() alive while the raw pointer is in use.
    if (const auto block = data.Block()) writer.WriteHandle(340, block.get());
}

}  // namespace Draftel::IO::DXF::Records
