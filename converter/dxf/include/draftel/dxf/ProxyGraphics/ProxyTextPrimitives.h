/*
 * Records for the four text commands, put together from two plain field structs so that shared
 * data is declared once. ProxyRecord adds the kind and the clone, and IOrientable exposes the
 * Normal of ProxyTextFields. The structs are public bases, so a dynamic_cast from IProxyGeometry
 * to ProxyTextFields reaches the placement and text of any of the four without a case for each
 * kind.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "draftel/IOrientable.h"
#include "draftel/dxf/ProxyGraphics/ProxyRecord.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Entities::ProxyGraphics {

// The placement and text that all four text commands share.
struct ProxyTextFields {
    Vexmath::XYZ StartPoint;
    Vexmath::XYZ Normal{0, 0, 1};
    Vexmath::XYZ TextDirection;
    double Height = 0;
    double WidthFactor = 0;
    double ObliqueAngle = 0;
    std::string Text;
};

// The style block of the text-2 commands.
struct ProxyText2Fields {
    // Stored apart from Text; nothing in the record keeps the two in step when Text is changed.
    std::int32_t TextLength = 0;
    bool IsRaw = false;
    bool IsBackwards = false;
    bool IsUpsideDown = false;
    bool IsVertical = false;
    bool IsUnderlined = false;
    bool IsOverlined = false;
    double TrackingPercentage = 0;
    std::string BigFontFilename;
};

struct TrueTypeFontDescriptor {
    bool IsBold = false;
    bool IsItalic = false;
    std::uint8_t Charset = 0;
    std::uint8_t PitchAndFamily = 0;
    std::string Typeface;
    std::string FontFilename;
};

// Text in the drawing's code page.
class ProxyText : public ProxyRecord<ProxyText, GraphicsType::Text>, public ProxyTextFields, public IOrientable {
public:
    Vexmath::XYZ GetNormal() const override { return Normal; }
};

// Text that travels as UTF-16.
class ProxyUnicodeText : public ProxyRecord<ProxyUnicodeText, GraphicsType::UnicodeText>,
                         public ProxyTextFields,
                         public IOrientable {
public:
    Vexmath::XYZ GetNormal() const override { return Normal; }
};

class ProxyText2 : public ProxyRecord<ProxyText2, GraphicsType::Text2>,
                   public ProxyTextFields,
                   public ProxyText2Fields,
                   public IOrientable {
public:
    std::string FontFilename;
    // Returns a copy, so a new direction has to be assigned to Normal itself.
    Vexmath::XYZ GetNormal() const override { return Normal; }
};

class ProxyUnicodeText2 : public ProxyRecord<ProxyUnicodeText2, GraphicsType::UnicodeText2>,
                          public ProxyTextFields,
                          public ProxyText2Fields,
                          public IOrientable {
public:
    // An absent descriptor is distinct from one whose names are empty, so test it before reading.
    // It is held by value, and a clone gets its own.
    std::optional<TrueTypeFontDescriptor> FontDescriptor;
    Vexmath::XYZ GetNormal() const override { return Normal; }
};

}  // namespace Draftel::Entities::ProxyGraphics
