#pragma once

#include "draftel/Blocks/Block.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF {

// The BLOCKS section: BLOCK, the entities and ENDBLK of every block record in table order. The
// entities of model and paper space go to the holder's entity queue for ENTITIES instead.
class DxfBlocksSectionWriter : public DxfSectionWriterBase {
public:
    using DxfSectionWriterBase::DxfSectionWriterBase;

    std::string SectionName() const override { return "BLOCKS"; }

protected:
    void writeSection() override;

private:
    void writeBlock(Blocks::Block& block);
    void writeBlockEnd(Blocks::BlockEnd& blockEnd);
};

// The ENTITIES section: the entities BLOCKS queued, in queue order.
class DxfEntitiesSectionWriter : public DxfSectionWriterBase {
public:
    using DxfSectionWriterBase::DxfSectionWriterBase;

    std::string SectionName() const override { return "ENTITIES"; }

protected:
    void writeSection() override;
};

}  // namespace Draftel::IO::DXF
