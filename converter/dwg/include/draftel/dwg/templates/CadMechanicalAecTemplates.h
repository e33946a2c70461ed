/*
 * Holds mechanical annotations and walls between reading and linking: each template keeps its
 * object while the references from the record stay raw handles. The public Build inherited from
 * CadTemplate then runs the protected build at most once. The balloon and the wall override that
 * step, while the part list and part reference only add storage to it.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "draftel/Entities/AecEntities/Wall.h"
#include "draftel/Entities/Mechanical/MechanicalEntity.h"
#include "draftel/dwg/templates/CadEntityTemplate.h"

namespace Draftel::IO::Templates {

// A mechanical annotation with the handles of the standards it follows (kept, never resolved).
template <typename T>
class CadMechanicalEntityTemplate : public CadEntityTemplateT<T> {
public:
    using CadEntityTemplateT<T>::CadEntityTemplateT;

    // Unset is distinct from a stored handle of 0, so a test against 0 does not detect a missing
    // handle.
    std::optional<std::uint64_t> StandardDINHandle;
    std::optional<std::uint64_t> BOMStandardDINHandle;
};

class CadAcmBalloonTemplate : public CadMechanicalEntityTemplate<Entities::Mechanical::AcmBalloon> {
public:
    using CadMechanicalEntityTemplate::CadMechanicalEntityTemplate;

    std::optional<std::uint64_t> BomRowHandle;
    std::optional<std::uint64_t> BlockHandle;

protected:
    // Call the base build first, so that the common references are resolved before the balloon's
    // own.
    void build(CadDocumentBuilder& builder) override;
};

class CadAcmPartListTemplate : public CadMechanicalEntityTemplate<Entities::Mechanical::AcmPartList> {
public:
    using CadMechanicalEntityTemplate::CadMechanicalEntityTemplate;

    std::optional<std::uint64_t> BomHandle;
    std::optional<std::uint64_t> ItemFilterCustomHandle;
    std::optional<std::uint64_t> UnknownHandle1;
    std::optional<std::uint64_t> UnknownHandle2;
    // Unlike the optional handles, an empty list cannot tell a part list without rows from rows
    // never read.
    std::vector<std::uint64_t> RowHandles;
};

class CadAcmPartRefTemplate : public CadMechanicalEntityTemplate<Entities::Mechanical::AcmPartRef> {
public:
    using CadMechanicalEntityTemplate::CadMechanicalEntityTemplate;

    std::optional<std::uint64_t> LineResHandle;
    std::optional<std::uint64_t> UnknownHandle1;
    std::optional<std::uint64_t> DataEntryPartHandle;
};

// A wall with the handles of its style, cleanup group and binary record, and its undecoded data.
class CadWallTemplate : public CadEntityTemplateT<Entities::AecEntities::Wall> {
public:
    using CadEntityTemplateT::CadEntityTemplateT;

    std::optional<std::uint64_t> StyleHandle;
    std::optional<std::uint64_t> CleanupGroupHandle;
    std::optional<std::uint64_t> BinRecordHandle;
    // Unset means no data was stored, which differs from a stored block of zero bytes.
    std::optional<std::vector<std::uint8_t>> RawData;

protected:
    void build(CadDocumentBuilder& builder) override;
};

}  // namespace Draftel::IO::Templates
