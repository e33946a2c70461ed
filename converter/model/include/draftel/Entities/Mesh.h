#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Entities/Entity.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities {

// A subdivision mesh: vertex positions, faces as lists of vertex indices and edges with optional creases.
class Mesh : public Entity, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Mesh)

public:
    struct Edge {
        std::int32_t Start = 0;
        std::int32_t End = 0;
        std::optional<double> Crease;

        // "start|end", then "|crease" when the edge has one.
        std::string ToString() const;
        bool operator==(const Edge&) const = default;
    };

    Mesh() = default;
    Mesh(const Mesh&) = default;

    std::int16_t Version = 2;
    bool BlendCrease = false;
    std::int32_t SubdivisionLevel = 0;
    // Lists are values: a copy of the mesh has lists of its own.
    std::vector<Vexmath::XYZ> Vertices;
    std::vector<std::vector<std::int32_t>> Faces;
    std::vector<Edge> Edges;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
};

}  // namespace Draftel::Entities
