/*
 * Fills a polyline entity with its vertices and its Seqend by looking up the handles stored in the
 * template. After the base entity step, build takes one of three routes: a first-to-last vertex
 * chain, the owned handles of a polyface mesh, or the owned handles of another polyline class.
 * addVertices and setSeqend then pick the target collection from the entity's class. An entity of
 * an unknown class leads to a warning, whereas a vertex of the wrong kind throws out of build.
 */
#include "draftel/dwg/templates/CadPolyLineTemplate.h"

#include "draftel/Entities/PolyfaceMesh.h"
#include "draftel/Entities/PolygonMesh.h"
#include "draftel/Exceptions.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

namespace {

// The vertex as the polyline's own vertex kind; a vertex of another kind is refused.
template <typename TVertex>
std::shared_ptr<TVertex> vertexOfKind(const std::shared_ptr<Entities::Vertex>& vertex) {
    // The cast also accepts classes derived from TVertex. The pointer must not be null, because
    // the message below reads the vertex's type.
    auto typed = std::dynamic_pointer_cast<TVertex>(vertex);
    if (!typed) {
        throw InvalidOperationException("A " + vertex->TypeInfo().ShortName() + " cannot be a vertex of a polyline of " +
                                   TVertex::StaticTypeInfo().ShortName() + " vertices");
    }
    return typed;
}

// Returns false with nothing added when the entity is not a TPolyline, so the caller can try the
// next class. If a vertex in the middle of the list is refused, those before it have already been
// added.
template <typename TPolyline, typename TVertex>
bool addAll(Entities::Entity& entity, const std::vector<std::shared_ptr<Entities::Vertex>>& vertices) {
    auto* polyline = dynamic_cast<TPolyline*>(&entity);
    // The type objects are compared by address, so a class derived from TPolyline is turned away
    // even though the cast succeeds.
    if (polyline == nullptr || &entity.TypeInfo() != &TPolyline::StaticTypeInfo()) return false;
    for (const auto& vertex : vertices) polyline->Vertices().Add(vertexOfKind<TVertex>(vertex));
    return true;
}

// Tests with the cast alone, so unlike addAll it also accepts classes derived from TPolyline.
template <typename TPolyline>
bool replaceSeqend(Entities::Entity& entity, const std::shared_ptr<Entities::Seqend>& seqend) {
    auto* polyline = dynamic_cast<TPolyline*>(&entity);
    if (polyline == nullptr) return false;
    polyline->Vertices().SetSeqend(seqend);
    return true;
}

}  // namespace

void CadPolyLineTemplate::build(CadDocumentBuilder& builder) {
    CadEntityTemplate::build(builder);

    std::shared_ptr<Entities::Seqend> seqend;
    if (builder.TryGetCadObject(SeqendHandle, seqend)) setSeqend(builder, seqend);

    // A first vertex handle takes precedence: the owned handles are then not read at all.
    if (FirstVertexHandle) {
        // Without a last handle the first one serves as both ends: first 42 and no last asks for
        // the chain from 42 to 42.
        addVertices(builder, getEntitiesCollection<Entities::Vertex>(builder, *FirstVertexHandle,
                                                                     LastVertexHandle.value_or(*FirstVertexHandle)));
        return;
    }
    // Owned objects of a polyface mesh may be vertices, faces or a Seqend, so they take their own
    // route, which sorts them by class.
    if (auto* mesh = dynamic_cast<Entities::PolyfaceMesh*>(CadObject().get())) {
        buildPolyfaceMesh(*mesh, builder);
        return;
    }
    for (const std::uint64_t handle : OwnedObjectsHandlers) {
        std::shared_ptr<Entities::Vertex> vertex;
        std::shared_ptr<Entities::Seqend> ownedSeqend;
        // The same handle is tried as a vertex and then as a Seqend; the warning is sent when
        // neither lookup succeeds.
        if (builder.TryGetCadObject(handle, vertex)) {
            addVertices(builder, {vertex});
        } else if (builder.TryGetCadObject(handle, ownedSeqend)) {
            setSeqend(builder, ownedSeqend);
        } else {
            builder.Notify("Vertex " + std::to_string(handle) + " not found for polyline " +
                               std::to_string(CadObject()->Handle()),
                           NotificationType::Warning);
        }
    }
}

void CadPolyLineTemplate::addVertices(CadDocumentBuilder& builder,
                                      const std::vector<std::shared_ptr<Entities::Vertex>>& vertices) {
    auto& entity = *Object();
    // At most one of these calls adds anything, since each requires an exact class match and
    // returns false otherwise.
    if (addAll<Entities::Polyline2D, Entities::Vertex2D>(entity, vertices)) return;
    if (addAll<Entities::Polyline3D, Entities::Vertex3D>(entity, vertices)) return;
    if (addAll<Entities::PolygonMesh, Entities::PolygonMeshVertex>(entity, vertices)) return;
    if (auto* mesh = dynamic_cast<Entities::PolyfaceMesh*>(&entity)) {
        for (const auto& vertex : vertices) addPolyfaceMeshVertex(builder, *mesh, vertex);
        return;
    }
    // SubclassMarker can be null, and a std::string must not be built from a null pointer, hence
    // the empty text in its place.
    builder.Notify("Unknown polyline type " + std::string(entity.TypeInfo().SubclassMarker ? entity.TypeInfo().SubclassMarker : ""),
                   NotificationType::Warning);
}

void CadPolyLineTemplate::setSeqend(CadDocumentBuilder& builder, const std::shared_ptr<Entities::Seqend>& seqend) {
    auto& entity = *Object();
    if (replaceSeqend<Entities::Polyline2D>(entity, seqend) || replaceSeqend<Entities::Polyline3D>(entity, seqend) ||
        replaceSeqend<Entities::PolygonMesh>(entity, seqend) || replaceSeqend<Entities::PolyfaceMesh>(entity, seqend)) {
        return;
    }
    builder.Notify("Unknown polyline type " + std::string(entity.TypeInfo().SubclassMarker ? entity.TypeInfo().SubclassMarker : ""),
                   NotificationType::Warning);
}

void CadPolyLineTemplate::buildPolyfaceMesh(Entities::PolyfaceMesh& mesh, CadDocumentBuilder& builder) {
    // A handle that cannot be resolved is passed over here without a notification.
    for (const std::uint64_t handle : OwnedObjectsHandlers) {
        std::shared_ptr<Entities::Entity> entity;
        if (builder.TryGetCadObject(handle, entity)) addPolyfaceMeshVertex(builder, mesh, entity);
    }
}

void CadPolyLineTemplate::addPolyfaceMeshVertex(CadDocumentBuilder& builder, Entities::PolyfaceMesh& mesh,
                                                const std::shared_ptr<Entities::Entity>& entity) {
    const ClassInfo& type = entity->TypeInfo();
    // The exact class is checked before each static cast below, which does no check of its own.
    // Faces go to a separate collection from vertices.
    if (&type == &Entities::VertexFaceMesh::StaticTypeInfo()) {
        mesh.Vertices().Add(std::static_pointer_cast<Entities::VertexFaceMesh>(entity));
    } else if (&type == &Entities::VertexFaceRecord::StaticTypeInfo()) {
        mesh.Faces().Add(std::static_pointer_cast<Entities::VertexFaceRecord>(entity));
    } else if (&type == &Entities::Seqend::StaticTypeInfo()) {
        mesh.Vertices().SetSeqend(std::static_pointer_cast<Entities::Seqend>(entity));
    } else {
        builder.Notify("Unidentified type for PolyfaceMesh " + std::string(type.FullName), NotificationType::None);
    }
}

}  // namespace Draftel::IO::Templates
