/*
 * Checks how the templates of images and underlays link their entities to other objects. A test
 * registers each object's template with the builder through add, puts the wanted handles on the
 * entity's template and calls Build, which finds the targets in the builder. Targets therefore
 * have to be registered before Build runs. Warnings from the builder gather in one list, so a test
 * can also check that nothing was said.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "draftel/CadDocument.h"
#include "draftel/Entities/CadWipeoutBase.h"
#include "draftel/Entities/PdfUnderlay.h"
#include "draftel/Objects/ImageDefinition.h"
#include "draftel/Objects/UnderlayDefinition.h"
#include "draftel/dwg/builders/DwgDocumentBuilder.h"
#include "draftel/dwg/templates/CadImageTemplates.h"

// The second reading pass of images and underlays: their definitions and reactors by handle.
namespace {

using namespace Draftel;
using namespace Draftel::IO;
using namespace Draftel::IO::Templates;

class ImageTemplates : public ::testing::Test {
protected:
    ImageTemplates() : document(false) {
        document.Header = std::make_shared<CadHeader>(ACadVersion::AC1018);
        document.Header->Document = &document;
        builder = std::make_unique<DWG::DwgDocumentBuilder>(ACadVersion::AC1018, document, DwgReaderConfiguration{});
        // Only warnings are kept, so an empty list does not mean that no notice of another type
        // was raised.
        builder->OnNotification.Subscribe(this, [this](const void*, const NotificationEventArgs& args) {
            if (args.NotificationType() == NotificationType::Warning) warnings.push_back(args.Message());
        });
    }

    // The template type has to be named in the call, while the object type is deduced. The test
    // keeps its own pointer to the object for the comparisons after Build.
    template <typename TTemplate, typename TObject>
    std::shared_ptr<TTemplate> add(std::shared_ptr<TObject> object, std::uint64_t handle) {
        object->SetHandle(handle);
        auto cadTemplate = std::make_shared<TTemplate>(std::move(object));
        builder->AddTemplate(cadTemplate);
        return cadTemplate;
    }

    CadDocument document;
    // Members are destroyed in reverse order, so the builder goes before the document it was made
    // with.
    std::unique_ptr<DWG::DwgDocumentBuilder> builder;
    std::vector<std::string> warnings;
};

TEST_F(ImageTemplates, AnImageTakesItsDefinitionAndBecomesItsReactorsOwner) {
    auto definition = std::make_shared<Objects::ImageDefinition>("plant");
    add<CadTemplateT<Objects::ImageDefinition>>(definition, 0x60);
    auto reactor = std::make_shared<Objects::ImageDefinitionReactor>();
    add<CadTemplateT<Objects::ImageDefinitionReactor>>(reactor, 0x61);
    auto image = std::make_shared<Entities::RasterImage>();
    auto cadTemplate = add<CadWipeoutBaseTemplate>(image, 0x2A);
    cadTemplate->ImgDefHandle = 0x60;
    cadTemplate->ImgReactorHandle = 0x61;
    cadTemplate->Build(*builder);
    EXPECT_EQ(image->Definition(), definition);
    EXPECT_EQ(image->DefinitionReactor, reactor);
    // Build links both ways: the image gets the reactor, and the reactor gets the image as its
    // owner.
    EXPECT_EQ(reactor->Owner(), image.get());
    EXPECT_EQ(reactor->Image(), image);

    // Handles that find nothing, or an object of another kind, leave both unset without a word.
    auto wipeout = std::make_shared<Entities::Wipeout>();
    auto other = add<CadWipeoutBaseTemplate>(wipeout, 0x2B);
    // 0x61 is registered but belongs to a reactor, and 0x99 is not registered at all, which covers
    // a wrong kind and a missing object.
    other->ImgDefHandle = 0x61;
    other->ImgReactorHandle = 0x99;
    other->Build(*builder);
    EXPECT_EQ(wipeout->Definition(), nullptr);
    EXPECT_EQ(wipeout->DefinitionReactor, nullptr);
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

// 0x70 is registered and 0x71 is not, so the underlay 0x2B stays unlinked and gives one warning
// that names it in decimal, as 43.
TEST_F(ImageTemplates, AnUnderlayWithoutItsDefinitionIsWarnedAbout) {
    auto definition = std::make_shared<Objects::PdfUnderlayDefinition>("sheets-1");
    add<CadTemplateT<Objects::PdfUnderlayDefinition>>(definition, 0x70);
    const struct {
        std::uint64_t handle;
        std::uint64_t definitionHandle;
        bool found;
    } cases[] = {{0x2A, 0x70, true}, {0x2B, 0x71, false}};
    for (const auto& c : cases) {
        warnings.clear();
        auto underlay = std::make_shared<Entities::PdfUnderlay>();
        auto cadTemplate = add<CadUnderlayTemplate<Objects::PdfUnderlayDefinition>>(underlay, c.handle);
        cadTemplate->DefinitionHandle = c.definitionHandle;
        cadTemplate->Build(*builder);
        EXPECT_EQ(underlay->Definition() == definition, c.found);
        EXPECT_EQ(warnings, c.found ? std::vector<std::string>{}
                                    : std::vector<std::string>{"UnderlayDefinition not found for " +
                                                               std::to_string(c.handle)});
    }
}

}  // namespace
