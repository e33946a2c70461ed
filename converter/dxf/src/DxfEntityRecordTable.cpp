/*
 * Chooses the function that writes the DXF record of an entity, going by the entity's type. A
 * fixed table pairs entity types with record writers and with a rule for matching, either the
 * exact type or the type and its kinds, and the lookup searches that table with the type
 * information of the entity. Nothing is written here: the caller receives the function and uses
 * it. An entity type gets its own record form by gaining a row in the table.
 */
#include "draftel/dxf/DxfEntityRecords.h"

#include <vector>

#include "RecordTable.h"
#include "draftel/ClassInfo.h"
#include "draftel/Entities/Arc.h"
#include "draftel/Entities/Dimension.h"
#include "draftel/Entities/Ellipse.h"
#include "draftel/Entities/Face3D.h"
#include "draftel/Entities/Hatch.h"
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
#include "draftel/Entities/MLine.h"
#include "draftel/Entities/Mesh.h"
#include "draftel/Entities/ModelerGeometry.h"
#include "draftel/Entities/Ole2Frame.h"
#include "draftel/Entities/ProxyEntity.h"
#include "draftel/Entities/Spline.h"
#include "draftel/Entities/Viewport.h"
#include "draftel/dxf/DxfSectionWriterBase.h"
#include "draftel/Entities/Leader.h"
#include "draftel/Entities/MultiLeader.h"
#include "draftel/Entities/CadWipeoutBase.h"
#include "draftel/Entities/PdfUnderlay.h"

namespace Draftel::IO::DXF {

namespace {

using Table = RecordTable<DxfSectionWriterBase, Entities::Entity>;
using Match = Table::Match;

// Rows are tested in this order; the first that matches writes the record. A type listed as exact
// must come before a row that matches it as a kind (an arc before the circles).
const std::vector<Table::Row>& table() {
    // Built on the first call and shared from then on; the language runs this initialization once
    // even if several threads arrive together. A kind-of row serves a whole family, so the
    // polylines share WritePolyline and the dimensions share WriteDimension. An exact row does not
    // cover types derived from its own, which need a row themselves. A plain circle, for example,
    // fails the exact arc row and is taken by the circle row after it, while an arc stops at the
    // first row.
    static const std::vector<Table::Row> rows{
        Table::row<Entities::Arc, &Records::WriteArc>(Match::Exact),
        Table::row<Entities::Circle, &Records::WriteCircle>(Match::KindOf),
        Table::row<Entities::Ellipse, &Records::WriteEllipse>(Match::Exact),
        Table::row<Entities::Face3D, &Records::WriteFace3D>(Match::Exact),
        Table::row<Entities::Insert, &Records::WriteInsert>(Match::KindOf),
        Table::row<Entities::Line, &Records::WriteLine>(Match::Exact),
        Table::row<Entities::LwPolyline, &Records::WriteLwPolyline>(Match::Exact),
        Table::row<Entities::MText, &Records::WriteMText>(Match::Exact),
        Table::row<Entities::Point, &Records::WritePoint>(Match::Exact),
        Table::row<Entities::PolylineBase, &Records::WritePolyline>(Match::KindOf),
        Table::row<Entities::Ray, &Records::WriteRay>(Match::Exact),
        Table::row<Entities::Shape, &Records::WriteShape>(Match::Exact),
        Table::row<Entities::Solid, &Records::WriteSolid>(Match::Exact),
        Table::row<Entities::TextEntity, &Records::WriteTextEntity>(Match::KindOf),
        Table::row<Entities::Tolerance, &Records::WriteTolerance>(Match::Exact),
        Table::row<Entities::Vertex, &Records::WriteVertex>(Match::KindOf),
        Table::row<Entities::XLine, &Records::WriteXLine>(Match::Exact),
        Table::row<Entities::Leader, &Records::WriteLeader>(Match::Exact),
        Table::row<Entities::MultiLeader, &Records::WriteMultiLeader>(Match::Exact),
        Table::row<Entities::Hatch, &Records::WriteHatch>(Match::Exact),
        Table::row<Entities::Dimension, &Records::WriteDimension>(Match::KindOf),
        Table::row<Entities::CadWipeoutBase, &Records::WriteCadImage>(Match::KindOf),
        Table::row<Entities::PdfUnderlay, &Records::WritePdfUnderlay>(Match::Exact),
        Table::row<Entities::Spline, &Records::WriteSpline>(Match::Exact),
        Table::row<Entities::Mesh, &Records::WriteMesh>(Match::Exact),
        Table::row<Entities::MLine, &Records::WriteMLine>(Match::Exact),
        Table::row<Entities::Solid3D, &Records::WriteSolid3D>(Match::Exact),
        Table::row<Entities::Region, &Records::WriteRegion>(Match::Exact),
        Table::row<Entities::CadBody, &Records::WriteBody>(Match::Exact),
        Table::row<Entities::Ole2Frame, &Records::WriteOle2Frame>(Match::Exact),
        Table::row<Entities::Viewport, &Records::WriteViewport>(Match::Exact),
        Table::row<Entities::ProxyEntity, &Records::WriteProxyEntity>(Match::Exact),
    };
    return rows;
}

}  // namespace

// Only the type counts, not the contents, so two entities of the same type get the same writer.
// Anything that depends on an entity's values has to be decided inside the record function.
EntityRecordWriter FindEntityRecordWriter(const Entities::Entity& entity) {
    return Table::Find(table(), entity.TypeInfo());
}

}  // namespace Draftel::IO::DXF
