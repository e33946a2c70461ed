/*
 * Validates the plot scale and the shade plot resolution before storing them and supplies the DXF
 * class record for plot settings. A refused value throws and leaves the stored one unchanged.
 */
#include "draftel/Objects/PlotSettings.h"

#include "draftel/Exceptions.h"
#include "draftel/NumberFormat.h"

namespace Draftel::Objects {

namespace {
// Worded "not greater than zero fails" on purpose: a value that is not a number is stored.
void refuseNotPositive(double value, const char* parameter) {
    // Zero is refused with the negatives, so neither setter can put a zero into the scale ratio.
    if (value <= 0) throw ArgumentOutOfRangeException(parameter, "Value must be greater than zero", FormatNumber(value));
}
}  // namespace

void PlotSettings::SetNumeratorScale(double value) {
    refuseNotPositive(value, "NumeratorScale");
    numeratorScale_ = value;
}

void PlotSettings::SetDenominatorScale(double value) {
    refuseNotPositive(value, "DenominatorScale");
    denominatorScale_ = value;
}

void PlotSettings::SetShadePlotDPI(std::int16_t value) {
    // 100 is the lowest accepted value: 99 throws, 100 is stored.
    if (value < 100) {
        throw ArgumentOutOfRangeException("value", "The valid shade plot DPI values range from 100 to 23767.",
                                          std::to_string(value));
    }
    shadePlotDpi_ = value;
}

std::shared_ptr<Classes::DxfClass> PlotSettings::GetDxfClass() const {
    return Classes::MakeDxfClass("PLOTSETTINGS", "AcDbPlotSettings", nullptr, 0, false,
                                 static_cast<std::int16_t>(ACadVersion::AC1015), 42);
}

}  // namespace Draftel::Objects
