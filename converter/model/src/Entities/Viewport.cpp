/*
 * Manages a viewport's scale, its number within the owning block and its copies. Outside a
 * document the scale lives in scale_; inside one, Scale() reads it from an XRecord in the extended
 * dictionary, so each change to scale_ has to be written there too. While in a document the
 * viewport also listens for removed scales, and it must stop listening before it leaves or is
 * destroyed.
 */
#include "draftel/Entities/Viewport.h"

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Objects/Collections/ScaleCollection.h"
#include "draftel/Objects/Layout.h"
#include "draftel/Objects/XRecord.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/DocumentContainers.h"

namespace Draftel::Entities {

namespace {

constexpr std::int32_t scaleCode = 340;
}  // namespace

Viewport::Viewport() : scale_(DocumentContainers::scales) {}

Viewport::~Viewport() { unsubscribeScales(); }

// The number is not stored but counted from 1 among the viewports of the owning block record, so
// it changes when an earlier viewport goes. In a block holding a line, a viewport, a circle and
// this viewport, it is 2. Without such an owner it is 0.
std::int16_t Viewport::Id() const {
    const auto* record = dynamic_cast<const Tables::BlockRecord*>(Owner());
    if (!record) return 0;
    std::int16_t number = 0;
    for (const auto& entity : record->Entities().Items()) {
        if (!dynamic_cast<const Viewport*>(entity.get())) continue;
        ++number;
        if (entity.get() == this) return number;
    }
    return 0;
}

bool Viewport::RepresentsPaper() const {
    const auto* record = dynamic_cast<const Tables::BlockRecord*>(Owner());
    if (!record) return false;
    const auto layout = record->Layout();
    return layout && layout->IsPaperSpace() && Id() == PaperViewId;
}

std::shared_ptr<Objects::Scale> Viewport::Scale() const {
    if (!Document()) return scale_.Get();
    if (!XDictionary()) return nullptr;
    const auto record = XDictionary()->GetEntry<Objects::XRecord>(ASDK_XREC_ANNOTATION_SCALE_INFO);
    if (!record) return nullptr;
    for (const auto& entry : record->Entries()) {
        if (entry->Code() == scaleCode) return std::dynamic_pointer_cast<Objects::Scale>(entry->Object());
    }
    return nullptr;
}

void Viewport::SetScale(std::shared_ptr<Objects::Scale> value) {
    scale_.Set(*this, std::move(value));
    updateScaleXRecord();
}

// Overwrites the scale entries of an existing record and leaves its other entries alone; a missing
// record is created with just the scale.
void Viewport::updateScaleXRecord() {
    if (!Document()) return;
    const auto dictionary = CreateExtendedDictionary();
    const std::shared_ptr<CadObject> scale = scale_.Get();
    if (const auto record = dictionary->GetEntry<Objects::XRecord>(ASDK_XREC_ANNOTATION_SCALE_INFO)) {
        for (const auto& entry : record->Entries()) {
            if (entry->Code() == scaleCode) entry->Value = scale;
        }
        return;
    }
    auto record = std::make_shared<Objects::XRecord>(ASDK_XREC_ANNOTATION_SCALE_INFO);
    dictionary->Add(ASDK_XREC_ANNOTATION_SCALE_INFO, record);
    record->CreateEntry(scaleCode, scale);
}

void Viewport::scalesOnRemove(const CollectionChangedEventArgs& args) {
    const auto current = Scale();
    // Removal of a scale that this viewport does not use changes nothing. Otherwise it takes the
    // first scale in the collection, or null if there is none.
    if (!current || args.Item != current) return;
    std::shared_ptr<Objects::Scale> first;
    if (Document() && Document()->Scales()) {
        const auto remaining = Document()->Scales()->Entries();
        if (!remaining.empty()) first = remaining.front();
    }
    SetScale(first);
}

void Viewport::unsubscribeScales() {
    // The collection may be gone before the viewport, so it is held weakly and locked here.
    if (const auto dictionary = observedScales_.lock()) dictionary->OnRemove.Unsubscribe(this);
    observedScales_.reset();
}

void Viewport::AssignDocument(CadDocument& document) {
    Entity::AssignDocument(document);
    // A document being read binds its scales only after its objects have joined: such a viewport
    // keeps its record as read and follows no collection.
    const auto& scales = document.Scales();
    if (!scales) return;
    scale_.Assign(*this, document);
    // Without a resolved scale the record stays as it is, instead of being overwritten with null.
    if (scale_.Get()) updateScaleXRecord();
    // The handler holds the viewport weakly, so the subscription neither keeps it alive nor
    // touches it after its end.
    std::weak_ptr<CadObject> self = weak_from_this();
    scales->Dictionary()->OnRemove.Subscribe(this, [self](CollectionChangedEventArgs& args) {
        if (const auto alive = self.lock()) static_cast<Viewport&>(*alive).scalesOnRemove(args);
    });
    observedScales_ = scales->Dictionary();
}

// The scales forget the viewport as a user: otherwise a later removal of that scale would hand the
// detached viewport one of the document's scales.
void Viewport::UnassignDocument() {
    unsubscribeScales();
    scale_.Release(*this);
    Entity::UnassignDocument();
    scale_.ReplaceByClone();
}

void Viewport::afterClone(const CadObject& source) {
    Entity::afterClone(source);
    const auto& viewport = static_cast<const Viewport&>(source);
    // The copy follows no scale collection until it joins a document itself.
    observedScales_.reset();
    Boundary = CloneOrNull(viewport.Boundary);
    VisualStyle = CloneOrNull(viewport.VisualStyle);
    // Asks Scale() rather than scale_, because for a source in a document the record has the say.
    scale_.Store(CloneOrNull(viewport.Scale()));
    // Emptied first, so that the list ends up with clones only.
    FrozenLayers.clear();
    for (const auto& layer : viewport.FrozenLayers) FrozenLayers.push_back(CloneOrNull(layer));
}

}  // namespace Draftel::Entities
