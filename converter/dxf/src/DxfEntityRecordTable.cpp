#include "draftel/dxf/DxfEntityRecords.h"

#include <vector>

#include "draftel/ClassInfo.h"
#include "draftel/Entities/Arc.h"
#include "draftel/Entities/Ellipse.h"
#include "draftel/Entities/Face3D.h"
#include "draftel/Entities/Insert.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/LwPolyline.h"
#include "draftel/Entities/MText.h"
#include "draftel/Entities/Point.h"
#include "draftel/Entities/Polyline.h"
#include "draftel/Entities/Ray.h"
#include "draftel/Entities/Shape.h"
#include "draftel/Entities/Solid.h"
#include "draftel/Entities/TextEntity.h"
#include "draftel/Entities/Tolerance.h"
#include "draftel/Entities/Vertex.h"
#include "draftel/Entities/XLine.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF {

namespace {

// How a row's type is compared with the entity's run-time type.
enum class Match {
    Exact,   // the entity's own type
    KindOf,  // the type or any type derived from it
};

struct EntityRecordRow {
    Match Test;
    const ClassInfo& (*Type)();
    EntityRecordWriter Writer;
};

// Adapts a record writer of one entity type to the table's signature.
template <typename T, void (*Writer)(DxfSectionWriterBase&, T&)>
void adapt(DxfSectionWriterBase& section, Entities::Entity& entity) {
    Writer(section, dynamic_cast<T&>(entity));
}

template <typename T, void (*Writer)(DxfSectionWriterBase&, T&)>
EntityRecordRow row(Match test) {
    return EntityRecordRow{test, &T::StaticTypeInfo, &adapt<T, Writer>};
}

// Rows are tested in this order; the first that matches writes the record. A type listed as exact
// must come before a row that matches it as a kind (an arc before the circles).
const std::vector<EntityRecordRow>& table() {
    static const std::vector<EntityRecordRow> rows{
        row<Entities::Arc, &Records::WriteArc>(Match::Exact),
        row<Entities::Circle, &Records::WriteCircle>(Match::KindOf),
        row<Entities::Ellipse, &Records::WriteEllipse>(Match::Exact),
        row<Entities::Face3D, &Records::WriteFace3D>(Match::Exact),
        row<Entities::Insert, &Records::WriteInsert>(Match::KindOf),
        row<Entities::Line, &Records::WriteLine>(Match::Exact),
        row<Entities::LwPolyline, &Records::WriteLwPolyline>(Match::Exact),
        row<Entities::MText, &Records::WriteMText>(Match::Exact),
        row<Entities::Point, &Records::WritePoint>(Match::Exact),
        row<Entities::PolylineBase, &Records::WritePolyline>(Match::KindOf),
        row<Entities::Ray, &Records::WriteRay>(Match::Exact),
        row<Entities::Shape, &Records::WriteShape>(Match::Exact),
        row<Entities::Solid, &Records::WriteSolid>(Match::Exact),
        row<Entities::TextEntity, &Records::WriteTextEntity>(Match::KindOf),
        row<Entities::Tolerance, &Records::WriteTolerance>(Match::Exact),
        row<Entities::Vertex, &Records::WriteVertex>(Match::KindOf),
        row<Entities::XLine, &Records::WriteXLine>(Match::Exact),
    };
    return rows;
}

}  // namespace

EntityRecordWriter FindEntityRecordWriter(const Entities::Entity& entity) {
    const ClassInfo& type = entity.TypeInfo();
    for (const EntityRecordRow& candidate : table()) {
        const ClassInfo& rowType = candidate.Type();
        const bool matches = candidate.Test == Match::Exact ? &type == &rowType : type.DerivesFrom(rowType);
        if (matches) return candidate.Writer;
    }
    return nullptr;
}

}  // namespace Draftel::IO::DXF
