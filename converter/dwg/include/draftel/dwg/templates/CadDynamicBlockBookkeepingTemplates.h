#pragma once

#include <cstdint>
#include <optional>

#include "draftel/Objects/BlockRepresentationData.h"
#include "draftel/Objects/DynamicBlockPurgePreventer.h"
#include "draftel/dwg/templates/CadTemplate.h"

namespace Draftel::IO::Templates {

// A dynamic-block bookkeeping object with the handle of the block record it names, resolved once
// the block records are built.
template <typename T>
class CadBlockNamingObjectTemplate : public CadTemplateT<T> {
public:
    using CadTemplateT<T>::CadTemplateT;

    std::optional<std::uint64_t> BlockHandle;

protected:
    void build(CadDocumentBuilder& builder) override;
};

using CadBlockRepresentationDataTemplate = CadBlockNamingObjectTemplate<Objects::BlockRepresentationData>;
using DynamicBlockPurgePreventerTemplate = CadBlockNamingObjectTemplate<Objects::DynamicBlockPurgePreventer>;

extern template class CadBlockNamingObjectTemplate<Objects::BlockRepresentationData>;
extern template class CadBlockNamingObjectTemplate<Objects::DynamicBlockPurgePreventer>;

}  // namespace Draftel::IO::Templates
