// Materials, colour-book colours, geographic data and placeholders.
#include <cmath>

#include "RefusedValues.h"
#include "draftel/Objects/AcdbPlaceHolder.h"
#include "draftel/Objects/BookColor.h"
#include "draftel/Objects/GeoData.h"
#include "draftel/Objects/Material.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadGeoDataTemplate.h"
#include "draftel/dwg/templates/CadProxyTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

namespace {

// Materials and book colours store their colour with the bytes in the reverse order of the model's
// 24-bit value; the top byte is not part of the colour.
Color materialTrueColor(std::int32_t stored) {
    // Working on the unsigned value keeps the shifts free of sign bits. A stored 0x00112233 yields
    // 0x11, 0x22 shifted by 8 and 0x33 shifted by 16, together 0x332211. A top byte of any value
    // is masked away.
    const auto v = static_cast<std::uint32_t>(stored);
    const std::uint32_t rgb = ((v >> 16) & 0xFF) | (((v >> 8) & 0xFF) << 8) | ((v & 0xFF) << 16);
    return Color::FromTrueColor(rgb);
}

// Two raw doubles per point, source and destination.
constexpr std::int64_t GeoMeshPointBits = 4 * 64;
// Three bit-longs, each at least two bits.
constexpr std::int64_t GeoMeshFaceBits = 3 * 2;

}  // namespace

// Reads one texture channel. readMaterial calls it in the middle of the record, between a
// channel's other values, so it must consume exactly the bits of one map.
void DwgObjectReader::readMaterialMap(Objects::Material::MapChannel& map) {
    map.BlendFactor = _objectReader->ReadBitDouble();
    map.Projection = static_cast<Objects::ProjectionMethod>(_objectReader->ReadByte());
    map.Tiling = static_cast<Objects::TilingMethod>(_objectReader->ReadByte());
    map.AutoTransform = static_cast<Objects::AutoTransformMethodFlags>(_objectReader->ReadByte());
    map.Matrix = readMatrix4();
    map.Source = static_cast<Objects::MapSource>(_objectReader->ReadByte());
    if (map.Source == Objects::MapSource::Procedural) {
        throw NotImplementedException("The procedural map source is not implemented.");
    }
    // A file name is stored only for this source; for others the name is left alone and no text
    // may be taken.
    if (map.Source == Objects::MapSource::UseImageFile) map.FileName = _textReader->ReadVariableText();
}

// The record goes channel by channel. Ambient has a colour but no map, diffuse and specular have
// both, and the remaining channels have a map with at most a single number in front of it. The
// calls must keep this order.
DwgObjectReader::TemplatePtr DwgObjectReader::readMaterial() {
    auto material = std::make_shared<Objects::Material>();
    auto cadTemplate = NewTemplate<CadMaterialTemplate>(material);
    readCommonNonEntityData(*cadTemplate);
    material->SetName(_textReader->ReadVariableText());
    material->Description = _textReader->ReadVariableText();

    // A factor outside 0 to 1 keeps the default and the material with a Warning: one odd value is
    // not worth the whole material, and the reads after it stay in step.
    const auto colorBlock = [&](Objects::ColorMethod& method, const char* factorName, auto setFactor, Color& color) {
        // The method decides the length of the block: a byte and a bit double, followed by a
        // colour only when the method is Override. Otherwise the material's initial colour stays,
        // and reading a colour anyway would eat into the next field.
        method = static_cast<Objects::ColorMethod>(_objectReader->ReadByte());
        const double factor = _objectReader->ReadBitDouble();
        setOrKeepDefault(_builder, *material, factorName, [&] { ((*material).*setFactor)(factor); });
        if (method == Objects::ColorMethod::Override) color = materialTrueColor(_objectReader->ReadBitLong());
    };
    colorBlock(material->AmbientColorMethod, "AmbientColorFactor", &Objects::Material::SetAmbientColorFactor,
               material->AmbientColor);
    colorBlock(material->DiffuseColorMethod, "DiffuseColorFactor", &Objects::Material::SetDiffuseColorFactor,
               material->DiffuseColor);
    readMaterialMap(material->DiffuseMap);
    colorBlock(material->SpecularColorMethod, "SpecularColorFactor", &Objects::Material::SetSpecularColorFactor,
               material->SpecularColor);
    readMaterialMap(material->SpecularMap);
    material->SpecularGlossFactor = _objectReader->ReadBitDouble();
    readMaterialMap(material->ReflectionMap);
    material->Opacity = _objectReader->ReadBitDouble();
    readMaterialMap(material->OpacityMap);
    readMaterialMap(material->BumpMap);
    material->RefractionIndex = _objectReader->ReadBitDouble();
    readMaterialMap(material->RefractionMap);
    // Older files end after the refraction map, and these properties keep their defaults.
    if (R2007Plus) {
        material->Translucence = _objectReader->ReadBitDouble();
        material->SelfIllumination = _objectReader->ReadBitDouble();
        material->Reflectivity = _objectReader->ReadBitDouble();
        material->IlluminationModel = static_cast<Objects::MaterialIlluminationModel>(_objectReader->ReadBitLong());
        material->ChannelFlags = static_cast<Objects::MaterialChannelFlags>(_objectReader->ReadBitLong());
        material->Mode = static_cast<Objects::MaterialMode>(_objectReader->ReadBitLong());
    }
    return cadTemplate;
}

// The version is read first because it selects the layout of the middle part. The observation tags
// and the mesh at the end are read the same way for every version.
DwgObjectReader::TemplatePtr DwgObjectReader::readGeoData() {
    auto geoData = std::make_shared<Objects::GeoData>();
    auto cadTemplate = NewTemplate<CadGeoDataTemplate>(geoData);
    readCommonNonEntityData(*cadTemplate);

    geoData->Version = static_cast<Objects::GeoDataVersion>(_objectReader->ReadBitLong());
    cadTemplate->HostBlockHandle = handleReference();
    geoData->CoordinatesType = static_cast<Objects::DesignCoordinatesType>(_objectReader->ReadBitShort());
    // Units are stored as a long and cut to 16 bits before the cast, so 65537 would become 1.
    const auto units = [](std::int32_t value) { return static_cast<Tables::UnitsType>(static_cast<std::int16_t>(value)); };
    switch (geoData->Version) {
        case Objects::GeoDataVersion::R2009: {
            geoData->ReferencePoint = _objectReader->Read3BitDouble();
            // This version stores one unit and, further down, one scale. Each is copied to both
            // the horizontal and the vertical field, which later versions store separately.
            const auto both = units(_objectReader->ReadBitLong());
            geoData->HorizontalUnits = both;
            geoData->VerticalUnits = both;
            geoData->DesignPoint = _objectReader->Read3BitDouble();
            // This point and the one after the north angle have no place in the model and are read
            // only to get past them.
            _objectReader->Read3BitDouble();
            geoData->UpDirection = _objectReader->Read3BitDouble();
            // The file gives north as an angle from the Y axis, the model as a vector. Subtracting
            // from a quarter turn changes it to an angle from the X axis: 0 gives (0, 1), and a
            // quarter turn gives (1, 0), up to rounding.
            const double angle = 1.5707963267948966 - _objectReader->ReadBitDouble();
            geoData->NorthDirection = Vexmath::XY{std::cos(angle), std::sin(angle)};
            _objectReader->Read3BitDouble();
            geoData->CoordinateSystemDefinition = _textReader->ReadVariableText();
            geoData->GeoRssTag = _textReader->ReadVariableText();
            const double scale = _objectReader->ReadBitDouble();
            geoData->HorizontalUnitScale = scale;
            geoData->VerticalUnitScale = scale;
            // Two texts that are not kept. Without these reads the observation tags below would
            // receive them instead.
            _textReader->ReadVariableText();
            _textReader->ReadVariableText();
            break;
        }
        case Objects::GeoDataVersion::R2010:
        case Objects::GeoDataVersion::R2013:
            // The design point comes first here; in the R2009 layout the reference point does.
            geoData->DesignPoint = _objectReader->Read3BitDouble();
            geoData->ReferencePoint = _objectReader->Read3BitDouble();
            geoData->HorizontalUnitScale = _objectReader->ReadBitDouble();
            geoData->HorizontalUnits = units(_objectReader->ReadBitLong());
            geoData->VerticalUnitScale = _objectReader->ReadBitDouble();
            geoData->VerticalUnits = units(_objectReader->ReadBitLong());
            geoData->UpDirection = _objectReader->Read3BitDouble();
            // The direction is stored as a vector of two raw doubles, so no angle has to be
            // converted.
            geoData->NorthDirection = _objectReader->Read2RawDouble();
            geoData->ScaleEstimationMethod = static_cast<Objects::ScaleEstimationType>(_objectReader->ReadBitLong());
            geoData->UserSpecifiedScaleFactor = _objectReader->ReadBitDouble();
            geoData->EnableSeaLevelCorrection = _objectReader->ReadBit();
            geoData->SeaLevelElevation = _objectReader->ReadBitDouble();
            geoData->CoordinateProjectionRadius = _objectReader->ReadBitDouble();
            geoData->CoordinateSystemDefinition = _textReader->ReadVariableText();
            geoData->GeoRssTag = _textReader->ReadVariableText();
            break;
        default:
            break;
    }
    geoData->ObservationFromTag = _textReader->ReadVariableText();
    geoData->ObservationToTag = _textReader->ReadVariableText();
    geoData->ObservationCoverageTag = _textReader->ReadVariableText();

    const std::int32_t points = _objectReader->ReadBitLong();
    // A count of 0 or less means no mesh points. The test also keeps a negative number away from
    // the cast in the reserve, where it would turn into an enormous size.
    if (points > 0) {
        // Four raw doubles make 256 bits per point, so 10 points need 2560 bits.
        checkCount(points, GeoMeshPointBits, *_objectReader, "geographic mesh points");
        geoData->Points.reserve(static_cast<std::size_t>(points));
        for (std::int32_t i = 0; i < points; ++i) {
            Objects::GeoData::GeoMeshPoint point;
            point.Source = _objectReader->Read2RawDouble();
            point.Destination = _objectReader->Read2RawDouble();
            geoData->Points.push_back(point);
        }
    }
    // The face count is stored even when there are no points, so it is read outside the block
    // above.
    const std::int32_t faces = _objectReader->ReadBitLong();
    if (faces > 0) {
        checkCount(faces, GeoMeshFaceBits, *_objectReader, "geographic mesh faces");
        geoData->Faces.reserve(static_cast<std::size_t>(faces));
        for (std::int32_t i = 0; i < faces; ++i) {
            Objects::GeoData::GeoMeshFace face;
            face.Index1 = _objectReader->ReadBitLong();
            face.Index2 = _objectReader->ReadBitLong();
            face.Index3 = _objectReader->ReadBitLong();
            geoData->Faces.push_back(face);
        }
    }
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readDbColor() {
    auto color = std::make_shared<Objects::BookColor>();
    auto cadTemplate = NewTemplate<CadNonGraphicalObjectTemplate>(color);
    readCommonNonEntityData(*cadTemplate);
    // Present in every version, but it sets the colour only before R2004. Later files store a full
    // colour value after it, and the index is then dropped.
    const std::int16_t index = _objectReader->ReadBitShort();
    if (!R2004Plus) {
        color->Color = Color(index);
        return cadTemplate;
    }
    const std::int32_t value = _objectReader->ReadBitLong();
    const std::uint8_t flags = _objectReader->ReadByte();
    // Each name is stored only if its bit is set, the colour name first. Flags of 3 mean two
    // texts, 2 means the book name alone, and 0 means none.
    if (flags & 1) color->ColorName = _textReader->ReadVariableText();
    if (flags & 2) color->BookName = _textReader->ReadVariableText();
    color->Color = materialTrueColor(value);
    return cadTemplate;
}

// A placeholder has no fields of its own. Reading the common data is still needed, because it
// fills the template with what the object shares with all other non-graphical ones.
DwgObjectReader::TemplatePtr DwgObjectReader::readPlaceHolder() {
    auto placeHolder = std::make_shared<Objects::AcdbPlaceHolder>();
    auto cadTemplate = NewTemplate<CadTemplateT<Objects::AcdbPlaceHolder>>(placeHolder);
    readCommonNonEntityData(*cadTemplate);
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
