#pragma once

#include <cstdint>
#include <unordered_set>

#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF {

// The OBJECTS section: drains the holder's object queue breadth-first, writing each handle once.
// Records may queue further objects while they are written (dictionary entries, for instance).
class DxfObjectsSectionWriter : public DxfSectionWriterBase {
public:
    using DxfSectionWriterBase::DxfSectionWriterBase;

    std::string SectionName() const override { return "OBJECTS"; }

    // One complete record, or nothing when the filter refuses the object.
    void writeObject(CadObject& object);
    // Whether the object may be written; the refusals that matter are reported.
    bool isObjectSupported(const CadObject& object) const;

protected:
    void writeSection() override;

private:
    std::unordered_set<const CadObject*> _writtenObjects;
};

}  // namespace Draftel::IO::DXF
