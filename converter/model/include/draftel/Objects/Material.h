/*
 * Stores a surface material as plain data, without computing any shading from it. Each lit colour
 * is split into a colour, a method and a factor, while the texture channels share one struct and a
 * flag set names the channels in use. The colour factors sit behind range-checking setters; the
 * other values are open fields that take whatever they are given. No field updates another, so
 * code that fills a channel must set its flag as well.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Color.h"
#include "draftel/Objects/NonGraphicalObject.h"
#include "draftel/math/Matrix4.h"
#include "draftel/util/Flags.h"

namespace Draftel::Objects {

enum class ColorMethod : std::uint8_t { Current = 0, Override = 1 };
enum class MapSource : std::uint8_t { UseCurrentScene = 0, UseImageFile = 1, Procedural = 2 };
enum class ProjectionMethod : std::uint8_t { None = 0, Planar = 1, Box = 2, Cylinder = 3, Sphere = 4 };
enum class TilingMethod : std::uint8_t { None = 0, Tile = 1, Crop = 2, Clamp = 3 };
// NoAutoTransform is a bit of its own (1), not the empty set, so test for it with a mask rather
// than by comparing with None.
enum class AutoTransformMethodFlags : std::uint8_t { None = 0, NoAutoTransform = 1, ScaleMapper = 2, IncludeCurrentBlock = 4 };
// Each bit stands alone, so a set is a sum: UseDiffuse with UseBump is 1 + 16 = 17. UseAll is 1 +
// 2 + 4 + 8 + 16 + 32 + 64 = 127 and has to grow with any bit added here.
enum class MaterialChannelFlags : std::int32_t {
    None = 0,
    UseDiffuse = 1,
    UseSpecular = 2,
    UseReflection = 4,
    UseOpacity = 8,
    UseBump = 16,
    UseRefraction = 32,
    UseNormalMap = 64,
    UseAll = 127,
};
enum class MaterialIlluminationModel : std::int32_t { BlinnShader = 0, MetalShader = 1 };
enum class MaterialMode : std::int32_t { Realistic = 0, Advanced = 1 };

// How surfaces render: three lit colours and six texture-map channels, stored uninterpreted.
class Material : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Material)

public:
    static constexpr const char* GlobalName = "Global";
    static constexpr const char* ByLayerName = "ByLayer";
    static constexpr const char* ByBlockName = "ByBlock";

    // One texture-map channel.
    struct MapChannel {
        double BlendFactor = 1.0;
        // Absent in a new channel although Source starts as UseImageFile, so check it before using
        // the name.
        std::optional<std::string> FileName;
        Objects::MapSource Source = Objects::MapSource::UseImageFile;
        Vexmath::Matrix4 Matrix = Vexmath::Matrix4::Identity;
        Objects::ProjectionMethod Projection = Objects::ProjectionMethod::Planar;
        Objects::TilingMethod Tiling = Objects::TilingMethod::Tile;
        AutoTransformMethodFlags AutoTransform = AutoTransformMethodFlags::NoAutoTransform;
    };

    Material() = default;
    explicit Material(const std::string& name) : NonGraphicalObject(name) {}
    // The members declared here are held by value, so a memberwise copy gives the clone its own
    // channels and strings.
    Material(const Material&) = default;

    MaterialChannelFlags ChannelFlags = MaterialChannelFlags::UseDiffuse;
    std::optional<std::string> Description;
    MaterialIlluminationModel IlluminationModel = MaterialIlluminationModel::BlinnShader;
    MaterialMode Mode = MaterialMode::Realistic;
    // Unlike the colour factors, these numbers are stored unchecked; a reader can put 1.5 here and
    // it stays 1.5.
    double Opacity = 1.0;
    double Reflectivity = 0.0;
    double RefractionIndex = 1.0;
    double SelfIllumination = 0.0;
    double SpecularGlossFactor = 0.5;
    double Translucence = 0.0;

    Draftel::Color AmbientColor = Draftel::Color::ByBlock;
    Objects::ColorMethod AmbientColorMethod = Objects::ColorMethod::Current;
    Draftel::Color DiffuseColor = Draftel::Color::ByBlock;
    Objects::ColorMethod DiffuseColorMethod = Objects::ColorMethod::Current;
    Draftel::Color SpecularColor = Draftel::Color::ByBlock;
    Objects::ColorMethod SpecularColorMethod = Objects::ColorMethod::Current;

    // 0 to 1, both included; anything else is refused with ArgumentOutOfRangeException and the
    // factor keeps its value.
    double AmbientColorFactor() const { return ambientColorFactor_; }
    void SetAmbientColorFactor(double value);
    double DiffuseColorFactor() const { return diffuseColorFactor_; }
    void SetDiffuseColorFactor(double value);
    double SpecularColorFactor() const { return specularColorFactor_; }
    void SetSpecularColorFactor(double value);

    MapChannel DiffuseMap;
    MapChannel SpecularMap;
    MapChannel ReflectionMap;
    MapChannel OpacityMap;
    MapChannel BumpMap;
    MapChannel RefractionMap;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

private:
    // Private so that a new value has to pass a setter; the starting 1.0 is the upper end of the
    // accepted range.
    double ambientColorFactor_ = 1.0;
    double diffuseColorFactor_ = 1.0;
    double specularColorFactor_ = 1.0;
};

}  // namespace Draftel::Objects

// An enum class has no bitwise operators of its own; this opts the type in to the flag helpers. It
// must stand outside Draftel::Objects and ahead of any code that combines the flags.
template <>
struct Vexutil::EnableFlags<Draftel::Objects::AutoTransformMethodFlags> : std::true_type {};
template <>
struct Vexutil::EnableFlags<Draftel::Objects::MaterialChannelFlags> : std::true_type {};
