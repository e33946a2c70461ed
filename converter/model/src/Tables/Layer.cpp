/*
 * Restricts a layer's colour and line type to values a layer can have, and keeps the line type
 * reference in step with the document. Joining a document assigns the reference there; leaving
 * releases it and then swaps the target for a clone. Cloning a layer does the same swap, so two
 * layers do not end up editing one line type.
 */
#include "draftel/Tables/Layer.h"

#include "draftel/CadDocument.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/util/CaseInsensitive.h"
#include "draftel/DocumentContainers.h"

namespace Draftel::Tables {

namespace {
// Bundles what the reference needs for its default: the container, the default name and the
// factory that makes that line type.
constexpr NamedReference<LineType>::Kind continuousLineType{&DocumentContainers::lineTypesOf, LineType::ContinuousName,
                                                            &LineType::Continuous};
}  // namespace

Layer::Layer() : lineType_(continuousLineType) {}

Layer::Layer(const std::string& name)
    : TableEntry(StaticTypeInfo(), name), lineType_(continuousLineType) {}

// The copied reference still shares the source's line type until afterClone replaces it.
Layer::Layer(const Layer& other)
    : TableEntry(other), IsOn(other.IsOn), LineWeight(other.LineWeight), PlotStyleName(other.PlotStyleName),
      color_(other.color_), plotFlag_(other.plotFlag_), lineType_(other.lineType_) {}

std::shared_ptr<Layer> Layer::Defpoints() {
    auto layer = std::make_shared<Layer>(DefpointsName);
    // PlotFlag() already answers false for this name; the stored flag keeps the layer unplotted
    // after a rename too.
    layer->SetPlotFlag(false);
    return layer;
}

void Layer::SetColor(Draftel::Color value) {
    // ByLayer and ByBlock defer to something else, whereas the layer is where a ByLayer lookup
    // ends.
    if (value.IsByLayer() || value.IsByBlock()) {
        throw ArgumentException("The layer color cannot be ByLayer or ByBlock", "value");
    }
    color_ = value;
}

void Layer::SetLineType(std::shared_ptr<Tables::LineType> value) {
    if (!value) throw ArgumentNullException("value");
    lineType_.Set(*this, std::move(value));
}

bool Layer::PlotFlag() const {
    // The name overrides the stored flag, in any letter case.
    if (Vexutil::Text::EqualsIgnoreCase(Name(), DefpointsName)) return false;
    return plotFlag_;
}

void Layer::afterClone(const CadObject& source) {
    TableEntry::afterClone(source);
    lineType_.ReplaceByClone();
}

void Layer::AssignDocument(CadDocument& document) {
    TableEntry::AssignDocument(document);
    lineType_.Assign(*this, document);
}

void Layer::UnassignDocument() {
    // Released before the base call, while the layer still has its document.
    lineType_.Release(*this);
    TableEntry::UnassignDocument();
    lineType_.ReplaceByClone();
}

}  // namespace Draftel::Tables
