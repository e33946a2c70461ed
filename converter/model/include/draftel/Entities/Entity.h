#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "draftel/CadObject.h"
#include "draftel/Color.h"
#include "draftel/Entities/ProxyGraphics/IProxyGeometry.h"
#include "draftel/LineWeightType.h"
#include "draftel/NamedReference.h"
#include "draftel/Tables/Layer.h"
#include "draftel/Tables/LineType.h"
#include "draftel/Transparency.h"
#include "draftel/math/Matrix3.h"
#include "draftel/math/Transform.h"
#include "draftel/math/XY.h"

namespace Draftel::Objects {
class BookColor;
class Material;
}  // namespace Draftel::Objects

namespace Draftel::Entities {

// Base of every graphical object: layer, line type and the display values every entity carries.
// Inside a document the layer and line type are the document's own records; outside, private ones.
class Entity : public CadObject {
    DRAFTEL_DECLARE_CLASS()

public:
    using ProxyGeometryList = std::vector<std::unique_ptr<ProxyGraphics::IProxyGeometry>>;

    Draftel::Color Color = Draftel::Color::ByLayer;
    LineWeightType LineWeight = LineWeightType::ByLayer;
    double LineTypeScale = 1.0;
    Draftel::Transparency Transparency = Draftel::Transparency::ByLayer;
    bool IsInvisible = false;

    // Optional references to the document's own objects, null by default; a book colour replaces
    // Color when written. A copy has neither.
    const std::shared_ptr<Objects::BookColor>& BookColor() const;
    void SetBookColor(std::shared_ptr<Objects::BookColor> value);
    const std::shared_ptr<Objects::Material>& Material() const;
    void SetMaterial(std::shared_ptr<Objects::Material> value);

    // Never null.
    const std::shared_ptr<Tables::Layer>& Layer() const { return layer_.Get(); }
    // Refuses null; inside a document the layers table keeps the record of the value's name.
    virtual void SetLayer(std::shared_ptr<Tables::Layer> value);
    const std::shared_ptr<Tables::LineType>& LineType() const { return lineType_.Get(); }
    virtual void SetLineType(std::shared_ptr<Tables::LineType> value);

    // Created empty on first access.
    ProxyGeometryList& ProxyGeometries();
    bool HasProxyGeometries() const { return rare_ && !rare_->ProxyGeometries.empty(); }

    // Takes the source's display properties: its very layer and line type when both are in the same
    // document and the source has a handle, clones otherwise.
    void MatchProperties(const Entity* source);

    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    Entity();
    Entity(const Entity& other);
    void afterClone(const CadObject& source) override;

    // The points turned counter-clockwise about the origin; unchanged within 1e-12 of zero.
    static std::vector<Vexmath::XY> applyRotation(const std::vector<Vexmath::XY>& points, double rotation);
    static Vexmath::Matrix3 getWorldMatrix(const Vexmath::Transform& transform, const Vexmath::XYZ& normal,
                                           const Vexmath::XYZ& newNormal, Vexmath::Matrix3& transOW,
                                           Vexmath::Matrix3& transWO);

private:
    NamedReference<Tables::Layer> layer_;
    NamedReference<Tables::LineType> lineType_;
    // What few entities have, made when the first of it is set: a drawing has tens of thousands of
    // entities, and most have no book colour, material or proxy graphics.
    struct Rare {
        std::shared_ptr<Objects::BookColor> BookColor;
        std::shared_ptr<Objects::Material> Material;
        ProxyGeometryList ProxyGeometries;
    };
    Rare& rare();
    std::unique_ptr<Rare> rare_;
};

}  // namespace Draftel::Entities
