/*
 * Turns strokes and texts into drawing entities and appends them to the caller's list. Each stroke
 * is a variant that is visited twice: once to test its numbers, then to pick the entityOf overload
 * that builds its entity. Whatever holds a NaN or an infinity is dropped without a notice; the
 * rest keep their order. Only geometry and text values are set here, so a layer has to be assigned
 * by the caller.
 */
#include "BakedEntities.h"

#include <cmath>
#include <type_traits>

#include "draftel/Entities/Arc.h"
#include "draftel/Entities/Circle.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/LwPolyline.h"
#include "draftel/Entities/Solid.h"
#include "draftel/Entities/TextEntity.h"

namespace Draftel::ProxyBaking {

namespace {

bool finite(const Vexmath::XYZ& point) {
    return std::isfinite(point.X) && std::isfinite(point.Y) && std::isfinite(point.Z);
}

// Tests finiteness alone, so a zero radius passes. The last branch takes every remaining type as a
// triangle; a new stroke type without First, Second and Third fails to compile until it gets its
// own branch.
bool finite(const ProxyStroke& stroke) {
    return std::visit(
        [](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, StrokeLine>) {
                return finite(s.Start) && finite(s.End);
            } else if constexpr (std::is_same_v<S, StrokePolyline>) {
                // One bad vertex rejects the whole polyline, while an empty list counts as finite.
                for (const auto& point : s.Points)
                    if (!finite(point)) return false;
                return true;
            } else if constexpr (std::is_same_v<S, StrokeCircle>) {
                return finite(s.Center) && std::isfinite(s.Radius);
            } else if constexpr (std::is_same_v<S, StrokeArc>) {
                return finite(s.Center) && std::isfinite(s.Radius) && std::isfinite(s.StartAngle) &&
                       std::isfinite(s.EndAngle);
            } else {
                return finite(s.First) && finite(s.Second) && finite(s.Third);
            }
        },
        stroke);
}

std::shared_ptr<Entities::Entity> entityOf(const StrokeLine& line) {
    return std::make_shared<Entities::Line>(line.Start, line.End);
}

std::shared_ptr<Entities::Entity> entityOf(const StrokePolyline& stroke) {
    auto polyline = std::make_shared<Entities::LwPolyline>();
    polyline->Flags = stroke.Closed ? Entities::LwPolylineFlags::Closed : Entities::LwPolylineFlags::Default;
    polyline->Vertices.reserve(stroke.Points.size());
    // Z is dropped because these vertices are two-dimensional, yet a NaN in Z has already rejected
    // the stroke.
    for (const auto& point : stroke.Points) polyline->Vertices.emplace_back(Vexmath::XY(point.X, point.Y));
    return polyline;
}

std::shared_ptr<Entities::Entity> entityOf(const StrokeCircle& stroke) {
    auto circle = std::make_shared<Entities::Circle>();
    circle->Center = stroke.Center;
    circle->SetRadius(stroke.Radius);
    return circle;
}

std::shared_ptr<Entities::Entity> entityOf(const StrokeArc& stroke) {
    auto arc = std::make_shared<Entities::Arc>();
    arc->Center = stroke.Center;
    arc->SetRadius(stroke.Radius);
    // Angles are copied unconverted, so the stroke must already hold them in the unit and
    // direction that Arc uses.
    arc->StartAngle = stroke.StartAngle;
    arc->EndAngle = stroke.EndAngle;
    return arc;
}

std::shared_ptr<Entities::Entity> entityOf(const StrokeTriangle& stroke) {
    auto solid = std::make_shared<Entities::Solid>();
    solid->FirstCorner = stroke.First;
    solid->SecondCorner = stroke.Second;
    solid->ThirdCorner = stroke.Third;
    // A solid has four corners; repeating the third makes it a triangle: (0,0), (4,0), (0,3) gets
    // (0,3) again.
    solid->FourthCorner = stroke.Third;
    return solid;
}

}  // namespace

void AppendStrokeEntities(DrawingProxyBaker::EntityList& output, const ProxyStrokeList& strokes) {
    for (const ProxyStroke& stroke : strokes) {
        if (!finite(stroke)) continue;
        output.push_back(std::visit([](const auto& s) { return entityOf(s); }, stroke));
    }
}

void AppendTextEntity(DrawingProxyBaker::EntityList& output, const Vexmath::XYZ& insertPoint, const std::string& value,
                      double height, double rotation) {
    // The value is not examined, so an empty text is still appended.
    if (!finite(insertPoint) || !std::isfinite(height) || !std::isfinite(rotation)) return;
    auto text = std::make_shared<Entities::TextEntity>();
    text->InsertPoint = insertPoint;
    text->Value = value;
    text->Height = height;
    text->Rotation = rotation;
    output.push_back(text);
}

}  // namespace Draftel::ProxyBaking
