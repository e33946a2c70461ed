/*
 * Holds what raster images and wipeouts have in common: the picture settings, the clip boundary
 * and a reference to an image definition. The reference follows the entity's life: it is assigned
 * after the entity joins a document, released before it leaves, and replaced by a copy afterwards.
 * RasterImage tightens the shared rules by refusing a null definition and by demanding a reactor
 * when validated.
 */
#include "draftel/Entities/CadWipeoutBase.h"

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/Collections/ImageDefinitionCollection.h"

namespace Draftel::Entities {

namespace {

INamedEntryContainer<Objects::ImageDefinition>* imageDefinitionsOf(CadDocument& document) {
    return document.ImageDefinitions().get();
}
// Tells the named reference which collection of a document holds its entries, so that definition_
// can reach it from the document alone.
constexpr NamedReference<Objects::ImageDefinition>::Kind imageDefinitions{&imageDefinitionsOf};

// The type is unsigned, so the upper bound is the one test needed: 100 passes and 101 throws. The
// setters assign the returned value, so a refused one leaves the field unchanged.
std::uint8_t checkedImagePercent(const char* name, std::uint8_t value) {
    if (value > 100) {
        throw ArgumentException(std::string("Invalid ") + name + " value: " + std::to_string(value) +
                                ", must be in range 0-100");
    }
    return value;
}

}  // namespace

CadWipeoutBase::CadWipeoutBase() : definition_(imageDefinitions) {}

void CadWipeoutBase::SetBrightness(std::uint8_t value) { brightness_ = checkedImagePercent("Brightness", value); }
void CadWipeoutBase::SetContrast(std::uint8_t value) { contrast_ = checkedImagePercent("Contrast", value); }
void CadWipeoutBase::SetFade(std::uint8_t value) { fade_ = checkedImagePercent("Fade", value); }

void CadWipeoutBase::SetDefinition(std::shared_ptr<Objects::ImageDefinition> value) {
    definition_.Set(*this, std::move(value));
}

bool CadWipeoutBase::IsValid(CadFileFormat format, ACadVersion version, std::vector<std::string>& errors) const {
    // Validation goes on after the base check fails, so one call collects the base errors and the
    // boundary error together.
    bool valid = Entity::IsValid(format, version, errors);
    if (ClipBoundaryVertices.size() < 2) {
        errors.push_back("Invalid ClipBoundaryVertices count: " + std::to_string(ClipBoundaryVertices.size()) +
                         ", must be at least 2.");
        valid = false;
    }
    return valid;
}

void CadWipeoutBase::AssignDocument(CadDocument& document) {
    Entity::AssignDocument(document);
    definition_.Assign(*this, document);
}

void CadWipeoutBase::UnassignDocument() {
    // The release comes while the entity still belongs to its document; the clone is made once it
    // has left, so the detached entity does not go on sharing the drawing's definition.
    definition_.Release(*this);
    Entity::UnassignDocument();
    definition_.ReplaceByClone();
}

// The copy keeps its own vertex list (a shared one would let an edit of the copy change the
// original); the definition becomes a private copy, and the reactor stays with the original.
void CadWipeoutBase::afterClone(const CadObject& source) {
    Entity::afterClone(source);
    DefinitionReactor = nullptr;
    // CloneTyped is given the dereferenced pointer, so an image without a definition must skip
    // this step.
    if (const auto& definition = static_cast<const CadWipeoutBase&>(source).Definition()) {
        SetDefinition(CloneTyped(*definition));
    }
}

RasterImage::RasterImage(std::shared_ptr<Objects::ImageDefinition> definition) { SetDefinition(std::move(definition)); }

void RasterImage::SetDefinition(std::shared_ptr<Objects::ImageDefinition> value) {
    if (!value) throw ArgumentNullException("value");
    CadWipeoutBase::SetDefinition(std::move(value));
}

bool RasterImage::IsValid(CadFileFormat format, ACadVersion version, std::vector<std::string>& errors) const {
    bool valid = CadWipeoutBase::IsValid(format, version, errors);
    // A fresh clone fails here until it is given a reactor, because afterClone sets the reactor to
    // null.
    if (!DefinitionReactor) {
        errors.push_back("The DefinitionReactor property is null.");
        valid = false;
    }
    if (!Definition()) {
        errors.push_back("The Definition property is null.");
        valid = false;
    }
    return valid;
}

std::shared_ptr<Classes::DxfClass> RasterImage::GetDxfClass() const {
    // Version 20 names no drawing version; it is kept as the number the format stores.
    return Classes::MakeDxfClass("IMAGE", "AcDbRasterImage", "ISM", 0x807F, true, 20, 0);
}

std::shared_ptr<Classes::DxfClass> Wipeout::GetDxfClass() const {
    return Classes::MakeDxfClass("WIPEOUT", "AcDbWipeout", "WipeOut", 0x807F, true,
                                 static_cast<std::int16_t>(ACadVersion::AC1015), 0);
}

}  // namespace Draftel::Entities
