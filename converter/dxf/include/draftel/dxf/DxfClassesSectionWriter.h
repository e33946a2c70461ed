#pragma once

#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF {

// The CLASSES section: one CLASS record per entry of the drawing's class list, in list order.
class DxfClassesSectionWriter : public DxfSectionWriterBase {
public:
    using DxfSectionWriterBase::DxfSectionWriterBase;

    std::string SectionName() const override { return "CLASSES"; }

protected:
    void writeSection() override;
};

}  // namespace Draftel::IO::DXF
