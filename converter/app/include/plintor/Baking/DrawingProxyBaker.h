#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/CadDocument.h"
#include "draftel/Entities/Entity.h"
#include "draftel/Entities/UnknownEntity.h"
#include "draftel/dxf/ProxyGraphics/Baking/BakeGeometry.h"
#include "draftel/dxf/ProxyGraphics/Baking/FeatureControlFrame.h"
#include "draftel/math/Matrix4.h"
#include "draftel/math/XYZ.h"

// Entities of classes the reader cannot interpret (mechanical feature control frames, weld symbols and
// the like) reach the writer only through their proxy graphics. The baker replaces each of them by
// plain entities drawn from those graphics: lines, arcs, circles, light-weight polylines, filled
// triangles and single-line texts, all on the XY plane. It never decodes proxy graphics itself.
namespace Draftel::ProxyBaking {

class DrawingProxyBaker {
public:
    using EntityList = std::vector<std::shared_ptr<Entities::Entity>>;

    DrawingProxyBaker() = delete;

    // Replaces, in every block record (in table order), each entity that IsBakedFromItsGraphics and
    // yields geometry by its baked entities, appended after the record's other entities and given the
    // proxy's layer (layer "0" when it has none). Proxies that draw nothing stay. Returns the number of
    // entities added.
    static int Bake(CadDocument& document);

    // An unknown entity, or an entity with proxy graphics that the DXF writer has no record for.
    static bool IsBakedFromItsGraphics(Entities::Entity& entity);

    // The plain entities drawn from one proxy's primitives; the document is not touched.
    static EntityList BakeUnknown(Entities::UnknownEntity& entity);
    static EntityList BakeGraphics(Entities::Entity& entity);

    // Geometric operations; each appends what it draws to `output` and drops degenerate geometry.
    static void AddPolyline(EntityList& output, const std::vector<Vexmath::XYZ>& points,
                            const Vexmath::Matrix4& transform, bool closed);
    // A fan of triangles around the first point.
    static void AddFilledPolygon(EntityList& output, const std::vector<Vexmath::XYZ>& points,
                                 const Vexmath::Matrix4& transform);
    static void AddCircle(EntityList& output, const Vexmath::XYZ& center, double radius,
                          const Vexmath::Matrix4& transform);
    static void AddCircle3Pt(EntityList& output, const Vexmath::XYZ& p1, const Vexmath::XYZ& p2,
                             const Vexmath::XYZ& p3, const Vexmath::Matrix4& transform);
    // `sweep` in radians, negative for clockwise. A mirroring transform (negative XY determinant)
    // turns the sweep round, since it also mirrors the start direction.
    static void AddArc(EntityList& output, const Vexmath::XYZ& center, double radius, const Vexmath::XYZ& startVector,
                       double sweep, const Vexmath::Matrix4& transform);
    static void AddArcDegrees(EntityList& output, const Vexmath::XYZ& center, double radius, double startDegrees,
                              double sweepDegrees);
    // The arc from p1 through p2 to p3; collinear or coinciding points give two straight segments.
    static void AddArc3Pt(EntityList& output, const Vexmath::XYZ& p1, const Vexmath::XYZ& p2, const Vexmath::XYZ& p3,
                          const Vexmath::Matrix4& transform);
    // A single-line text, or inside a feature control frame the drawn symbol of a GD&T letter.
    static void AddText(EntityList& output, const std::string& text, const Vexmath::XYZ& start, double height,
                        const Vexmath::XYZ& direction, const Vexmath::Matrix4& transform, bool isFrame,
                        const FrameGrid& grid);

    static double ScaleOf(const Vexmath::Matrix4& transform) { return ProxyBaking::ScaleOf(transform); }
    static double NormalizeAngle(double degrees) { return ProxyBaking::NormalizeAngle(degrees); }
    static std::optional<Circle3Pt> TryCircle3Pt(const Vexmath::XYZ& a, const Vexmath::XYZ& b, const Vexmath::XYZ& c) {
        return ProxyBaking::TryCircle3Pt(a, b, c);
    }

    // "%%c"/"%%C" and the diameter sign become the empty-set sign, "%%d" the degree sign, "%%p" the
    // plus-minus sign; then each "\U+XXXX" becomes its character, U+FFFD when it names none (a
    // surrogate, or U+0000, which a text line cannot hold).
    static std::string DecodeControlCodes(const std::string& text);
};

}  // namespace Draftel::ProxyBaking
