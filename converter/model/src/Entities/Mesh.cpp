#include "draftel/Entities/Mesh.h"

#include "draftel/NumberFormat.h"

namespace Draftel::Entities {

std::string Mesh::Edge::ToString() const {
    // Appended piece by piece: g++ 12 warns falsely on chained temporaries here.
    std::string text = std::to_string(Start);
    text.push_back('|');
    text.append(std::to_string(End));
    if (Crease) {
        text.push_back('|');
        text.append(FormatNumber(*Crease));
    }
    return text;
}

std::shared_ptr<Classes::DxfClass> Mesh::GetDxfClass() const {
    return Classes::MakeDxfClass("MESH", "AcDbSubDMesh", nullptr, 0, true, 0, 0);
}

}  // namespace Draftel::Entities
