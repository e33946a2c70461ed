#pragma once

#include <memory>

#include "draftel/CadObject.h"
#include "draftel/dwg/templates/CadTemplate.h"

namespace Draftel::IO::Templates {

// The control object of viewport entity headers. Its entries are collected nowhere; the placeholder
// object only gives the control object's common data somewhere to land.
class CadViewportEntityControlTemplate : public CadTemplate {
public:
    class VPEntityPlaceholder : public Draftel::CadObject {
    public:
        VPEntityPlaceholder() = default;
        VPEntityPlaceholder(const VPEntityPlaceholder& other) : Draftel::CadObject(other) {}
        std::string ObjectName() const override { return ""; }

    protected:
        std::shared_ptr<Draftel::CadObject> copySelf() const override {
            return std::make_shared<VPEntityPlaceholder>(*this);
        }
    };

    CadViewportEntityControlTemplate() : CadTemplate(std::make_shared<VPEntityPlaceholder>()) {}

    HandleSet EntryHandles;
};

}  // namespace Draftel::IO::Templates
