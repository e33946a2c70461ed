#pragma once

#include <cstdint>
#include <optional>

#include "draftel/Tables/VPort.h"
#include "draftel/Tables/View.h"
#include "draftel/Tables/ViewportEntityHeader.h"
#include "draftel/dwg/templates/CadTableTemplate.h"

namespace Draftel::IO::Templates {

// A named view with the handles of its coordinate systems (kept, not resolved).
class CadViewTemplate : public CadTableEntryTemplate<Tables::View> {
public:
    using CadTableEntryTemplate::CadTableEntryTemplate;

    std::optional<std::uint64_t> UcsHandle;
    std::optional<std::uint64_t> NamedUcsHandle;
};

// A viewport record; its base and named coordinate systems are resolved when it is built.
class CadVPortTemplate : public CadTableEntryTemplate<Tables::VPort> {
public:
    using CadTableEntryTemplate::CadTableEntryTemplate;

    std::uint64_t VportControlHandle = 0;
    std::optional<std::uint64_t> BackgroundHandle;
    std::optional<std::uint64_t> StyleHandle;
    std::optional<std::uint64_t> SunHandle;
    std::optional<std::uint64_t> NamedUcsHandle;
    std::optional<std::uint64_t> BaseUcsHandle;

protected:
    void build(CadDocumentBuilder& builder) override;
};

// A viewport entity header with the handle of its block (kept, not resolved).
class CadViewportEntityHeaderTemplate : public CadTableEntryTemplate<Tables::ViewportEntityHeader> {
public:
    using CadTableEntryTemplate::CadTableEntryTemplate;

    std::optional<std::uint64_t> BlockHandle;
};

}  // namespace Draftel::IO::Templates
