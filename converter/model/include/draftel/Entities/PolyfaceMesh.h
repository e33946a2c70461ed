#pragma once

#include <memory>

#include "draftel/CadObjectCollection.h"
#include "draftel/Entities/Polyline.h"

namespace Draftel::Entities {

// A mesh of vertices and the face records that index them; both are owned by the mesh.
class PolyfaceMesh : public Polyline<VertexFaceMesh> {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(PolyfaceMesh)

public:
    PolyfaceMesh();
    // The copy gets empty collections; afterClone fills them with clones.
    PolyfaceMesh(const PolyfaceMesh& other);

    CadObjectCollection<VertexFaceRecord>& Faces() { return *faces_; }
    const CadObjectCollection<VertexFaceRecord>& Faces() const { return *faces_; }

    PolylineFlags Flags() const override { return PolylineBase::Flags() | PolylineFlags::PolyfaceMesh; }

    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    void initCollections() override;
    void afterClone(const CadObject& source) override;

private:
    void createFaces();

    std::unique_ptr<CadObjectCollection<VertexFaceRecord>> faces_;
};

}  // namespace Draftel::Entities
