/*
 * Replaces proxy entities in a drawing by the plain entities their graphics draw. Bake goes
 * through the block records, lets IsBakedFromItsGraphics choose the entities, and has BakeGraphics
 * play back the primitives of each one in order. That playback carries two pieces of state, a
 * stack of model transforms and a fill flag, so the order of the primitives decides where and how
 * a shape is drawn. The Add methods append the resulting entities to a list, which Bake puts on
 * the proxy's layer and adds to the record before it removes the proxies that produced something.
 */
#include "plintor/Baking/DrawingProxyBaker.h"

#include <stack>

#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/ProxyEntity.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/ProxyGraphics/Baking/WeldSymbol.h"
#include "draftel/dxf/ProxyGraphics/ProxyPrimitives.h"
#include "draftel/util/CaseInsensitive.h"
#include "BakedEntities.h"

namespace Draftel::ProxyBaking {

using namespace Draftel::Entities::ProxyGraphics;

namespace {

// Compared without regard to case with the DXF name of an unknown entity's class. The frame class
// switches on the grid and the symbol handling of texts, the weld class the baseline and its own
// way of drawing three-point arcs.
constexpr const char* frameClassName = "ACMFCFRAME";
constexpr const char* weldClassName = "ACMWELDSYM";

// The layer "0" of the document, spelled exactly so.
std::shared_ptr<Tables::Layer> findLayerZero(const CadDocument& document) {
    if (!document.Layers()) return nullptr;
    std::shared_ptr<Tables::Layer> layer;
    if (document.Layers()->TryGetValue(Tables::Layer::DefaultName, layer) && layer->Name() == Tables::Layer::DefaultName)
        return layer;
    return nullptr;
}

// The current model transform of one proxy and the transforms saved by its pushes.
class TransformState {
public:
    const Vexmath::Matrix4& Current() const { return current_; }
    void Push(const Vexmath::Matrix4& matrix) {
        // The outer transform is saved before it is combined, so that Pop restores it exactly
        // instead of having to invert a matrix. The new matrix stands on the right and so acts on
        // a point first: inside a move by 10 in X, a pushed scale of 2 takes X = 1 to 2 and then
        // to 12.
        saved_.push(current_);
        current_ = current_ * matrix;
    }
    // More pops than pushes are ignored.
    void Pop() {
        if (saved_.empty()) return;
        current_ = saved_.top();
        saved_.pop();
    }

private:
    Vexmath::Matrix4 current_ = Vexmath::Matrix4::Identity;
    std::stack<Vexmath::Matrix4> saved_;
};

// Checks the real type of the object instead of relying on its GraphicsType; a mismatch gives
// null, which the callers test before they use the fields.
template <typename T>
const T* as(const IProxyGeometry& geometry) {
    return dynamic_cast<const T*>(&geometry);
}

// Brings the four text primitives down to the fields they share, so that one AddText call serves
// them all. Null for a primitive that is not a text.
const ProxyTextFields* textFieldsOf(const IProxyGeometry& geometry) {
    switch (geometry.GraphicsType()) {
        case GraphicsType::Text: return as<ProxyText>(geometry);
        case GraphicsType::Text2: return as<ProxyText2>(geometry);
        case GraphicsType::UnicodeText: return as<ProxyUnicodeText>(geometry);
        case GraphicsType::UnicodeText2: return as<ProxyUnicodeText2>(geometry);
        default: return nullptr;
    }
}

std::vector<Vexmath::XYZ> locationsOf(const Entities::LwPolyline& polyline) {
    std::vector<Vexmath::XYZ> points;
    points.reserve(polyline.Vertices.size());
    // Only X and Y of each vertex are taken; Z is 0 before the transform is applied.
    for (const auto& vertex : polyline.Vertices) points.emplace_back(vertex.Location.X, vertex.Location.Y, 0);
    return points;
}

}  // namespace

// Returns the number of entities added, not of proxies replaced: one proxy that draws three lines
// and a text counts 4. Without block records nothing is changed and the result is 0.
int DrawingProxyBaker::Bake(CadDocument& document) {
    const std::shared_ptr<Tables::Layer> layerZero = findLayerZero(document);
    int total = 0;
    if (!document.BlockRecords()) return total;
    for (const auto& record : document.BlockRecords()->Entries()) {
        // The proxies are gathered first and the record is changed only afterwards, so its entity
        // collection is not modified while it is being walked.
        EntityList proxies;
        for (const auto& entity : record->Entities().Items()) {
            if (IsBakedFromItsGraphics(*entity)) proxies.push_back(entity);
        }
        if (proxies.empty()) continue;

        EntityList baked;
        EntityList replaced;
        for (const auto& proxy : proxies) {
            EntityList drawn = BakeGraphics(*proxy);
            // A proxy that draws nothing is neither counted nor removed; it stays in the record as
            // it was.
            if (drawn.empty()) continue;
            std::shared_ptr<Tables::Layer> layer = proxy->Layer();
            // A proxy without a named layer falls back to layer \"0\". If the document has no such
            // layer either, the drawn entities keep the layer a new entity has.
            if (!layer || layer->Name().empty()) layer = layerZero;
            if (layer) {
                for (const auto& entity : drawn) entity->SetLayer(layer);
            }
            total += static_cast<int>(drawn.size());
            baked.insert(baked.end(), drawn.begin(), drawn.end());
            replaced.push_back(proxy);
        }
        // The new entities go in before the proxies leave: an entity added after a removal would take
        // the vacated position, and the baked entities belong after every entity already there.
        record->Entities().AddRange(baked);
        for (const auto& proxy : replaced) record->Entities().Remove(proxy);
    }
    return total;
}

// The order of the tests matters. An unknown entity is accepted even without graphics, in which
// case BakeGraphics returns an empty list and Bake leaves the entity in place; the other kinds
// need graphics to be considered at all.
bool DrawingProxyBaker::IsBakedFromItsGraphics(Entities::Entity& entity) {
    if (ObjectAs<Entities::UnknownEntity>(&entity)) return true;
    // Asked of every entity of the drawing: most have no proxy graphics, and that settles the rest.
    if (!entity.HasProxyGeometries()) return false;
    // A proxy stands for a class this converter does not know: its graphics are what can be shown.
    if (ObjectAs<Entities::ProxyEntity>(&entity)) return true;
    // What the writer has no record for would vanish from the output; its proxy graphics keep it visible.
    return IO::DXF::FindEntityRecordWriter(entity) == nullptr;
}

DrawingProxyBaker::EntityList DrawingProxyBaker::BakeUnknown(Entities::UnknownEntity& entity) { return BakeGraphics(entity); }

// Transform and fill start afresh in each call, so a push left open or a fill left on in one
// entity cannot affect the next. The result is in drawing order and is empty when the entity has
// no graphics.
DrawingProxyBaker::EntityList DrawingProxyBaker::BakeGraphics(Entities::Entity& entity) {
    EntityList output;
    if (!entity.HasProxyGeometries()) return output;
    const Entities::Entity::ProxyGeometryList& primitives = entity.ProxyGeometries();

    const auto* unknown = dynamic_cast<const Entities::UnknownEntity*>(&entity);
    // Only an unknown entity with a class gets a name here; for the others both flags below stay
    // false and the general drawing rules apply.
    const std::string className = unknown && unknown->DxfClass() ? unknown->DxfClass()->DxfName : std::string();
    const bool isFrame = Vexutil::Text::EqualsIgnoreCase(className, frameClassName);
    const bool isWeld = Vexutil::Text::EqualsIgnoreCase(className, weldClassName);
    // Found from the whole list before anything is drawn, so every weld arc sees the same baseline
    // wherever it stands among the primitives. It may be empty for a weld symbol too.
    const std::optional<double> baseline = isWeld ? FindBaseline(primitives) : std::nullopt;
    FrameGrid grid;
    // Collected ahead of the loop for the same reason: a symbol text may come before the frame
    // lines it is fitted to. For other classes the grid stays empty.
    if (isFrame) CollectFrameLines(primitives, grid);

    TransformState transform;
    bool fill = false;
    for (const auto& primitive : primitives) {
        if (!primitive) continue;
        const IProxyGeometry& g = *primitive;
        const Vexmath::Matrix4& current = transform.Current();
        switch (g.GraphicsType()) {
            case GraphicsType::PushModelTransform:
                if (const auto* push = as<ProxyPushModelTransform>(g)) transform.Push(push->TransformationMatrix);
                break;
            case GraphicsType::PushModelTransform2:
                if (const auto* push = as<ProxyPushModelTransform2>(g)) transform.Push(push->TransformationMatrix);
                break;
            case GraphicsType::PopModelTransform: transform.Pop(); break;
            case GraphicsType::SubentFillon:
                // Holds for the polygons that follow, until another primitive of this type changes
                // it; the other shapes ignore it.
                if (const auto* fillon = as<ProxySubentFillon>(g)) fill = fillon->IsOn;
                break;
            case GraphicsType::Polyline:
            case GraphicsType::PolylineWithNormal:
                // Both polyline types are read through ProxyPolyline, so a normal plays no part.
                // The path stays open, unlike that of a polygon.
                if (const auto* polyline = as<ProxyPolyline>(g)) AddPolyline(output, polyline->Points, current, false);
                break;
            case GraphicsType::Polygon:
                if (const auto* polygon = as<ProxyPolygon>(g)) {
                    if (fill) {
                        AddFilledPolygon(output, polygon->Points, current);
                    } else {
                        AddPolyline(output, polygon->Points, current, true);
                    }
                }
                break;
            case GraphicsType::Circle:
                if (const auto* circle = as<ProxyCircle>(g)) AddCircle(output, circle->Center, circle->Radius, current);
                break;
            case GraphicsType::CircularArc:
                if (const auto* arc = as<ProxyCircularArc>(g))
                    AddArc(output, arc->Center, arc->Radius, arc->StartVectorDirection, arc->SweepAngle, current);
                break;
            case GraphicsType::CircularArc3Pt:
                if (const auto* arc = as<ProxyCircularArc3Pt>(g)) {
                    if (isWeld) {
                        ProxyStrokeList strokes;
                        // Weld arcs go through the shared stroke code, which takes the baseline
                        // into account, instead of the general AddArc3Pt.
                        AddWeldArc(strokes, arc->Point1, arc->Point2, arc->Point3, current, baseline);
                        AppendStrokeEntities(output, strokes);
                    } else {
                        AddArc3Pt(output, arc->Point1, arc->Point2, arc->Point3, current);
                    }
                }
                break;
            case GraphicsType::CirclePt3:
                if (const auto* circle = as<ProxyCirclePt3>(g))
                    AddCircle3Pt(output, circle->Point1, circle->Point2, circle->Point3, current);
                break;
            case GraphicsType::Text:
            case GraphicsType::Text2:
            case GraphicsType::UnicodeText:
            case GraphicsType::UnicodeText2:
                if (const auto* text = textFieldsOf(g))
                    AddText(output, text->Text, text->StartPoint, text->Height, text->TextDirection, current, isFrame, grid);
                break;
            case GraphicsType::LwPolyine:
                // The primitive wraps a whole entity that may be absent, and then nothing is
                // drawn. Whether the path is closed comes from that entity.
                if (const auto* lwPolyline = as<ProxyLwPolyine>(g); lwPolyline && lwPolyline->Entity)
                    AddPolyline(output, locationsOf(*lwPolyline->Entity), current, lwPolyline->Entity->IsClosed());
                break;
            // Primitives of other types draw nothing and leave the transform and the fill flag as
            // they are.
            default: break;
        }
    }
    return output;
}

}  // namespace Draftel::ProxyBaking
