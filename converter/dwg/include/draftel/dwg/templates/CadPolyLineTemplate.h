#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "draftel/Entities/Polyline.h"
#include "draftel/Entities/Seqend.h"
#include "draftel/dwg/templates/CadEntityTemplate.h"
#include "draftel/dwg/templates/HandleSet.h"

namespace Draftel::Entities {
class PolyfaceMesh;
}

namespace Draftel::IO::Templates {

// A heavy polyline with its vertices and sequence end: a chain from the first to the last vertex
// before R2004, a list of owned handles from then on.
class CadPolyLineTemplate : public CadEntityTemplate {
public:
    using CadEntityTemplate::CadEntityTemplate;

    HandleSet OwnedObjectsHandlers;
    std::optional<std::uint64_t> FirstVertexHandle;
    std::optional<std::uint64_t> LastVertexHandle;
    std::optional<std::uint64_t> SeqendHandle;

protected:
    void build(CadDocumentBuilder& builder) override;

private:
    void addVertices(CadDocumentBuilder& builder, const std::vector<std::shared_ptr<Entities::Vertex>>& vertices);
    void setSeqend(CadDocumentBuilder& builder, const std::shared_ptr<Entities::Seqend>& seqend);
    void buildPolyfaceMesh(Entities::PolyfaceMesh& mesh, CadDocumentBuilder& builder);
    void addPolyfaceMeshVertex(CadDocumentBuilder& builder, Entities::PolyfaceMesh& mesh,
                               const std::shared_ptr<Entities::Entity>& entity);
};

}  // namespace Draftel::IO::Templates
