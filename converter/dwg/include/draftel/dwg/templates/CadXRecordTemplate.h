#pragma once

#include <memory>
#include <vector>

#include "draftel/Objects/XRecord.h"
#include "draftel/dwg/templates/CadTemplate.h"

namespace Draftel::IO::Templates {

// An extended record; its handle entries name objects once everything is read.
class CadXRecordTemplate : public CadTemplateT<Objects::XRecord> {
public:
    using CadTemplateT::CadTemplateT;

    // The entries of the record whose value is a handle, in read order.
    std::vector<std::shared_ptr<Objects::XRecord::Entry>> HandleEntries;

protected:
    void build(CadDocumentBuilder& builder) override;
};

}  // namespace Draftel::IO::Templates
