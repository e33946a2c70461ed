#include "draftel/Entities/PolyfaceMesh.h"

namespace Draftel::Entities {

// The base constructor cannot reach the override of initCollections, so the faces are made here.
PolyfaceMesh::PolyfaceMesh() { createFaces(); }

PolyfaceMesh::PolyfaceMesh(const PolyfaceMesh& other) : Polyline<VertexFaceMesh>(other) { createFaces(); }

void PolyfaceMesh::createFaces() {
    faces_ = std::make_unique<CadObjectCollection<VertexFaceRecord>>(*this);
    // Face records take the mesh's display properties like its vertices.
    faces_->OnAdd.Subscribe(this, [this](CollectionChangedEventArgs& args) { onAddVertex(args.Item); });
}

void PolyfaceMesh::initCollections() {
    Polyline<VertexFaceMesh>::initCollections();
    createFaces();
}

void PolyfaceMesh::afterClone(const CadObject& source) {
    Polyline<VertexFaceMesh>::afterClone(source);
    for (const auto& face : static_cast<const PolyfaceMesh&>(source).faces_->Items()) {
        faces_->Add(CloneTyped(*face));
    }
}

void PolyfaceMesh::AssignDocument(CadDocument& document) {
    Polyline<VertexFaceMesh>::AssignDocument(document);
    document.RegisterCollection(*faces_);
}

void PolyfaceMesh::UnassignDocument() {
    if (Document()) Document()->UnregisterCollection(*faces_);
    Polyline<VertexFaceMesh>::UnassignDocument();
}

}  // namespace Draftel::Entities
