/*
 * Holds what entities have in common: layer, line type, colour and similar properties, and how
 * these survive copying and moving between documents. Layer and line type are references that
 * follow the entity: AssignDocument ties them to the document's tables, UnassignDocument lets go
 * of them and leaves the entity with clones of its own. A copy starts out with the source's
 * references and gets its own clones in afterClone. Book colour, material and proxy primitives sit
 * in a separate block, made on first need.
 */
#include "draftel/Entities/Entity.h"

#include <cmath>

#include "draftel/CadDocument.h"
#include "draftel/Entities/Seqend.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/DocumentContainers.h"

namespace Draftel::Entities {

namespace {
constexpr NamedReference<Tables::Layer>::Kind defaultLayer{&DocumentContainers::layersOf, Tables::Layer::DefaultName,
                                                          &Tables::Layer::Default};
constexpr NamedReference<Tables::LineType>::Kind byLayerLineType{&DocumentContainers::lineTypesOf,
                                                                 Tables::LineType::ByLayerName, &Tables::LineType::ByLayer};
}  // namespace



Entity::Entity() : layer_(defaultLayer), lineType_(byLayerLineType) {}

// Proxy primitives are not copied here: afterClone gives the copy clones of them.
Entity::Entity(const Entity& other)
    : CadObject(other), Color(other.Color), LineWeight(other.LineWeight), LineTypeScale(other.LineTypeScale),
      Transparency(other.Transparency), IsInvisible(other.IsInvisible), layer_(other.layer_),
      lineType_(other.lineType_) {}

Entity::Rare& Entity::rare() {
    // The getters test rare_ themselves instead of calling this, so that reading a property
    // allocates nothing.
    if (!rare_) rare_ = std::make_unique<Rare>();
    return *rare_;
}

const std::shared_ptr<Objects::BookColor>& Entity::BookColor() const {
    // The getter returns a reference, so the null it gives for an entity without rare data must
    // outlive the call.
    static const std::shared_ptr<Objects::BookColor> none;
    return rare_ ? rare_->BookColor : none;
}

// Setting null where nothing was set makes no room for it.
void Entity::SetBookColor(std::shared_ptr<Objects::BookColor> value) {
    if (value || rare_) rare().BookColor = std::move(value);
}

const std::shared_ptr<Objects::Material>& Entity::Material() const {
    static const std::shared_ptr<Objects::Material> none;
    return rare_ ? rare_->Material : none;
}

void Entity::SetMaterial(std::shared_ptr<Objects::Material> value) {
    if (value || rare_) rare().Material = std::move(value);
}

void Entity::SetLayer(std::shared_ptr<Tables::Layer> value) {
    // Null is refused because MatchProperties and afterClone dereference the layer without a test;
    // the line type follows the same rule.
    if (!value) throw ArgumentNullException("value");
    layer_.Set(*this, std::move(value));
}

void Entity::SetLineType(std::shared_ptr<Tables::LineType> value) {
    if (!value) throw ArgumentNullException("value");
    lineType_.Set(*this, std::move(value));
}

Entity::ProxyGeometryList& Entity::ProxyGeometries() { return rare().ProxyGeometries; }

void Entity::MatchProperties(const Entity* source) {
    if (!source) throw ArgumentNullException("entity");
    // Layer and line type are shared only if the source has a handle and both entities have the
    // same document. A source with handle 0, or one from another document, gives clones, so that
    // no table entry of one document ends up in use by another.
    if (source->Handle() != 0 && source->Document() == Document()) {
        SetLayer(source->Layer());
        SetLineType(source->LineType());
    } else {
        SetLayer(CloneTyped(*source->Layer()));
        SetLineType(CloneTyped(*source->LineType()));
    }
    Color = source->Color;
    LineWeight = source->LineWeight;
    LineTypeScale = source->LineTypeScale;
    IsInvisible = source->IsInvisible;
    Transparency = source->Transparency;
}

void Entity::afterClone(const CadObject& source) {
    CadObject::afterClone(source);
    const auto& entity = static_cast<const Entity&>(source);
    SetLayer(CloneTyped(*entity.Layer()));
    SetLineType(CloneTyped(*entity.LineType()));
    // Asked first because ProxyGeometries() would allocate the rare block of the copy even for an
    // empty list.
    if (entity.HasProxyGeometries()) {
        ProxyGeometryList& copies = ProxyGeometries();
        for (const auto& primitive : entity.rare_->ProxyGeometries) copies.push_back(primitive->Clone());
    }
}

void Entity::AssignDocument(CadDocument& document) {
    CadObject::AssignDocument(document);
    layer_.Assign(*this, document);
    lineType_.Assign(*this, document);
}

void Entity::UnassignDocument() {
    // Release comes before the base call, while the entity still belongs to the document, and the
    // clones are made after it has left. AssignDocument runs the other way round: base first, then
    // the references.
    layer_.Release(*this);
    lineType_.Release(*this);
    CadObject::UnassignDocument();
    layer_.ReplaceByClone();
    lineType_.ReplaceByClone();
}

std::vector<Vexmath::XY> Entity::applyRotation(const std::vector<Vexmath::XY>& points, double rotation) {
    // A turn this small returns the points unchanged, without rounding. Otherwise they turn
    // counter-clockwise about the origin by radians: (1, 0) turned by pi/2 gives (0, 1).
    if (rotation >= -1e-12 && rotation <= 1e-12) return points;
    const double s = std::sin(rotation);
    const double c = std::cos(rotation);
    std::vector<Vexmath::XY> out;
    out.reserve(points.size());
    for (const auto& p : points) out.emplace_back(p.X * c - p.Y * s, p.X * s + p.Y * c);
    return out;
}

Vexmath::Matrix3 Entity::getWorldMatrix(const Vexmath::Transform& transform, const Vexmath::XYZ& normal,
                                        const Vexmath::XYZ& newNormal, Vexmath::Matrix3& transOW,
                                        Vexmath::Matrix3& transWO) {
    transOW = Vexmath::Matrix3::ArbitraryAxis(normal);
    // Transposing a rotation matrix inverts it, so transOW leads out of the plane of the old
    // normal and transWO leads into the plane of the new one.
    transWO = Vexmath::Matrix3::ArbitraryAxis(newNormal).Transpose();
    return Vexmath::Matrix3(transform.Matrix());
}

}  // namespace Draftel::Entities
