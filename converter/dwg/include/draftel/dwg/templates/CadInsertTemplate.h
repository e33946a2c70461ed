#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "draftel/dwg/templates/CadEntityTemplate.h"
#include "draftel/dwg/templates/HandleSet.h"

namespace Draftel::Entities {
class AttributeEntity;
class Insert;
}  // namespace Draftel::Entities

namespace Draftel::IO::Templates {

// A block reference with its block and the attributes it owns: a chain from the first to the last
// attribute before R2004, a list of owned handles from then on.
class CadInsertTemplate : public CadEntityTemplate {
public:
    using CadEntityTemplate::CadEntityTemplate;

    std::optional<std::uint64_t> BlockHeaderHandle;
    std::optional<std::string> BlockName;
    bool HasAtts = false;
    std::int32_t OwnedObjectsCount = 0;
    HandleSet OwnedObjectsHandlers;
    std::optional<std::uint64_t> FirstAttributeHandle;
    std::optional<std::uint64_t> EndAttributeHandle;
    std::optional<std::uint64_t> SeqendHandle;

protected:
    void build(CadDocumentBuilder& builder) override;

private:
    static void addAttribute(CadDocumentBuilder& builder, Entities::Insert& insert,
                             const std::shared_ptr<Entities::AttributeEntity>& attribute);
};

}  // namespace Draftel::IO::Templates
