#pragma once

#include <cstdint>
#include <memory>

#include "draftel/Color.h"
#include "draftel/LineWeightType.h"
#include "draftel/NamedReference.h"
#include "draftel/Tables/LineType.h"
#include "draftel/Tables/TableEntry.h"

namespace Draftel::Objects {
class Material;
}

namespace Draftel::Tables {

enum class LayerFlags : std::int16_t {
    None = 0,
    Frozen = 1,
    FrozenNewViewports = 2,
    Locked = 4,
    XrefDependent = 16,
    XrefResolved = 32,
    Referenced = 64,
};

class Layer : public TableEntry {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Layer)

public:
    static constexpr const char* DefaultName = "0";
    static constexpr const char* DefpointsName = "defpoints";

    Layer();
    explicit Layer(const std::string& name);
    Layer(const Layer& other);

    static std::shared_ptr<Layer> Default() { return std::make_shared<Layer>(DefaultName); }
    // A new layer "defpoints", not plotted.
    static std::shared_ptr<Layer> Defpoints();

    LayerFlags Flags() const { return static_cast<LayerFlags>(flags_); }
    void SetFlags(LayerFlags flags) { flags_ = static_cast<std::int16_t>(flags); }

    Draftel::Color Color() const { return color_; }
    // Refuses by layer and by block.
    void SetColor(Draftel::Color value);

    const std::shared_ptr<Tables::LineType>& LineType() const { return lineType_.Get(); }
    // Refuses null; inside a document the line types table keeps the record.
    void SetLineType(std::shared_ptr<Tables::LineType> value);

    bool IsOn = true;
    LineWeightType LineWeight = LineWeightType::Default;
    // Handle of the plot style object, kept as a number.
    std::uint64_t PlotStyleName = 0;
    // The render material of the layer's entities; optional.
    std::shared_ptr<Objects::Material> Material;

    // Always false for a layer named "defpoints" in any letter case.
    bool PlotFlag() const;
    void SetPlotFlag(bool value) { plotFlag_ = value; }

    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    void afterClone(const CadObject& source) override;

private:
    Draftel::Color color_{std::int16_t{7}};
    bool plotFlag_ = true;
    NamedReference<Tables::LineType> lineType_;
};

}  // namespace Draftel::Tables

template <>
struct Vexutil::EnableFlags<Draftel::Tables::LayerFlags> : std::true_type {};
