#pragma once

#include <string>

#include "draftel/Entities/Entity.h"

namespace Draftel::Entities {
class Arc;
class Circle;
class Dimension;
class Ellipse;
class Face3D;
class Hatch;
class Insert;
class Line;
class LwPolyline;
class MText;
class Point;
class PolylineBase;
class Ray;
class Seqend;
class Shape;
class Solid;
class TextEntity;
class Tolerance;
class Vertex;
class XLine;
class Leader;
class MultiLeader;
class CadWipeoutBase;
class PdfUnderlay;
class Spline;
class Mesh;
class MLine;
class ModelerGeometry;
class Solid3D;
class Region;
class CadBody;
class Ole2Frame;
class Viewport;
class ProxyEntity;
}  // namespace Draftel::Entities

namespace Draftel::IO::DXF {

class DxfSectionWriterBase;

// Writes the type-specific groups of one entity record: after the name line and the common object
// and entity groups, before the extended data.
using EntityRecordWriter = void (*)(DxfSectionWriterBase& section, Entities::Entity& entity);

// The record writer of the first row of the dispatch table (DxfEntityRecordTable.cpp) that the
// entity's run-time type matches; null when no row does.
EntityRecordWriter FindEntityRecordWriter(const Entities::Entity& entity);

// The record writers, one per entity type, each in its own file under src/Records/ and listed in the
// dispatch table. Declare new ones here.
namespace Records {
// CIRCLE (and the circle part of ARC), ARC, ELLIPSE, 3DFACE and SOLID.
void WriteCircle(DxfSectionWriterBase& section, Entities::Circle& circle);
void WriteArc(DxfSectionWriterBase& section, Entities::Arc& arc);
void WriteEllipse(DxfSectionWriterBase& section, Entities::Ellipse& ellipse);
void WriteFace3D(DxfSectionWriterBase& section, Entities::Face3D& face);
void WriteSolid(DxfSectionWriterBase& section, Entities::Solid& solid);
// LINE, POINT, RAY, XLINE, SHAPE, LWPOLYLINE and VERTEX.
void WriteLine(DxfSectionWriterBase& section, Entities::Line& line);
void WritePoint(DxfSectionWriterBase& section, Entities::Point& point);
void WriteRay(DxfSectionWriterBase& section, Entities::Ray& ray);
void WriteXLine(DxfSectionWriterBase& section, Entities::XLine& xline);
void WriteShape(DxfSectionWriterBase& section, Entities::Shape& shape);
void WriteLwPolyline(DxfSectionWriterBase& section, Entities::LwPolyline& polyline);
void WriteVertex(DxfSectionWriterBase& section, Entities::Vertex& vertex);
// INSERT with its attributes, POLYLINE with its vertices (and faces), each closed by SEQEND.
void WriteInsert(DxfSectionWriterBase& section, Entities::Insert& insert);
void WritePolyline(DxfSectionWriterBase& section, Entities::PolylineBase& polyline);
// The small closing record of a sequence, written by the insert and polyline records.
void WriteSeqend(DxfSectionWriterBase& section, const Entities::Seqend& seqend);
// False, with a Warning, for a polyline without vertices: its head would stay open without a SEQEND,
// so the entity filter leaves it out. True for every other entity.
bool IsWritablePolyline(const DxfSectionWriterBase& section, const Entities::Entity& entity);
// TEXT, ATTRIB and ATTDEF; MTEXT with or without its subclass marker (an attribute's embedded text
// goes without); TOLERANCE.
void WriteTextEntity(DxfSectionWriterBase& section, Entities::TextEntity& text);
void WriteMText(DxfSectionWriterBase& section, Entities::MText& mtext, bool writeSubclassMarker);
void WriteMText(DxfSectionWriterBase& section, Entities::MText& mtext);
void WriteTolerance(DxfSectionWriterBase& section, Entities::Tolerance& tolerance);
// LEADER, and MULTILEADER with its annotation context inline.
void WriteLeader(DxfSectionWriterBase& section, Entities::Leader& leader);
void WriteMultiLeader(DxfSectionWriterBase& section, Entities::MultiLeader& leader);
// HATCH with its boundary paths, pattern lines, seed points and gradient.
void WriteHatch(DxfSectionWriterBase& section, Entities::Hatch& hatch);
// DIMENSION of every kind and ARC_DIMENSION: the common dimension groups, then the kind's own.
void WriteDimension(DxfSectionWriterBase& section, Entities::Dimension& dimension);
// Versions before AC1015 have no ARC_DIMENSION record: an arc dimension is written there as an INSERT
// of its block. The name of the record an entity is written as; false, with a Warning, for an arc
// dimension without a block in those versions; true for every other entity.
std::string EntityRecordName(const DxfSectionWriterBase& section, const Entities::Entity& entity);
bool IsWritableDimension(const DxfSectionWriterBase& section, const Entities::Entity& entity);
// Writes the insert groups and answers true when the dimension goes as an insert.
bool WriteArcDimensionAsInsert(DxfSectionWriterBase& section, Entities::Dimension& dimension);
// IMAGE and WIPEOUT (queueing the definition and its reactor for OBJECTS) and PDFUNDERLAY.
void WriteCadImage(DxfSectionWriterBase& section, Entities::CadWipeoutBase& image);
void WritePdfUnderlay(DxfSectionWriterBase& section, Entities::PdfUnderlay& underlay);
// SPLINE, MESH and MLINE.
void WriteSpline(DxfSectionWriterBase& section, Entities::Spline& spline);
void WriteMesh(DxfSectionWriterBase& section, Entities::Mesh& mesh);
void WriteMLine(DxfSectionWriterBase& section, Entities::MLine& mline);
// REGION and BODY (and the first part of 3DSOLID), 3DSOLID and OLE2FRAME.
void WriteModelerGeometry(DxfSectionWriterBase& section, Entities::ModelerGeometry& geometry);
void WriteRegion(DxfSectionWriterBase& section, Entities::Region& region);
void WriteBody(DxfSectionWriterBase& section, Entities::CadBody& body);
void WriteSolid3D(DxfSectionWriterBase& section, Entities::Solid3D& solid);
void WriteOle2Frame(DxfSectionWriterBase& section, Entities::Ole2Frame& frame);
// VIEWPORT.
void WriteViewport(DxfSectionWriterBase& section, Entities::Viewport& viewport);
// ACAD_PROXY_ENTITY; one with proxy graphics is baked into plain geometry instead, by the converter.
void WriteProxyEntity(DxfSectionWriterBase& section, Entities::ProxyEntity& proxy);
}  // namespace Records

}  // namespace Draftel::IO::DXF
