/*
 * Describes how a sheet is plotted, from the printer and paper to the scale and shading. Most
 * values are independent public fields, so changing one does not adjust another; the two halves of
 * the custom scale and the shading resolution go through setters because they have lower limits.
 * PrintScale is worked out from those two halves on each call. The numbers behind the enums are
 * spelled out or follow from their order, and must stay as they are for stored values to keep
 * their meaning.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Objects/NonGraphicalObject.h"
#include "draftel/math/XY.h"
#include "draftel/util/Flags.h"

namespace Draftel::Objects {

// Each name is a single bit. The value 256 has no name, but the fixed underlying type can still
// hold it, so a number converted to this type does not lose that bit.
enum class PlotFlags : std::int32_t {
    None = 0,
    PlotViewportBorders = 1,
    ShowPlotStyles = 2,
    PlotCentered = 4,
    PlotHidden = 8,
    UseStandardScale = 16,
    PlotPlotStyles = 32,
    ScaleLineweights = 64,
    PrintLineweights = 128,
    DrawViewportsFirst = 512,
    ModelType = 1024,
    UpdatePaper = 2048,
    ZoomToPaperOnUpdate = 4096,
    Initializing = 8192,
    PrevPlotInit = 16384,
};

enum class PlotPaperUnits : std::int16_t { Inches = 0, Millimeters = 1, Pixels = 2 };
enum class PlotRotation : std::int16_t { NoRotation = 0, Degrees90 = 1, Degrees180 = 2, Degrees270 = 3 };
enum class PlotType : std::int16_t {
    LastScreenDisplay = 0,
    DrawingExtents = 1,
    DrawingLimits = 2,
    View = 3,
    Window = 4,
    LayoutInformation = 5,
};
// ScaledToFit, or the standard scale of that index (1 to 32).
enum class ScaledType : std::int16_t {
    ScaledToFit = 0,
    // These count up from ScaledToFit = 0, so _1 is 1 and _32 is 32. Inserting or reordering a
    // name would shift the ones after it.
    _1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16,
    _17, _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32,
};
enum class ShadePlotMode : std::int16_t { AsDisplayed = 0, Wireframe = 1, Hidden = 2, Rendered = 3 };
enum class ShadePlotResolutionMode : std::int16_t {
    Draft = 0,
    Preview = 1,
    Normal = 2,
    Presentation = 3,
    Maximum = 4,
    Custom = 5,
};

// The unprintable margins of the paper.
struct PaperMargin {
    double Left = 0.0;
    double Bottom = 0.0;
    double Right = 0.0;
    double Top = 0.0;
};

}  // namespace Draftel::Objects

// Must stand after the enum and before PlotSettings, whose default for Flags already joins values
// with the | operator that this switches on. It sits outside the Draftel namespace because a
// specialisation of a Vexutil template cannot be declared inside it.
template <>
struct Vexutil::EnableFlags<Draftel::Objects::PlotFlags> : std::true_type {};

namespace Draftel::Objects {

// A page setup: printer, paper, plot area, scale, rotation and shading. Every layout carries one.
class PlotSettings : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(PlotSettings)

public:
    PlotSettings() = default;
    // The base constructor passes the name through SetName. At that point the virtual call reaches
    // NonGraphicalObject's own version, not an override in a derived class.
    explicit PlotSettings(const std::string& name) : NonGraphicalObject(name) {}
    PlotSettings(const PlotSettings&) = default;

    std::string PageName = "none_device";
    // Empty optional means no printer is given, which differs from a printer with an empty name.
    std::optional<std::string> SystemPrinterName;
    std::string PaperSize = "ISO_A4_(210.00_x_297.00_MM)";
    std::optional<std::string> PlotViewName;
    // The plot style table.
    std::optional<std::string> StyleSheet;
    PaperMargin UnprintableMargin;
    // Millimetres or inches, as PaperUnits says.
    double PaperWidth = 297.0;
    // With a width of 297 and a height of 210, the default sheet lies on its long side before any
    // rotation.
    double PaperHeight = 210.0;
    double PlotOriginX = 0.0;
    double PlotOriginY = 0.0;
    double WindowLowerLeftX = 0.0;
    double WindowLowerLeftY = 0.0;
    double WindowUpperLeftX = 0.0;
    double WindowUpperLeftY = 0.0;
    // The default is 16 + 32 + 128 + 512 = 688.
    PlotFlags Flags = PlotFlags::UseStandardScale | PlotFlags::PlotPlotStyles | PlotFlags::PrintLineweights |
                      PlotFlags::DrawViewportsFirst;
    PlotPaperUnits PaperUnits = PlotPaperUnits::Millimeters;
    PlotRotation PaperRotation = PlotRotation::NoRotation;
    // The type is written with Objects:: because the member has the same name and hides it inside
    // the class.
    Objects::PlotType PlotType = Objects::PlotType::DrawingExtents;
    ScaledType ScaledFit = ScaledType::ScaledToFit;
    Objects::ShadePlotMode ShadePlotMode = Objects::ShadePlotMode::AsDisplayed;
    Objects::ShadePlotResolutionMode ShadePlotResolutionMode = Objects::ShadePlotResolutionMode::Draft;
    // The scale factor of the chosen standard scale.
    double StandardScale = 1.0;
    double PaperImageOriginX = 0.0;
    double PaperImageOriginY = 0.0;
    // Kept apart from the two values above.
    Vexmath::XY PaperImageOrigin = Vexmath::XY::Zero;
    // A bare handle, not a pointer: it keeps no object alive.
    std::uint64_t ShadePlotIDHandle = 0;

    // Refuses zero and below (a value that is not a number passes and is stored).
    double NumeratorScale() const { return numeratorScale_; }
    // With 1 here and 50 as the denominator, PrintScale gives 0.02. StandardScale and ScaledFit
    // are not updated by this.
    void SetNumeratorScale(double value);
    double DenominatorScale() const { return denominatorScale_; }
    // Refusing zero here is what keeps PrintScale from dividing by it.
    void SetDenominatorScale(double value);
    // Refuses values below 100.
    std::int16_t ShadePlotDPI() const { return shadePlotDpi_; }
    void SetShadePlotDPI(std::int16_t value);

    // NumeratorScale / DenominatorScale.
    double PrintScale() const { return numeratorScale_ / denominatorScale_; }

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

private:
    double numeratorScale_ = 1.0;
    double denominatorScale_ = 1.0;
    std::int16_t shadePlotDpi_ = 300;
};

}  // namespace Draftel::Objects
