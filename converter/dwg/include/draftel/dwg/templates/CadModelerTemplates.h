#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Entities/MLine.h"
#include "draftel/Entities/Mesh.h"
#include "draftel/Entities/ModelerGeometry.h"
#include "draftel/Entities/Ole2Frame.h"
#include "draftel/dwg/templates/CadEntityTemplate.h"

namespace Draftel::IO::Templates {

// A multiline with the handle of its style.
class CadMLineTemplate : public CadEntityTemplateT<Entities::MLine> {
public:
    using CadEntityTemplateT::CadEntityTemplateT;

    std::optional<std::uint64_t> MLineStyleHandle;
    // Set by text formats only.
    std::optional<std::string> MLineStyleName;
    std::optional<std::int32_t> NVertex;
    std::optional<std::int32_t> NElements;

protected:
    void build(CadDocumentBuilder& builder) override;
};

// A subdivision mesh; text formats note whether they met its subclass marker.
class CadMeshTemplate : public CadEntityTemplateT<Entities::Mesh> {
public:
    using CadEntityTemplateT::CadEntityTemplateT;

    bool SubclassMarker = false;
};

// A solid, region or body with the handles of its materials (kept as read, not resolved).
template <typename T>
class CadModelerGeometryTemplate : public CadEntityTemplateT<T> {
public:
    CadModelerGeometryTemplate() : CadEntityTemplateT<T>(std::make_shared<T>()) {}
    explicit CadModelerGeometryTemplate(std::shared_ptr<T> entity) : CadEntityTemplateT<T>(std::move(entity)) {}

    std::vector<std::uint64_t> MaterialHandles;
};

// A 3D solid with the handle of its history object.
class CadSolid3DTemplate : public CadModelerGeometryTemplate<Entities::Solid3D> {
public:
    using CadModelerGeometryTemplate::CadModelerGeometryTemplate;

    std::optional<std::uint64_t> HistoryHandle;
};

// An OLE frame. Text formats collect its data in chunks; the build joins them and unpacks the corner
// points and the embedded object from the frame data's header.
class CadOle2FrameTemplate : public CadEntityTemplateT<Entities::Ole2Frame> {
public:
    using CadEntityTemplateT::CadEntityTemplateT;

    std::vector<std::vector<std::uint8_t>> Chunks;

protected:
    void build(CadDocumentBuilder& builder) override;
};

}  // namespace Draftel::IO::Templates
