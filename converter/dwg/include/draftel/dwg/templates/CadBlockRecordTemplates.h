#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Tables/BlockRecord.h"
#include "draftel/dwg/readers/DwgHeaderHandlesCollection.h"
#include "draftel/dwg/templates/CadTableTemplate.h"

namespace Draftel::IO::Templates {

// A block or block end entity with the temporary record it belongs to until its real record takes it.
class CadBlockEntityTemplate : public CadEntityTemplate {
public:
    CadBlockEntityTemplate(std::shared_ptr<Entities::Entity> entity, std::shared_ptr<Tables::BlockRecord> temporaryRecord)
        : CadEntityTemplate(std::move(entity)), TemporaryRecord(std::move(temporaryRecord)) {}

    const std::shared_ptr<Tables::BlockRecord> TemporaryRecord;
};

// The block control object: the listed records plus model space and paper space, stored apart.
class CadBlockCtrlObjectTemplate : public CadTableTemplate<Tables::BlockRecord> {
public:
    using CadTableTemplate::CadTableTemplate;

    std::optional<std::uint64_t> ModelSpaceHandle;
    std::optional<std::uint64_t> PaperSpaceHandle;

protected:
    void build(CadDocumentBuilder& builder) override;
};

// A block record with the handles of its block entities, its entities and its layout.
class CadBlockRecordTemplate : public CadTableEntryTemplate<Tables::BlockRecord> {
public:
    explicit CadBlockRecordTemplate(std::shared_ptr<Tables::BlockRecord> record)
        : CadTableEntryTemplate(std::move(record)) {}

    std::optional<std::uint64_t> BeginBlockHandle;
    std::optional<std::uint64_t> EndBlockHandle;
    // The first and last entity of an R13 to R2000 chain.
    std::optional<std::uint64_t> FirstEntityHandle;
    std::optional<std::uint64_t> LastEntityHandle;
    std::optional<std::uint64_t> LayoutHandle;
    // The owned entities of R2004 and later.
    HandleSet OwnedObjectsHandlers;
    // The block references that use the record (R2000 and later); kept, not used by the build.
    std::vector<std::uint64_t> InsertHandles;

    // Joins the record to its block entities and fixes its name; runs before the tables are built.
    void SetBlockToRecord(CadDocumentBuilder& builder, const DWG::DwgHeaderHandlesCollection& headerHandles);

protected:
    void build(CadDocumentBuilder& builder) override;

private:
    void ensureCorrectNaming(CadDocumentBuilder& builder, std::optional<std::uint64_t> headerHandle,
                             const std::string& name);
    void addEntity(CadDocumentBuilder& builder, const std::shared_ptr<Entities::Entity>& entity);
};

}  // namespace Draftel::IO::Templates
