#pragma once

#include "draftel/CadDocument.h"
#include "draftel/INamedEntryContainer.h"
#include "draftel/NamedReference.h"
#include "draftel/Objects/Collections/MLineStyleCollection.h"
#include "draftel/Objects/Collections/MLeaderStyleCollection.h"
#include "draftel/Objects/Collections/ScaleCollection.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"

// The document's named collections as the containers that references resolve names in. References
// find them through these plain functions, so that one reference rule serves every table.
namespace Draftel::DocumentContainers {

inline INamedEntryContainer<Tables::Layer>* layersOf(CadDocument& document) { return document.Layers().get(); }
inline INamedEntryContainer<Tables::LineType>* lineTypesOf(CadDocument& document) { return document.LineTypes().get(); }
inline INamedEntryContainer<Tables::TextStyle>* textStylesOf(CadDocument& document) { return document.TextStyles().get(); }
inline INamedEntryContainer<Tables::BlockRecord>* blockRecordsOf(CadDocument& document) { return document.BlockRecords().get(); }
inline INamedEntryContainer<Tables::DimensionStyle>* dimensionStylesOf(CadDocument& document) {
    return document.DimensionStyles().get();
}
inline INamedEntryContainer<Objects::MLineStyle>* mlineStylesOf(CadDocument& document) { return document.MLineStyles().get(); }
inline INamedEntryContainer<Objects::MultiLeaderStyle>* multiLeaderStylesOf(CadDocument& document) {
    return document.MLeaderStyles().get();
}
inline INamedEntryContainer<Objects::Scale>* scalesOf(CadDocument& document) { return document.Scales().get(); }

// The kinds of reference that resolve names in one of them and have no default entry of their own.
inline constexpr NamedReference<Tables::LineType>::Kind lineTypes{&lineTypesOf};
inline constexpr NamedReference<Tables::TextStyle>::Kind textStyles{&textStylesOf};
inline constexpr NamedReference<Tables::BlockRecord>::Kind blockRecords{&blockRecordsOf};
inline constexpr NamedReference<Tables::DimensionStyle>::Kind dimensionStyles{&dimensionStylesOf};
inline constexpr NamedReference<Objects::MLineStyle>::Kind mlineStyles{&mlineStylesOf};
inline constexpr NamedReference<Objects::MultiLeaderStyle>::Kind multiLeaderStyles{&multiLeaderStylesOf};
inline constexpr NamedReference<Objects::Scale>::Kind scales{&scalesOf};

}  // namespace Draftel::DocumentContainers
