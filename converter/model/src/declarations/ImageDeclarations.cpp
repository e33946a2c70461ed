// The constant declarations of raster images, wipeouts, PDF underlays and their definition and
// settings objects.
#include "draftel/DxfDeclarations.h"
#include "draftel/Entities/CadWipeoutBase.h"
#include "draftel/Entities/PdfUnderlay.h"
#include "draftel/Objects/ImageDefinition.h"
#include "draftel/Objects/RasterVariables.h"
#include "draftel/Objects/UnderlayDefinition.h"

namespace Draftel {

namespace {
using Entities::CadWipeoutBase;
using Entities::PdfUnderlay;
using Objects::ImageDefinition;
using Objects::ImageDefinitionReactor;
using Objects::PdfUnderlayDefinition;
using Objects::RasterVariables;
using Objects::WipeoutVariables;
using PdfUnderlayBase = Entities::UnderlayEntity<PdfUnderlayDefinition>;
using Vexmath::XY;
using Vexmath::XYZ;

using namespace DeclarationShorthands;

// Unlike a plain value row, this one takes the reference kind as an argument, so an angle can be
// tagged without writing the row by hand. The member is read and assigned directly.
#define DRAFTEL_IMAGE_VALUE(Type, name, codes, reference, ValueType)     \
    {#name, codes, reference, DRAFTEL_GETTER(Type, ValueType(self.name)), \
     DRAFTEL_SETTER(Type, ValueType, self.name = value)}
// For members behind accessors: the name is used as a getter call and pasted onto Set for the
// setter, so Fade becomes self.Fade() and self.SetFade(value). Both must exist under those names.
// Going through the setter keeps whatever the class does on assignment.
#define DRAFTEL_IMAGE_ACCESSED(Type, name, codes, reference, ValueType)    \
    {#name, codes, reference, DRAFTEL_GETTER(Type, ValueType(self.name())), \
     DRAFTEL_SETTER(Type, ValueType, self.Set##name(value))}

// RasterImage and Wipeout share this table through their base and pass none of their own. Size has
// two codes because it is an XY, and a 13 here is not a point with a Z at 33. ClipBoundaryVertices
// is a count and ClipType comes from a method, so both have null setters. Definition is assigned
// through SetDefinition but DefinitionReactor directly; both travel as handles and are converted
// to CadObject when read.
const PropertyInfo wipeoutBaseProperties[] = {
    DRAFTEL_IMAGE_VALUE(CadWipeoutBase, ClassVersion, DxfCodes<90>, none, std::int32_t),
    DRAFTEL_IMAGE_VALUE(CadWipeoutBase, InsertPoint, (DxfCodes<10, 20, 30>), none, XYZ),
    DRAFTEL_IMAGE_VALUE(CadWipeoutBase, UVector, (DxfCodes<11, 21, 31>), none, XYZ),
    DRAFTEL_IMAGE_VALUE(CadWipeoutBase, VVector, (DxfCodes<12, 22, 32>), none, XYZ),
    DRAFTEL_IMAGE_VALUE(CadWipeoutBase, Size, (DxfCodes<13, 23>), none, XY),
    {"Flags", DxfCodes<70>, none, DRAFTEL_GETTER(CadWipeoutBase, static_cast<std::int16_t>(self.Flags)),
     DRAFTEL_SETTER(CadWipeoutBase, Entities::ImageDisplayFlags, self.Flags = value)},
    DRAFTEL_IMAGE_VALUE(CadWipeoutBase, ClippingState, DxfCodes<280>, none, bool),
    DRAFTEL_IMAGE_ACCESSED(CadWipeoutBase, Brightness, DxfCodes<281>, none, std::uint8_t),
    DRAFTEL_IMAGE_ACCESSED(CadWipeoutBase, Contrast, DxfCodes<282>, none, std::uint8_t),
    DRAFTEL_IMAGE_ACCESSED(CadWipeoutBase, Fade, DxfCodes<283>, none, std::uint8_t),
    {"ClipMode", DxfCodes<290>, none, DRAFTEL_GETTER(CadWipeoutBase, static_cast<std::uint8_t>(self.ClipMode)),
     DRAFTEL_SETTER(CadWipeoutBase, Entities::ClipMode, self.ClipMode = value)},
    {"ClipBoundaryVertices", DxfCodes<91>, DxfReferenceType::Count,
     DRAFTEL_GETTER(CadWipeoutBase, static_cast<std::int32_t>(self.ClipBoundaryVertices.size())), nullptr},
    {"ClipType", DxfCodes<71>, none, DRAFTEL_GETTER(CadWipeoutBase, static_cast<std::int16_t>(self.ClipType())),
     nullptr},
    {"Definition", DxfCodes<340>, handle, DRAFTEL_GETTER(CadWipeoutBase, std::shared_ptr<CadObject>(self.Definition())),
     DRAFTEL_SETTER(CadWipeoutBase, std::shared_ptr<ImageDefinition>, self.SetDefinition(value))},
    {"DefinitionReactor", DxfCodes<360>, handle,
     DRAFTEL_GETTER(CadWipeoutBase, std::shared_ptr<CadObject>(self.DefinitionReactor)),
     DRAFTEL_SETTER(CadWipeoutBase, std::shared_ptr<ImageDefinitionReactor>, self.DefinitionReactor = value)},
};

// The rows are written against the PdfUnderlayDefinition instance of the template, so another
// underlay type would need its own table. The codes have to be read per class: 281 is Contrast and
// 282 Fade here, while the image base uses 281 for Brightness, 282 for Contrast and 283 for Fade.
// Rotation is the one row tagged as an angle. The three scales go through setters, the insertion
// point and normal do not.
const PropertyInfo underlayProperties[] = {
    DRAFTEL_IMAGE_VALUE(PdfUnderlayBase, InsertPoint, (DxfCodes<10, 20, 30>), none, XYZ),
    DRAFTEL_IMAGE_ACCESSED(PdfUnderlayBase, XScale, DxfCodes<41>, none, double),
    DRAFTEL_IMAGE_ACCESSED(PdfUnderlayBase, YScale, DxfCodes<42>, none, double),
    DRAFTEL_IMAGE_ACCESSED(PdfUnderlayBase, ZScale, DxfCodes<43>, none, double),
    DRAFTEL_IMAGE_VALUE(PdfUnderlayBase, Rotation, DxfCodes<50>, angle, double),
    DRAFTEL_IMAGE_VALUE(PdfUnderlayBase, Normal, (DxfCodes<210, 220, 230>), none, XYZ),
    {"Flags", DxfCodes<280>, none, DRAFTEL_GETTER(PdfUnderlayBase, static_cast<std::uint8_t>(self.Flags)),
     DRAFTEL_SETTER(PdfUnderlayBase, Entities::UnderlayDisplayFlags, self.Flags = value)},
    DRAFTEL_IMAGE_ACCESSED(PdfUnderlayBase, Contrast, DxfCodes<281>, none, std::uint8_t),
    DRAFTEL_IMAGE_ACCESSED(PdfUnderlayBase, Fade, DxfCodes<282>, none, std::uint8_t),
    {"Definition", DxfCodes<340>, handle,
     DRAFTEL_GETTER(PdfUnderlayBase, std::shared_ptr<CadObject>(self.Definition())),
     DRAFTEL_SETTER(PdfUnderlayBase, std::shared_ptr<PdfUnderlayDefinition>, self.SetDefinition(value))},
};

// Two sizes are kept apart by their codes: 10 and 20 hold Size, 11 and 21 hold DefaultSize. A
// missing FileName reads as an empty value, but setting one always stores a string. Units is read
// as an 8-bit number and set as its enumeration.
const PropertyInfo imageDefinitionProperties[] = {
    DRAFTEL_IMAGE_VALUE(ImageDefinition, ClassVersion, DxfCodes<90>, none, std::int32_t),
    DRAFTEL_IMAGE_VALUE(ImageDefinition, DefaultSize, (DxfCodes<11, 21>), none, XY),
    {"FileName", DxfCodes<1>, none,
     DRAFTEL_GETTER(ImageDefinition, self.FileName ? DxfValue(*self.FileName) : DxfValue()),
     DRAFTEL_SETTER(ImageDefinition, std::string, self.FileName = value)},
    DRAFTEL_IMAGE_VALUE(ImageDefinition, IsLoaded, DxfCodes<280>, none, bool),
    DRAFTEL_IMAGE_VALUE(ImageDefinition, Size, (DxfCodes<10, 20>), none, XY),
    {"Units", DxfCodes<281>, none, DRAFTEL_GETTER(ImageDefinition, static_cast<std::uint8_t>(self.Units)),
     DRAFTEL_SETTER(ImageDefinition, Objects::ResolutionUnit, self.Units = value)},
};

// Image can be read as a handle but has a null setter, so the link back to the image cannot be
// made through this table.
const PropertyInfo imageReactorProperties[] = {
    DRAFTEL_IMAGE_VALUE(ImageDefinitionReactor, ClassVersion, DxfCodes<90>, none, std::int32_t),
    {"Image", DxfCodes<330>, handle, DRAFTEL_GETTER(ImageDefinitionReactor, std::shared_ptr<CadObject>(self.Image())),
     nullptr},
};

// The file belongs to the abstract definition and so to the AcDbUnderlayDefinition section, which
// the PDF definition reaches through its base.
const PropertyInfo underlayDefinitionProperties[] = {
    {"File", DxfCodes<1>, none,
     DRAFTEL_GETTER(Objects::UnderlayDefinition, self.File ? DxfValue(*self.File) : DxfValue()),
     DRAFTEL_SETTER(Objects::UnderlayDefinition, std::string, self.File = value)},
};

// Page has a table of its own because it belongs to the PDF definition and not to underlay
// definitions in general. It is tested before it is dereferenced, so an unset page reads as an
// empty value.
const PropertyInfo pdfDefinitionProperties[] = {
    {"Page", DxfCodes<2>, none,
     DRAFTEL_GETTER(PdfUnderlayDefinition, self.Page() ? DxfValue(*self.Page()) : DxfValue()),
     DRAFTEL_SETTER(PdfUnderlayDefinition, std::string, self.SetPage(value))},
};

// DisplayQuality and Units are written out because their getters narrow an enumeration to 16 bits
// while their setters take the enumeration, which the value macro, with its single type for both
// directions, does not do.
const PropertyInfo rasterVariablesProperties[] = {
    DRAFTEL_IMAGE_VALUE(RasterVariables, ClassVersion, DxfCodes<90>, none, std::int32_t),
    DRAFTEL_IMAGE_VALUE(RasterVariables, IsDisplayFrameShown, DxfCodes<70>, none, bool),
    {"DisplayQuality", DxfCodes<71>, none,
     DRAFTEL_GETTER(RasterVariables, static_cast<std::int16_t>(self.DisplayQuality)),
     DRAFTEL_SETTER(RasterVariables, Objects::ImageDisplayQuality, self.DisplayQuality = value)},
    {"Units", DxfCodes<72>, none, DRAFTEL_GETTER(RasterVariables, static_cast<std::int16_t>(self.Units)),
     DRAFTEL_SETTER(RasterVariables, Objects::ImageUnits, self.Units = value)},
};

// This object has no ClassVersion row, unlike RasterVariables, although both use code 70 for a
// display frame switch.
const PropertyInfo wipeoutVariablesProperties[] = {
    DRAFTEL_IMAGE_VALUE(WipeoutVariables, DisplayImageFrame, DxfCodes<70>, none, bool),
};

#undef DRAFTEL_IMAGE_VALUE
#undef DRAFTEL_IMAGE_ACCESSED

// Shortens the base argument in the table of types below. It has to return a reference, since the
// macro takes the address of the result and stores it as the base pointer.
const ClassInfo& imageObjectBase() { return Objects::NonGraphicalObject::StaticTypeInfo(); }
}  // namespace

// The full name, kind and base are passed in, as the types span two namespaces and one is a
// template instance whose alias is not its published name. Base is an expression placed after an
// ampersand, so it must yield a lasting object. Types without properties pass {}. The expansion
// starts at the return type, which lets template <> stand before the PdfUnderlayBase entry; that
// specialization comes before PdfUnderlay, whose entry uses it.
#define DRAFTEL_IMAGE_INFO(Type, fullName, Base, dxfName, marker, kind, empty, properties)   \
    const ClassInfo& Type::StaticTypeInfo() {                                               \
        static const ClassInfo info{fullName, &Base, dxfName, marker, kind, empty, properties}; \
        return info;                                                                        \
    }

// The image base declares its properties without a marker: they go to the image's or wipeout's section.
DRAFTEL_IMAGE_INFO(Entities::CadWipeoutBase, "Draftel.Entities.CadWipeoutBase", Entities::Entity::StaticTypeInfo(),
                   nullptr, nullptr, ObjectKind::Abstract, true, wipeoutBaseProperties)
DRAFTEL_IMAGE_INFO(Entities::RasterImage, "Draftel.Entities.RasterImage", CadWipeoutBase::StaticTypeInfo(), "IMAGE",
                   "AcDbRasterImage", ObjectKind::RasterImage, false, {})
DRAFTEL_IMAGE_INFO(Entities::Wipeout, "Draftel.Entities.Wipeout", CadWipeoutBase::StaticTypeInfo(), "WIPEOUT",
                   "AcDbWipeout", ObjectKind::Wipeout, false, {})
template <>
DRAFTEL_IMAGE_INFO(PdfUnderlayBase, "Draftel.Entities.UnderlayEntity", Entities::Entity::StaticTypeInfo(), nullptr,
                   "AcDbUnderlayReference", ObjectKind::Abstract, false, underlayProperties)
DRAFTEL_IMAGE_INFO(Entities::PdfUnderlay, "Draftel.Entities.PdfUnderlay", PdfUnderlayBase::StaticTypeInfo(),
                   "PDFUNDERLAY", nullptr, ObjectKind::PdfUnderlay, false, {})
DRAFTEL_IMAGE_INFO(Objects::ImageDefinition, "Draftel.Objects.ImageDefinition", imageObjectBase(), "IMAGEDEF",
                   "AcDbRasterImageDef", ObjectKind::ImageDefinition, false, imageDefinitionProperties)
DRAFTEL_IMAGE_INFO(Objects::ImageDefinitionReactor, "Draftel.Objects.ImageDefinitionReactor", imageObjectBase(),
                   "IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", ObjectKind::ImageDefinitionReactor, false,
                   imageReactorProperties)
DRAFTEL_IMAGE_INFO(Objects::UnderlayDefinition, "Draftel.Objects.UnderlayDefinition", imageObjectBase(), nullptr,
                   "AcDbUnderlayDefinition", ObjectKind::Abstract, false, underlayDefinitionProperties)
DRAFTEL_IMAGE_INFO(Objects::PdfUnderlayDefinition, "Draftel.Objects.PdfUnderlayDefinition",
                   Objects::UnderlayDefinition::StaticTypeInfo(), "PDFDEFINITION", nullptr,
                   ObjectKind::PdfUnderlayDefinition, false, pdfDefinitionProperties)
DRAFTEL_IMAGE_INFO(Objects::RasterVariables, "Draftel.Objects.RasterVariables", imageObjectBase(), "RASTERVARIABLES",
                   "AcDbRasterVariables", ObjectKind::RasterVariables, false, rasterVariablesProperties)
DRAFTEL_IMAGE_INFO(Objects::WipeoutVariables, "Draftel.Objects.WipeoutVariables", imageObjectBase(),
                   "WIPEOUTVARIABLES", "AcDbWipeoutVariables", ObjectKind::WipeoutVariables, false,
                   wipeoutVariablesProperties)

#undef DRAFTEL_IMAGE_INFO

}  // namespace Draftel
