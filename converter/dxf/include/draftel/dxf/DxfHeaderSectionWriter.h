#pragma once

#include "draftel/CadHeader.h"
#include "draftel/CadSystemVariable.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF {

// The HEADER section: the drawing's variables in the header map's order, each as "9"/name and its
// value groups; only the configured names unless every variable is asked for.
class DxfHeaderSectionWriter : public DxfSectionWriterBase {
public:
    using DxfSectionWriterBase::DxfSectionWriterBase;

    std::string SectionName() const override { return "HEADER"; }

protected:
    void writeSection() override;

private:
    void writeVariable(const std::string& name, const CadSystemVariable& variable, const CadHeader& header);
};

}  // namespace Draftel::IO::DXF
