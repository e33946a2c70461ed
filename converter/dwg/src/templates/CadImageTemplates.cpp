/*
 * Gives an image entity its definition and its reactor.
 */
#include "draftel/dwg/templates/CadImageTemplates.h"

#include "draftel/Objects/ImageDefinition.h"

namespace Draftel::IO::Templates {

void CadWipeoutBaseTemplate::build(CadDocumentBuilder& builder) {
    CadEntityTemplate::build(builder);
    const auto image = Object();
    std::shared_ptr<Objects::ImageDefinition> definition;
    if (builder.TryGetCadObject(ImgDefHandle, definition)) image->SetDefinition(definition);
    std::shared_ptr<Objects::ImageDefinitionReactor> reactor;
    if (builder.TryGetCadObject(ImgReactorHandle, reactor)) {
        image->DefinitionReactor = reactor;
        reactor->SetOwner(image.get());
        // The reactor is owned by whichever entity is built here, but is given an image only if
        // that entity is a raster image; for other kinds the cast yields null.
        if (auto raster = std::dynamic_pointer_cast<Entities::RasterImage>(image)) reactor->SetImage(raster);
    }
}

}  // namespace Draftel::IO::Templates
