/*
 * Checks the drawing header from two sides: through its own properties and through the map of
 * named system variables that get and set the same values. Many values are not stored in the
 * header itself but in a record it points to, such as a layer, a coordinate system or the
 * dimension override style, so the tests write on one side and read on the other. Range checks
 * have to refuse a bad value and keep the old one, whichever side the call comes from. A header
 * that belongs to a document looks its current entries up in that document's tables, while a free
 * header makes them itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/CadHeader.h"
#include "draftel/CadSystemVariable.h"
#include "draftel/CadUtils.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/Collections/LayersTable.h"

using namespace Draftel;

namespace {

// Turns a missing name into an exception that carries the name, where using the null result
// directly would crash the test. The returned reference points into the map, so callers keep the
// map in a local variable for as long as they use it.
const CadSystemVariable& variable(const Vexutil::Collections::InsertionOrderedMap<std::string, CadSystemVariable>& map,
                                  const std::string& name) {
    const CadSystemVariable* found = map.Find(name);
    if (!found) throw KeyNotFoundException(name);
    return *found;
}

// 32 lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12.
bool isGuidText(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The 32 digits and four hyphens make 36 characters. Groups of 8, 4, 4 and 4 put the
        // hyphens at 8, 13, 18 and 23.
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        // Works both ways: a hyphen is required at those places and refused at the others.
        if (hyphenPlace != (c == '-')) return false;
        if (!hyphenPlace && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string upper(std::string text) {
    // The cast is needed because toupper is undefined for the negative values a plain char can
    // hold.
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

TEST(HeaderVersion, MaintenanceVersionFollowsTheVersion) {
    struct Case {
        ACadVersion version;
        std::int16_t maintenance;
    };
    const Case cases[] = {{ACadVersion::AC1014, 0},  {ACadVersion::AC1015, 20},  {ACadVersion::AC1018, 104},
                          {ACadVersion::AC1021, 50}, {ACadVersion::AC1024, 226}, {ACadVersion::AC1027, 125},
                          {ACadVersion::AC1032, 228}};
    for (const auto& c : cases) {
        // The maintenance number has to come out the same whether the version is given at
        // construction or set later, where it replaces the number of the default version.
        CadHeader header(c.version);
        EXPECT_EQ(header.MaintenanceVersion, c.maintenance) << ToString(c.version);
        CadHeader changed;
        changed.SetVersion(c.version);
        EXPECT_EQ(changed.MaintenanceVersion, c.maintenance) << ToString(c.version);
    }
    CadHeader header(ACadVersion::AC1018);
    EXPECT_EQ(header.ToString(), "AC1018");
    // Setting the version as text has to update both fields, just like setting the enum value.
    header.SetVersionString("AC1027");
    EXPECT_EQ(header.Version, ACadVersion::AC1027);
    EXPECT_EQ(header.MaintenanceVersion, 125);
}

TEST(HeaderDefaults, NewHeaderHoldsFreshIdentityAndDefaultEntries) {
    // Two headers are needed to show that the identifiers are generated for each one and not
    // shared constants.
    CadHeader a;
    CadHeader b;
    EXPECT_TRUE(isGuidText(a.FingerPrintGuid)) << a.FingerPrintGuid;
    EXPECT_TRUE(isGuidText(a.VersionGuid)) << a.VersionGuid;
    EXPECT_NE(a.FingerPrintGuid, b.FingerPrintGuid);
    EXPECT_NE(a.FingerPrintGuid, a.VersionGuid);
    // Creation and update time start equal, which calls for one clock reading used for both; two
    // readings could differ slightly.
    EXPECT_EQ(a.CreateDateTime, a.UpdateDateTime);
    EXPECT_EQ(a.UniversalCreateDateTime, a.UniversalUpdateDateTime);

    EXPECT_EQ(a.CurrentLayerName(), "0");
    EXPECT_EQ(a.CurrentLineTypeName(), "ByLayer");
    EXPECT_EQ(a.CurrentTextStyleName(), "Standard");
    EXPECT_EQ(a.CurrentDimensionStyleName(), "Standard");
    EXPECT_EQ(a.DimensionTextStyleName(), "Standard");
    EXPECT_EQ(a.DimensionstyleOverrides()->Name(), "override");
    EXPECT_EQ(a.UcsName(), "");
    EXPECT_EQ(a.ModelSpaceXAxis(), Vexmath::XYZ::AxisX);
    EXPECT_EQ(a.PaperSpaceUcsYAxis(), Vexmath::XYZ::AxisY);
    EXPECT_EQ(a.ObjectSnapMode, static_cast<ObjectSnapMode>(4133));
    EXPECT_EQ(a.SurfaceIsolineCount(), 4);
    EXPECT_EQ(a.TextQuality(), 50);
}

// Out of range and, for doubles, not a number: refused with the variable's message, old value kept.
TEST(HeaderRanges, SettersRefuseValuesOutsideTheirRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* variable;
        std::vector<DxfValue> accepted;
        std::vector<DxfValue> refused;
        const char* message;
    };
    // The accepted values are the limits themselves and the refused ones lie just outside. Values
    // are given in the type the variable works with, 16-bit integers for the precisions and
    // doubles for the other two. Not-a-number is false in any ordered comparison, so a check that
    // merely asks "below minimum or above maximum" would let it through.
    const Case cases[] = {
        {"$AUPREC", {std::int16_t{0}, std::int16_t{8}}, {std::int16_t{9}, std::int16_t{-1}},
         "AUPREC valid values are from 0 to 8"},
        {"$LUPREC", {std::int16_t{0}, std::int16_t{8}}, {std::int16_t{9}, std::int16_t{-1}},
         "LUPREC valid values are from 0 to 8"},
        {"$FACETRES", {0.01, 10.0}, {0.0099, 10.0001, nan}, "FACETRES valid values are from 0.01 to 10.0"},
        {"$STEPSPERSEC", {1.0, 30.0}, {0.999, 30.5, nan}, "STEPSPERSEC valid values are from 1 to 30"},
    };
    const auto map = GetHeaderMap();
    for (const auto& c : cases) {
        CadHeader header;
        const auto& v = variable(map, c.variable);
        for (const auto& value : c.accepted) {
            v.SetValue(header, value);
            EXPECT_EQ(v.GetValue(header), value) << c.variable;
        }
        // Read after the accepted values were set, so this is the last of them, for instance 8 for
        // $AUPREC. A setter that clamped or reset the value on refusal would be caught.
        const DxfValue kept = v.GetValue(header);
        for (const auto& value : c.refused) {
            EXPECT_RAISES(ArgumentOutOfRangeException, v.SetValue(header, value), c.message) << c.variable;
            EXPECT_EQ(v.GetValue(header), kept) << c.variable;
        }
    }

    // These two limits are tried through the setters directly. The text quality is not in the
    // variable list, as the map test further down confirms.
    CadHeader header;
    EXPECT_RAISES(ArgumentOutOfRangeException, header.SetSurfaceIsolineCount(2048),
                  "ISOLINES valid values are from 0 to 2047");
    header.SetSurfaceIsolineCount(2047);
    EXPECT_RAISES(ArgumentOutOfRangeException, header.SetTextQuality(-1), "TEXTQLTY valid values are from 0 to 100");
    header.SetTextQuality(100);
    EXPECT_EQ(header.SurfaceIsolineCount(), 2047);
    EXPECT_EQ(header.TextQuality(), 100);
    try {
        header.SetAngularUnitPrecision(9);
    } catch (const ArgumentOutOfRangeException& error) {
        // The error names the property, while its message speaks of the variable.
        EXPECT_EQ(error.ParamName(), "AngularUnitPrecision");
    }
}

TEST(HeaderCurrentEntries, FreeHeaderMakesEntriesDocumentHeaderLooksThemUp) {
    CadHeader free;
    // Without a document there is no table to search, so the header makes a layer of that name,
    // and that layer belongs to no document.
    free.SetCurrentLayerName("walls");
    EXPECT_EQ(free.CurrentLayer()->Name(), "walls");
    EXPECT_EQ(free.CurrentLayer()->Document(), nullptr);

    CadDocument document;
    auto& header = *document.Header;
    EXPECT_RAISES(KeyNotFoundException, header.SetCurrentLayerName("walls"),
                  "The given key 'walls' was not present in the dictionary.");
    // The failed lookup must leave the current layer as it was.
    EXPECT_EQ(header.CurrentLayerName(), "0");

    auto walls = std::make_shared<Tables::Layer>("walls");
    document.Layers()->Add(walls);
    // The lookup ignores case. The name then reads back as "walls" because it comes from the layer
    // found and not from the text passed in.
    header.SetCurrentLayerName("WALLS");
    EXPECT_EQ(header.CurrentLayer(), walls);
    EXPECT_EQ(header.CurrentLayerName(), "walls");
    // Reads look the entry up anew: a held entry whose name the document lost is a missing key.
    header.SetCurrentLayer(std::make_shared<Tables::Layer>("gone"));
    EXPECT_THROW(header.CurrentLayer(), KeyNotFoundException);
    // Null is refused at once, so the current text style stays "Standard".
    EXPECT_THROW(header.SetCurrentTextStyle(nullptr), ArgumentNullException);
    EXPECT_EQ(header.CurrentTextStyleName(), "Standard");
}

TEST(HeaderCoordinateSystems, ViewsFollowTheirRecords) {
    CadHeader header;
    auto original = header.ModelSpaceUcs();
    // This renames the record in place and does not replace it, which is why the pointer taken
    // before sees the new name.
    header.SetUcsName("plan");
    EXPECT_EQ(original->Name(), "plan");

    auto other = std::make_shared<Tables::UCS>("front");
    other->Origin = Vexmath::XYZ(1, 2, 3);
    // Now the record itself is exchanged, and the name and origin have to be read from the new
    // one.
    header.SetModelSpaceUcs(other);
    EXPECT_EQ(header.UcsName(), "front");
    const auto map = GetHeaderMap();
    const auto& origin = variable(map, "$UCSORG");
    EXPECT_EQ(origin.GetValue(header), DxfValue(Vexmath::XYZ(1, 2, 3)));
    // A point is split over group codes: 20 picks the second coordinate and 30 the third, so (1,
    // 2, 3) gives 2 and 3.
    EXPECT_EQ(origin.GetSystemValue(20, header), DxfValue(2.0));
    EXPECT_EQ(origin.GetSystemValue(30, header), DxfValue(3.0));

    // The elevation is written through to the paper space record; the header has no separate copy
    // that could drift apart.
    header.SetPaperSpaceElevation(4.5);
    EXPECT_EQ(header.PaperSpaceUcs()->Elevation, 4.5);
    EXPECT_THROW(header.SetPaperSpaceUcs(nullptr), ArgumentNullException);
}

TEST(HeaderMap, ListsEveryVariableOnceInPropertyNameOrder) {
    const auto map = GetHeaderMap();
    // The count is fixed on purpose: adding or removing a variable has to be matched here.
    ASSERT_EQ(map.Count(), 255u);
    std::vector<std::string> names;
    // The map iterates in insertion order, so the collected names show the order in which it was
    // built.
    map.ForEach([&](const std::string& name, const CadSystemVariable&) { names.push_back(name); });
    // The version leads; the rest follow their property names.
    EXPECT_EQ(names[0], "$ACADVER");
    EXPECT_EQ(names[1], "$ANGBASE");
    EXPECT_EQ(names[2], "$ANGDIR");
    EXPECT_EQ(names[3], "$AUNITS");
    EXPECT_EQ(names[4], "$AUPREC");
    // $DIMLDRBLK comes before $DIMASO because the sort key is the property name, which differs
    // from the variable name.
    EXPECT_EQ(names[5], "$DIMLDRBLK");
    EXPECT_EQ(names[6], "$DIMASO");
    EXPECT_EQ(std::count(names.begin(), names.end(), "$ACADVER"), 1);

    std::set<std::string> properties;
    std::set<std::string> ignored;
    std::string previous;
    for (const auto& info : HeaderVariables()) {
        // Strictly less, ignoring case, proves both the order and that no property is listed
        // twice. The empty starting value sorts before the first name.
        EXPECT_LT(upper(previous), upper(info.PropertyName)) << info.PropertyName;
        previous = info.PropertyName;
        properties.insert(info.PropertyName);
        if (info.ReferenceType == DxfReferenceType::Ignored) ignored.insert(info.Name);
    }
    // The version is absent from this list, although the map begins with $ACADVER.
    EXPECT_EQ(properties.count("Version"), 0u);
    EXPECT_EQ(properties.count("TextQuality"), 0u);
    // Comparing whole sets catches a variable wrongly marked as ignored as well as one that lost
    // the mark.
    EXPECT_EQ(ignored, (std::set<std::string>{"$ACADMAINTVER", "$DIMTFILLCLR", "$LASTSAVEDBY", "$REQUIREDVERSIONS"}));
}

TEST(HeaderMap, SystemValuesAsTheWriterNeedsThem) {
    CadHeader header;
    const auto map = GetHeaderMap();
    // An unset text gives an empty value, which is not the same as an empty string; a writer can
    // tell the two apart.
    EXPECT_EQ(variable(map, "$HYPERLINKBASE").GetValue(header), DxfValue());
    header.HyperLinkBase = "http://example.invalid/";
    EXPECT_EQ(variable(map, "$HYPERLINKBASE").GetValue(header), DxfValue(std::string("http://example.invalid/")));
    EXPECT_EQ(variable(map, "$ACADVER").GetValue(header), DxfValue(std::string("AC1032")));
    EXPECT_EQ(variable(map, "$LUNITS").GetValue(header), DxfValue(std::int16_t{2}));
    // Variables that refer to a table entry give its name, not the entry itself.
    EXPECT_EQ(variable(map, "$CLAYER").GetValue(header), DxfValue(std::string("0")));
    EXPECT_EQ(variable(map, "$LIMMAX").GetSystemValue(20, header), DxfValue(0.0));

    header.CurrentEntityColor = Color(255, 0, 0);
    // The same red is read in two ways: through $CECOLOR it becomes colour index 1, through
    // $DIMCLRD it yields -1.
    EXPECT_EQ(variable(map, "$CECOLOR").GetSystemValue(62, header), DxfValue(std::int16_t{1}));
    header.SetDimensionLineColor(Color(255, 0, 0));
    EXPECT_EQ(variable(map, "$DIMCLRD").GetSystemValue(70, header), DxfValue(std::int16_t{-1}));

    // Dates travel as Julian day numbers and come back unchanged to the millisecond.
    const DateTime moment{2024, 2, 29, 13, 45, 7, 250};
    // A double holding a present-day Julian day number resolves about 40 microseconds, enough to
    // recover the 250 milliseconds if the result is rounded. The leap day also tests the calendar
    // arithmetic.
    variable(map, "$TDCREATE").SetValue(header, CadUtils::ToJulianCalendar(moment));
    EXPECT_EQ(header.CreateDateTime, moment);
    // Durations count in days, so 1.5 is 36 hours.
    variable(map, "$TDINDWG").SetValue(header, 1.5);
    EXPECT_EQ(header.TotalEditingTime, std::chrono::hours(36));
}

TEST(HeaderDimensionVariables, ViewsReadAndWriteTheOverrideStyle) {
    CadHeader header;
    const auto map = GetHeaderMap();
    struct Default {
        const char* variable;
        DxfValue value;
    };
    // The defaults are written in the type each variable is expected to give, such as an unsigned
    // byte for $DIMTZIN, a UTF-16 character for $DIMDSEP and a 32-bit integer for $DIMTAD.
    const Default defaults[] = {{"$DIMASZ", 0.18},   {"$DIMTXT", 0.18},
                                {"$DIMGAP", 0.625},  {"$DIMALTF", 25.4},
                                {"$DIMJOGANG", std::numbers::pi / 4},
                                {"$DIMTZIN", std::uint8_t{8}},
                                {"$DIMDSEP", u'.'},  {"$DIMLWD", std::int16_t{-2}},
                                {"$DIMTAD", std::int32_t{1}}};
    for (const auto& d : defaults) EXPECT_EQ(variable(map, d.variable).GetValue(header), d.value) << d.variable;

    const auto& style = header.DimensionstyleOverrides();
    // The header setter writes into the override style, so the style's own range check applies and
    // its message comes through unchanged. After the refused -1 both still hold 2.5.
    header.SetDimensionArrowSize(2.5);
    EXPECT_EQ(style->ArrowSize(), 2.5);
    EXPECT_RAISES(ArgumentOutOfRangeException, header.SetDimensionArrowSize(-1),
                  "The ArrowSize must be equals or greater than zero.");
    EXPECT_EQ(header.DimensionArrowSize(), 2.5);
    // The opposite direction: a change made on the style shows through the header variable without
    // any further call.
    style->PostFix = "<> mm";
    EXPECT_EQ(variable(map, "$DIMPOST").GetValue(header), DxfValue(std::string("<> mm")));

    // Choosing another current dimension style, by name or by object, must not reset the
    // overrides, which live in a style of their own. The arrow size and postfix set above
    // therefore survive.
    header.SetCurrentDimensionStyleName("iso");
    header.SetCurrentDimensionStyle(std::make_shared<Tables::DimensionStyle>("other"));
    EXPECT_EQ(header.DimensionArrowSize(), 2.5);
    EXPECT_EQ(header.DimensionPostFix(), "<> mm");
}

TEST(DimensionStyleChecks, RangeSettersRefuseAndKeep) {
    // The jog angle is held in radians although its error message speaks of degrees, so the limits
    // below are converted.
    const double degree = std::numbers::pi / 180;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        // Pointers to the setter and getter let one loop test properties that differ just in their
        // limits and message.
        void (Tables::DimensionStyle::*set)(double);
        double (Tables::DimensionStyle::*get)() const;
        std::vector<double> accepted;
        std::vector<double> refused;
        const char* message;
    };
    // Zero is allowed for arrow size and scale but not for text height. For the jog angle 5 and 90
    // degrees are themselves valid, while 1e-5 radians outside either limit is refused.
    const Case cases[] = {
        {"arrow", &Tables::DimensionStyle::SetArrowSize, &Tables::DimensionStyle::ArrowSize, {0.0, 3.0},
         {-0.001, nan}, "The ArrowSize must be equals or greater than zero."},
        {"scale", &Tables::DimensionStyle::SetScaleFactor, &Tables::DimensionStyle::ScaleFactor, {0.0, 2.0},
         {-1.0, nan}, "The ScaleFactor must be equals or greater than zero."},
        {"text", &Tables::DimensionStyle::SetTextHeight, &Tables::DimensionStyle::TextHeight, {0.001, 5.0},
         {0.0, -2.0, nan}, "The TextHeight must be greater than zero."},
        {"jog", &Tables::DimensionStyle::SetJoggedRadiusDimensionTransverseSegmentAngle,
         &Tables::DimensionStyle::JoggedRadiusDimensionTransverseSegmentAngle,
         {5 * degree, 5 * degree + 6e-7, 45 * degree, 89.99 * degree, 90 * degree},
         {4 * degree, 5 * degree - 1e-5, 90 * degree + 1e-5, 120 * degree, nan},
         "The JoggedRadiusDimensionTransverseSegmentAngle must be in range of 5 to 90 degrees."},
    };
    for (const auto& c : cases) {
        Tables::DimensionStyle style("s");
        for (double value : c.accepted) {
            (style.*c.set)(value);
            // The exact comparison shows that an accepted value is stored as given, without
            // rounding or clamping to a limit.
            EXPECT_EQ((style.*c.get)(), value) << c.what;
        }
        // Holds the last accepted value, for instance 90 degrees for the jog angle, which has to
        // survive each refused call.
        const double kept = (style.*c.get)();
        for (double value : c.refused) {
            EXPECT_RAISES(ArgumentOutOfRangeException, (style.*c.set)(value), c.message) << c.what << " " << value;
            EXPECT_EQ((style.*c.get)(), kept) << c.what;
        }
    }
}
