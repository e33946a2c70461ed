#pragma once

#include <memory>
#include <string>

#include "BakingFixtures.h"
#include "draftel/ACadVersion.h"
#include "draftel/CadDocument.h"
#include "draftel/Entities/Line.h"
#include "draftel/dxf/ProxyGraphics/ProxyGeometryReader.h"
#include "draftel/dxf/ProxyGraphics/ProxyGeometryWriter.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Layer.h"

// A drawing as the reader leaves it after a mechanical add-on: unknown entities of mechanical class
// records whose proxy graphics went through the byte format (written, then read back).
namespace BakingFixtures {

// The primitives as the proxy graphics bytes carry them.
inline Draftel::Entities::Entity::ProxyGeometryList ThroughBytes(const Draftel::Entities::Entity::ProxyGeometryList& primitives) {
    using namespace Draftel::IO::ProxyGraphics;
    const std::vector<std::uint8_t> bytes = ProxyGeometryWriter::WriteGeometries(Draftel::ACadVersion::AC1018, nullptr, primitives);
    const ProxyGeometryReader reader(Draftel::ACadVersion::AC1018, nullptr);
    return reader.ReadGeometries(bytes);
}

inline std::unique_ptr<ProxyLwPolyine> LightweightPolyline(std::vector<std::pair<double, double>> points, bool closed) {
    auto record = std::make_unique<ProxyLwPolyine>();
    record->Entity = std::make_shared<Draftel::Entities::LwPolyline>();
    if (closed) record->Entity->Flags = Draftel::Entities::LwPolylineFlags::Closed;
    for (const auto& [x, y] : points) record->Entity->Vertices.emplace_back(Vexmath::XY(x, y));
    return record;
}

// Every primitive kind the baker draws, plus some it skips; moved by (100, 0) and scaled by 2.
// Baked in model space: circle (100,0) r2 | circle through three points (110,0) r2 | arc (120,0) r2
// 0..90 | three-point arc (130,0) r2 0..180 | open polyline | open polyline with normal | 2 solids |
// closed polyline | closed lightweight polyline | 4 texts | circle (0,-5) r1 after the pop.
inline Draftel::Entities::Entity::ProxyGeometryList EveryDrawnKind() {
    auto extents = std::make_unique<ProxyExtents>();
    extents->Min = {-1000, -1000, 0};
    extents->Max = {1000, 1000, 0};
    auto color = std::make_unique<ProxySubentColor>();
    color->ColorIndex = 1;
    auto xline = std::make_unique<ProxyXLine>();
    xline->Point2 = {1, 1, 0};
    return List(std::move(extents), Push(ScaleAndMove(2, 100, 0)), std::move(color), CirclePrimitive({0, 0, 0}, 1),
                ThreePoints<ProxyCirclePt3>({6, 0, 0}, {5, 1, 0}, {4, 0, 0}), ArcPrimitive({10, 0, 0}, 1, {1, 0, 0}, pi / 2),
                ThreePoints<ProxyCircularArc3Pt>({16, 0, 0}, {15, 1, 0}, {14, 0, 0}),
                Points<ProxyPolyline>({{0, 5, 0}, {5, 5, 0}}), Points<ProxyPolylineWithNormal>({{0, 6, 0}, {5, 6, 0}, {5, 7, 0}}),
                Fill(true), Points<ProxyPolygon>({{0, 10, 0}, {2, 10, 0}, {2, 12, 0}, {0, 12, 0}}), Fill(false),
                Points<ProxyPolygon>({{4, 10, 0}, {6, 10, 0}, {5, 12, 0}}),
                LightweightPolyline({{8, 10}, {10, 10}, {10, 12}}, true), std::move(xline),
                Text("ProxyText", {0, 15, 0}, 1), Text<ProxyText2>("%%c20", {0, 17, 0}, 1),
                Text<ProxyUnicodeText>("\u4E2D\u6587", {0, 19, 0}, 1), Text<ProxyUnicodeText2>("45%%d", {0, 21, 0}, 1),
                std::make_unique<ProxyPopModelTransform>(), CirclePrimitive({0, -5, 0}, 1));
}

// A frame 30 by 10 with a divider at x = 10, the position letter in its first cell and a modifier.
inline Draftel::Entities::Entity::ProxyGeometryList PositionFrame() {
    return List(Points<ProxyPolygon>({{0, 0, 0}, {30, 0, 0}, {30, 10, 0}, {0, 10, 0}}),
                Points<ProxyPolyline>({{10, 0, 0}, {10, 10, 0}}), Text("j", {2, 3, 0}, 2.5),
                Text<ProxyUnicodeText>("m", {12, 3, 0}, 2.5));
}

// A weld symbol on the line y = 5 with one arc above and one below.
inline Draftel::Entities::Entity::ProxyGeometryList WeldOnBaseline() {
    return List(Points<ProxyPolyline>({{0, 5, 0}, {20, 5, 0}}),
                ThreePoints<ProxyCircularArc3Pt>({1, 7, 0}, {2, 8, 0}, {3, 7, 0}),
                ThreePoints<ProxyCircularArc3Pt>({1, 3, 0}, {2, 2, 0}, {3, 3, 0}));
}

// A document with, in model space, a plain line and then three mechanical proxies on their layers.
struct MechanicalDrawing {
    Draftel::CadDocument Document;

    MechanicalDrawing() {
        auto& entities = Document.ModelSpace()->Entities();
        entities.Add(std::make_shared<Draftel::Entities::Line>(XYZ{-10, -10, 0}, XYZ{-9, -10, 0}));
        entities.Add(proxy("ACMPARTREF", ThroughBytes(EveryDrawnKind()), "Mech"));
        entities.Add(proxy("ACMFCFRAME", ThroughBytes(PositionFrame()), "Frames"));
        entities.Add(proxy("ACMWELDSYM", ThroughBytes(WeldOnBaseline()), "Welds"));
    }

private:
    std::shared_ptr<Draftel::Entities::UnknownEntity> proxy(const std::string& className,
                                                            Draftel::Entities::Entity::ProxyGeometryList primitives,
                                                            const char* layer) {
        auto record = ClassRecord(className);
        Document.Classes().TryAdd(record);
        auto entity = std::make_shared<Draftel::Entities::UnknownEntity>(Document.Classes().Find(className));
        for (auto& primitive : primitives) entity->ProxyGeometries().push_back(std::move(primitive));
        entity->SetLayer(std::make_shared<Draftel::Tables::Layer>(layer));
        return entity;
    }
};

}  // namespace BakingFixtures
