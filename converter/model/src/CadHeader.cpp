/*
 * Holds the settings of a drawing's header and checks many of them as they are set. The range
 * setters test a number before storing it. The current layer, line type and styles are held as
 * entries of which only the name counts once Document is set: the getters look that name up in the
 * document's tables and return what they find there. Without a document they return the held entry
 * itself. Coordinate systems are held as given and not looked up.
 */
#include "draftel/CadHeader.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "draftel/CadDocument.h"
#include "draftel/CadUtils.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"

namespace Draftel {

namespace {

// 32 lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12.
std::string newGuid() {
    // One generator per thread, seeded on that thread's first call, so headers can be made on
    // several threads without a lock.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    const std::uint64_t high = generator();
    const std::uint64_t low = generator();
    char text[37];
    // The first number fills three groups and the second one the last two: high 0x0123456789abcdef
    // and low 0x1122334455667788 give 01234567-89ab-cdef-1122-334455667788. That is 36 characters,
    // and text has room for one more, the terminating zero.
    std::snprintf(text, sizeof text, "%08llx-%04llx-%04llx-%04llx-%012llx",
                  static_cast<unsigned long long>(high >> 32), static_cast<unsigned long long>((high >> 16) & 0xFFFF),
                  static_cast<unsigned long long>(high & 0xFFFF), static_cast<unsigned long long>(low >> 48),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

// Both limits are allowed values. The type of value picks the overload: a 16-bit setting lands
// here, a double in the one below, even when its limits are whole numbers such as 1 and 30.
void checkRange(std::int16_t value, std::int16_t minimum, std::int16_t maximum, const char* property,
                const char* message) {
    if (value < minimum || value > maximum) throw ArgumentOutOfRangeException(property, message, std::to_string(value));
}

// Not-a-number is outside every range.
void checkRange(double value, double minimum, double maximum, const char* property, const char* message) {
    // Comparisons with not-a-number are false, so the negated test throws; value < minimum ||
    // value > maximum would let it through.
    if (!(value >= minimum && value <= maximum)) throw ArgumentOutOfRangeException(property, message);
}

// Looks up an entry in one of the document's tables. A document made without defaults may not have
// the table yet, which is reported as a missing key; a name the table lacks is left to its
// operator[].
template <typename Entry, typename TablePtr>
std::shared_ptr<Entry> documentEntry(const TablePtr& table, const std::string& name) {
    if (!table) throw KeyNotFoundException(name);
    return (*table)[name];
}

// Versions without a case of their own get 0.
std::int16_t maintenanceVersionOf(ACadVersion version) {
    switch (version) {
        case ACadVersion::AC1015: return 20;
        case ACadVersion::AC1018: return 104;
        case ACadVersion::AC1021: return 50;
        case ACadVersion::AC1024: return 226;
        case ACadVersion::AC1027: return 125;
        case ACadVersion::AC1032: return 228;
        default: return 0;
    }
}

// A held entry or record is never null: the variables that are views of it read it unchecked.
template <typename T>
std::shared_ptr<T> refuseNull(std::shared_ptr<T> value) {
    if (!value) throw ArgumentNullException("value");
    return value;
}

}  // namespace

// Starts with free-standing entries under default names, so the getters work before there is a
// document; once attached, those names are looked up in its tables. The current text style and the
// dimension text style are separate objects, so changing one leaves the other alone.
CadHeader::CadHeader(ACadVersion version)
    : Version(version),
      FingerPrintGuid(newGuid()),
      VersionGuid(newGuid()),
      CreateDateTime(DateTime::Now()),
      UniversalCreateDateTime(DateTime::UtcNow()),
      currentLayer_(std::make_shared<Tables::Layer>(Tables::Layer::DefaultName)),
      currentLineType_(std::make_shared<Tables::LineType>(Tables::LineType::ByLayerName)),
      currentTextStyle_(std::make_shared<Tables::TextStyle>(Tables::TextStyle::DefaultName)),
      currentDimensionStyle_(std::make_shared<Tables::DimensionStyle>(Tables::DimensionStyle::DefaultName)),
      dimensionTextStyle_(std::make_shared<Tables::TextStyle>(Tables::TextStyle::DefaultName)),
      dimensionStyleOverrides_(std::make_shared<Tables::DimensionStyle>("override")),
      modelSpaceUcs_(std::make_shared<Tables::UCS>()),
      modelSpaceUcsBase_(std::make_shared<Tables::UCS>()),
      paperSpaceUcs_(std::make_shared<Tables::UCS>()),
      paperSpaceUcsBase_(std::make_shared<Tables::UCS>()) {
    // Copied, not read from the clock again, so a new header has exactly equal creation and update
    // times.
    UpdateDateTime = CreateDateTime;
    UniversalUpdateDateTime = UniversalCreateDateTime;
    // Version is already set by the initialiser; this call adds the maintenance number that
    // belongs to it.
    SetVersion(version);
}

// Keeps two fields in step: AC1032 brings maintenance number 228, and a later change to AC1015
// brings 20. Assigning Version alone would leave the old number.
void CadHeader::SetVersion(ACadVersion value) {
    Version = value;
    MaintenanceVersion = maintenanceVersionOf(value);
}

std::string CadHeader::VersionString() const { return Draftel::ToString(Version); }

void CadHeader::SetVersionString(const std::string& value) { SetVersion(CadUtils::GetVersionFromName(value)); }

// As in the other range setters, the check throws before the assignment, so a refused value leaves
// the old one in place. Here 0 and 2047 pass, while -1 and 2048 do not.
void CadHeader::SetSurfaceIsolineCount(std::int16_t value) {
    checkRange(value, 0, 2047, "SurfaceIsolineCount", "ISOLINES valid values are from 0 to 2047");
    surfaceIsolineCount_ = value;
}

void CadHeader::SetTextQuality(std::int16_t value) {
    checkRange(value, 0, 100, "TextQuality", "TEXTQLTY valid values are from 0 to 100");
    textQuality_ = value;
}

void CadHeader::SetAngularUnitPrecision(std::int16_t value) {
    checkRange(value, 0, 8, "AngularUnitPrecision", "AUPREC valid values are from 0 to 8");
    angularUnitPrecision_ = value;
}

void CadHeader::SetLinearUnitPrecision(std::int16_t value) {
    checkRange(value, 0, 8, "LinearUnitPrecision", "LUPREC valid values are from 0 to 8");
    linearUnitPrecision_ = value;
}

void CadHeader::SetFacetResolution(double value) {
    checkRange(value, 0.01, 10.0, "FacetResolution", "FACETRES valid values are from 0.01 to 10.0");
    facetResolution_ = value;
}

void CadHeader::SetStepsPerSecond(double value) {
    checkRange(value, 1, 30, "StepsPerSecond", "STEPSPERSEC valid values are from 1 to 30");
    stepsPerSecond_ = value;
}

// With a document, the held layer serves only as a name: after a layer called Walls is set, this
// returns the document's own Walls, which may be a different object. The lookup runs on each call,
// so it follows changes in the table. The line type and style getters work the same way.
std::shared_ptr<Tables::Layer> CadHeader::CurrentLayer() const {
    if (!Document) return currentLayer_;
    return documentEntry<Tables::Layer>(Document->Layers(), currentLayer_->Name());
}

// Nothing is looked up here, so a name that the document lacks shows only when the getter runs.
void CadHeader::SetCurrentLayer(std::shared_ptr<Tables::Layer> value) { currentLayer_ = refuseNull(std::move(value)); }

std::shared_ptr<Tables::LineType> CadHeader::CurrentLineType() const {
    if (!Document) return currentLineType_;
    return documentEntry<Tables::LineType>(Document->LineTypes(), currentLineType_->Name());
}

void CadHeader::SetCurrentLineType(std::shared_ptr<Tables::LineType> value) { currentLineType_ = refuseNull(std::move(value)); }

std::shared_ptr<Tables::TextStyle> CadHeader::CurrentTextStyle() const {
    if (!Document) return currentTextStyle_;
    return documentEntry<Tables::TextStyle>(Document->TextStyles(), currentTextStyle_->Name());
}

void CadHeader::SetCurrentTextStyle(std::shared_ptr<Tables::TextStyle> value) { currentTextStyle_ = refuseNull(std::move(value)); }

std::shared_ptr<Tables::DimensionStyle> CadHeader::CurrentDimensionStyle() const {
    if (!Document) return currentDimensionStyle_;
    return documentEntry<Tables::DimensionStyle>(Document->DimensionStyles(), currentDimensionStyle_->Name());
}

void CadHeader::SetCurrentDimensionStyle(std::shared_ptr<Tables::DimensionStyle> value) {
    currentDimensionStyle_ = refuseNull(std::move(value));
}

// Shares the text style table with CurrentTextStyle but goes by a name of its own.
std::shared_ptr<Tables::TextStyle> CadHeader::DimensionTextStyle() const {
    if (!Document) return dimensionTextStyle_;
    return documentEntry<Tables::TextStyle>(Document->TextStyles(), dimensionTextStyle_->Name());
}

void CadHeader::SetDimensionTextStyle(std::shared_ptr<Tables::TextStyle> value) {
    dimensionTextStyle_ = refuseNull(std::move(value));
}

// With a document the lookup comes first, so if it throws, the old layer stays. Without one, a new
// layer that carries just the name is held until a document can resolve it. The other setters by
// name follow the same pattern.
void CadHeader::SetCurrentLayerName(const std::string& value) {
    currentLayer_ = Document ? documentEntry<Tables::Layer>(Document->Layers(), value)
                             : std::make_shared<Tables::Layer>(value);
}

void CadHeader::SetCurrentLineTypeName(const std::string& value) {
    currentLineType_ = Document ? documentEntry<Tables::LineType>(Document->LineTypes(), value)
                                : std::make_shared<Tables::LineType>(value);
}

void CadHeader::SetCurrentTextStyleName(const std::string& value) {
    currentTextStyle_ = Document ? documentEntry<Tables::TextStyle>(Document->TextStyles(), value)
                                 : std::make_shared<Tables::TextStyle>(value);
}

void CadHeader::SetCurrentDimensionStyleName(const std::string& value) {
    currentDimensionStyle_ = Document ? documentEntry<Tables::DimensionStyle>(Document->DimensionStyles(), value)
                                      : std::make_shared<Tables::DimensionStyle>(value);
}

void CadHeader::SetDimensionTextStyleName(const std::string& value) {
    dimensionTextStyle_ = Document ? documentEntry<Tables::TextStyle>(Document->TextStyles(), value)
                                   : std::make_shared<Tables::TextStyle>(value);
}

// The coordinate system setters do not consult the document, so the object passed in is the one
// held.
void CadHeader::SetModelSpaceUcs(std::shared_ptr<Tables::UCS> value) { modelSpaceUcs_ = refuseNull(std::move(value)); }

void CadHeader::SetModelSpaceUcsBase(std::shared_ptr<Tables::UCS> value) {
    modelSpaceUcsBase_ = refuseNull(std::move(value));
}

void CadHeader::SetPaperSpaceUcs(std::shared_ptr<Tables::UCS> value) { paperSpaceUcs_ = refuseNull(std::move(value)); }

void CadHeader::SetPaperSpaceUcsBase(std::shared_ptr<Tables::UCS> value) {
    paperSpaceUcsBase_ = refuseNull(std::move(value));
}

}  // namespace Draftel
