/*
 * Decodes the DWG header section into a CadHeader and a collection of named handles. Read checks
 * the start sentinel, takes the sizes, from R2007 on joins separate main, text and handle readers
 * into a merged one, and lets readVariables take the rows in stream order. The rows carry no
 * names: the version flags, and in one place a value just read, decide what comes next, so an
 * extra or missing read shifts what follows. Header values refused with an ArgumentException are
 * dropped and reading goes on, and a damaged section end is notified, not thrown.
 */
#include "draftel/dwg/readers/DwgHeaderReader.h"

#include <chrono>
#include <exception>
#include <optional>

#include "draftel/CadUtils.h"
#include "draftel/Color.h"
#include "draftel/Exceptions.h"
#include "draftel/dwg/readers/DwgSectionDefinition.h"
#include "draftel/io/dwg/streams/DwgMergedReader.h"
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"

namespace Draftel::IO::DWG {

using DwgStreamReaders::DwgStreamReaderBase;

// The header is filled in place through the caller's reference, so it must outlive this reader,
// while the stream reader is owned. The version is set here, before any row is read.
DwgHeaderReader::DwgHeaderReader(ACadVersion version, std::unique_ptr<IDwgStreamReader> reader, CadHeader& header)
    : DwgSectionIO(version), _reader(std::move(reader)), _header(header) {
    _header.Version = version;
}

// Positions are derived from start, the bit position after the size fields: the handle data and
// the end of the section are both found from it. Exceptions from the start sentinel, the sizes, or
// rows that do not handle them reach the caller; those from the end check are caught.
void DwgHeaderReader::Read(std::int32_t maintenanceVersion, DwgHeaderHandlesCollection& handles) {
    IDwgStreamReader& mainReader = *_reader;
    checkSentinel(mainReader, *DwgSectionDefinition::StartSentinel(SectionName()));

    const std::int64_t size = mainReader.ReadRawLong();
    // This second long is dropped, but it has to be read before start is taken, or start and the
    // positions derived from it would lie one long too early.
    if ((R2010Plus && maintenanceVersion > 3) || R2018Plus) mainReader.ReadRawLong();
    // The size counts bytes from here. With start at bit 160 and a size of 100, the end is looked
    // for at bit 160 + 100 * 8 = 960.
    const std::int64_t start = mainReader.PositionInBits();

    std::unique_ptr<IDwgStreamReader> textReader;
    std::unique_ptr<IDwgStreamReader> handleReader;
    std::unique_ptr<IDwgStreamReader> merged;
    IDwgStreamReader* reader = &mainReader;
    if (R2007Plus) {
        // The count covers this long too, because it is added to start, which was taken before the
        // read. With start 160 and bits 5000, the handles begin at bit 5160 and the text reader is
        // placed by the flag bit just before them, 5159.
        const std::int64_t bits = mainReader.ReadRawLong();
        // Each added reader gets its own clone of the stream, since main data, text and handles
        // advance independently while the rows are read. The text reader takes over the main
        // reader's encoding because the factory call passes none.
        textReader = DwgStreamReaderBase::GetStreamHandler(_version, HugeMemoryStream::Clone(mainReader.Stream()));
        textReader->SetEncoding(mainReader.Encoding());
        textReader->SetPositionByFlag(start + bits - 1);
        handleReader = DwgStreamReaderBase::GetStreamHandler(_version, HugeMemoryStream::Clone(mainReader.Stream()));
        handleReader->SetPositionInBits(start + bits);
        // The merged reader is built on three readers that stay owned outside it. Being declared
        // after the text and handle readers, it is destroyed before them.
        merged = std::make_unique<DwgMergedReader>(mainReader, *textReader, *handleReader);
        reader = merged.get();
    }

    // The main reader goes along as well because the handle seed has to be taken from it directly.
    // Before R2007 both arguments are the same object.
    readVariables(*reader, mainReader, handles);

    // The variables are stored by now, so a damaged end costs an error notification carrying the
    // exception, and the caller still gets the header and its handles.
    try {
        // The jump uses the declared size, not the place where the rows stopped, so anything left
        // unread at the end of the section is passed over. The size is held in 64 bits, which
        // keeps the multiplication by 8 from overflowing.
        mainReader.SetPositionInBits(start + size * 8);
        mainReader.ResetShift();
        checkSentinel(*reader, *DwgSectionDefinition::EndSentinel(SectionName()));
    } catch (const std::exception&) {
        notify("An error ocurred at the end of the Header reading", NotificationType::Error, std::current_exception());
    }
}

// The caller has read the row before this runs, so a refused value does not put the stream out of
// step. An ArgumentException becomes a warning that quotes the value; other exceptions pass
// through.
template <typename Setter>
void DwgHeaderReader::storeChecked(double value, Setter set) {
    try {
        set(value);
    } catch (const ArgumentException& error) {
        notify(error.Message() + " The header keeps its default instead of " + std::to_string(value) + ".",
               NotificationType::Warning);
    }
}

// An empty result tells the caller to leave the header's colour alone, so one refused colour does
// not end the reading. Only an ArgumentException is treated this way; a stream error still goes
// up.
std::optional<Color> DwgHeaderReader::readColor(IDwgStreamReader& reader) {
    try {
        return reader.ReadCmColor(false);
    } catch (const ArgumentException& error) {
        notify(error.Message() + " The header keeps its default colour.", NotificationType::Warning);
        return std::nullopt;
    }
}

// Serves the rows that hold a bare colour index instead of a full colour. The index is read
// outside the try so that the warning can name it and a failed read is not taken for a refused
// colour.
std::optional<Color> DwgHeaderReader::readColorIndex(IDwgStreamReader& reader) {
    const std::int16_t index = reader.ReadBitShort();
    try {
        return Color(index);
    } catch (const ArgumentException& error) {
        notify(error.Message() + " The header keeps its default colour instead of index " + std::to_string(index) + ".",
               NotificationType::Warning);
        return std::nullopt;
    }
}

namespace {

// No range check is made: a number that matches no enumerator is passed on like any other.
template <typename Enum, typename Value>
Enum as(Value value) {
    return static_cast<Enum>(value);
}

// The cast truncates toward zero, so a span of 1.9 ms becomes 1 ms.
std::chrono::milliseconds toMilliseconds(TimeSpan span) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(span);
}

}  // namespace

// The rows of the header section in stream order, each stored into the header variable it holds.
// Rows without a variable in the drawing model are read to keep the bit position and dropped.
void DwgHeaderReader::readVariables(IDwgStreamReader& r, IDwgStreamReader& mainReader,
                                    DwgHeaderHandlesCollection& handles) {
    CadHeader& h = _header;
    // Bit-coded rows vary in length, so dropped ones cannot be jumped over by a fixed distance:
    // each has to be decoded to find where the next one begins.
    const auto skip = [](int count, auto read) {
        for (int i = 0; i < count; ++i) read();
    };
    // The name is the key for later lookups through GetHandle. A handle stored under a name
    // already in use replaces the earlier one and keeps its place in the order.
    const auto handle = [&](const char* name) { handles.SetHandle(name, r.HandleReference()); };
    // The store runs only when a colour came back; after a refused one the header is not touched
    // and the next row is read as usual.
    const auto color = [&](auto store) {
        if (std::optional<Color> value = readColor(r)) store(*value);
    };
    // Guarded rows: a value outside the variable's range is read and skipped without a word.
    const auto ifAccepted = [](auto store) {
        try {
            store();
        } catch (const ArgumentException&) {
        }
    };
    // Takes a value that has been read already, so skipping it leaves the stream in step. The
    // range test comes first, and the setter may still refuse what passes it; neither case is
    // reported, unlike in storeChecked.
    const auto guarded = [&](bool inRange, auto store) {
        if (inRange) ifAccepted(store);
    };

    if (R2013Plus) h.RequiredVersions = static_cast<std::int64_t>(r.ReadBitLongLong());
    skip(4, [&] { r.ReadBitDouble(); });
    // Dropped texts count as much as dropped numbers: from R2007 on texts have a stream of their
    // own, and leaving these four out would hand them to the next text variables, starting with
    // the menu file name.
    skip(4, [&] { r.ReadVariableText(); });
    skip(2, [&] { r.ReadBitLong(); });
    if (R13_14Only) r.ReadBitShort();
    if (R2004Pre) r.HandleReference();  // the current viewport, not kept
    h.AssociatedDimensions = r.ReadBit();
    h.UpdateDimensionsWhileDragging = r.ReadBit();
    if (R13_14Only) r.ReadBit();  // DIMSAV: the model has no variable for it
    h.PolylineLineTypeGeneration = r.ReadBit();
    h.OrthoMode = r.ReadBit();
    h.RegenerationMode = r.ReadBit();
    h.FillMode = r.ReadBit();
    h.QuickTextMode = r.ReadBit();
    h.PaperSpaceLineTypeScaling = as<SpaceLineTypeScaling>(r.ReadBit() ? 1 : 0);
    h.LimitCheckingOn = r.ReadBit();
    if (R13_14Only) h.BlipMode = r.ReadBit();
    if (R2004Plus) r.ReadBit();
    h.UserTimer = r.ReadBit();
    h.SketchPolylines = r.ReadBit();
    h.AngularDirection = as<AngularDirection>(r.ReadBitAsShort());
    h.ShowSplineControlPoints = r.ReadBit();
    if (R13_14Only) skip(2, [&] { r.ReadBit(); });
    h.MirrorText = r.ReadBit();
    h.WorldView = r.ReadBit();
    if (R13_14Only) r.ReadBit();
    h.ShowModelSpace = r.ReadBit();
    h.PaperSpaceLimitsChecking = r.ReadBit();
    h.RetainXRefDependentVisibilitySettings = r.ReadBit();
    if (R13_14Only) r.ReadBit();
    h.DisplaySilhouetteCurves = r.ReadBit();
    h.CreateEllipseAsPolyline = r.ReadBit();
    h.ProxyGraphics = r.ReadBitShortAsBool();
    if (R13_14Only) r.ReadBitShort();
    h.SpatialIndexMaxTreeDepth = r.ReadBitShort();
    h.LinearUnitFormat = as<LinearUnitFormat>(r.ReadBitShort());
    // The read stays outside the guarded call, whose store does not run for a bad value. A
    // precision of 4 is set; a 9 is consumed, fails the test against 8, and the header keeps what
    // it had.
    const std::int16_t linearPrecision = r.ReadBitShort();
    guarded(linearPrecision >= 0 && linearPrecision <= 8, [&] { h.SetLinearUnitPrecision(linearPrecision); });
    h.AngularUnit = as<AngularUnitFormat>(r.ReadBitShort());
    const std::int16_t angularPrecision = r.ReadBitShort();
    guarded(angularPrecision >= 0 && angularPrecision <= 8, [&] { h.SetAngularUnitPrecision(angularPrecision); });
    // R13 and R14 alone carry this row, so for later versions the header's object snap mode is
    // left as constructed.
    if (R13_14Only) h.ObjectSnapMode = as<ObjectSnapMode>(r.ReadBitShort());
    h.AttributeVisibility = as<AttributeVisibilityMode>(r.ReadBitShort());
    if (R13_14Only) r.ReadBitShort();
    h.PointDisplayMode = r.ReadBitShort();
    if (R13_14Only) r.ReadBitShort();
    if (R2004Plus) skip(3, [&] { r.ReadBitLong(); });
    h.UserShort1 = r.ReadBitShort();
    h.UserShort2 = r.ReadBitShort();
    h.UserShort3 = r.ReadBitShort();
    h.UserShort4 = r.ReadBitShort();
    h.UserShort5 = r.ReadBitShort();
    h.NumberOfSplineSegments = r.ReadBitShort();
    h.SurfaceDensityU = r.ReadBitShort();
    h.SurfaceDensityV = r.ReadBitShort();
    h.SurfaceType = r.ReadBitShort();
    h.SurfaceMeshTabulationCount1 = r.ReadBitShort();
    h.SurfaceMeshTabulationCount2 = r.ReadBitShort();
    h.SplineType = as<SplineType>(r.ReadBitShort());
    h.ShadeEdge = as<ShadeEdgeType>(r.ReadBitShort());
    h.ShadeDiffuseToAmbientPercentage = r.ReadBitShort();
    h.UnitMode = r.ReadBitShort();
    h.MaxViewportCount = r.ReadBitShort();
    const std::int16_t isolines = r.ReadBitShort();
    // Both limits are included: 2047 is stored, 2048 is skipped.
    guarded(isolines >= 0 && isolines <= 2047, [&] { h.SetSurfaceIsolineCount(isolines); });
    h.CurrentMultiLineJustification = as<VerticalAlignmentType>(r.ReadBitShort());
    const std::int16_t textQuality = r.ReadBitShort();
    guarded(textQuality >= 0 && textQuality <= 100, [&] { h.SetTextQuality(textQuality); });
    h.LineTypeScale = r.ReadBitDouble();
    h.TextHeightDefault = r.ReadBitDouble();
    h.TraceWidthDefault = r.ReadBitDouble();
    h.SketchIncrement = r.ReadBitDouble();
    h.FilletRadius = r.ReadBitDouble();
    h.ThicknessDefault = r.ReadBitDouble();
    h.AngleBase = r.ReadBitDouble();
    h.PointDisplaySize = r.ReadBitDouble();
    h.PolylineWidthDefault = r.ReadBitDouble();
    h.UserDouble1 = r.ReadBitDouble();
    h.UserDouble2 = r.ReadBitDouble();
    h.UserDouble3 = r.ReadBitDouble();
    h.UserDouble4 = r.ReadBitDouble();
    h.UserDouble5 = r.ReadBitDouble();
    h.ChamferDistance1 = r.ReadBitDouble();
    h.ChamferDistance2 = r.ReadBitDouble();
    h.ChamferLength = r.ReadBitDouble();
    h.ChamferAngle = r.ReadBitDouble();
    // A stored 0.0 falls below 0.01 and is skipped. A NaN is skipped too, since it fails both
    // comparisons.
    const double facetResolution = r.ReadBitDouble();
    guarded(facetResolution >= 0.01 && facetResolution <= 10.0, [&] { h.SetFacetResolution(facetResolution); });
    h.CurrentMultilineScale = r.ReadBitDouble();
    h.CurrentEntityLinetypeScale = r.ReadBitDouble();
    h.MenuFileName = r.ReadVariableText();
    h.CreateDateTime = r.ReadDateTime();
    h.UpdateDateTime = r.ReadDateTime();
    // The drawing stores its dates in universal time, which the DXF header also carries as such.
    h.UniversalCreateDateTime = h.CreateDateTime.LocalToUniversal();
    h.UniversalUpdateDateTime = h.UpdateDateTime.LocalToUniversal();
    if (R2004Plus) skip(3, [&] { r.ReadBitLong(); });
    h.TotalEditingTime = toMilliseconds(r.ReadTimeSpan());
    h.UserElapsedTimeSpan = toMilliseconds(r.ReadTimeSpan());
    color([&](const Color& c) { h.CurrentEntityColor = c; });
    // Read through r, the seed would from R2007 on use up the first entry of the handle stream,
    // and CLAYER and the names after it would each get the handle of the row that follows theirs.
    h.HandleSeed = mainReader.HandleReference();  // always in the main stream
    handle("CLAYER");
    handle("TEXTSTYLE");
    handle("CELTYPE");
    // A name that the version does not carry is never entered into the collection, so asking for
    // it gives nullopt and it does not appear among the names.
    if (R2007Plus) handle("CMATERIAL");
    handle("DIMSTYLE");
    handle("CMLSTYLE");
    if (R2000Plus) h.ViewportDefaultViewScaleFactor = r.ReadBitDouble();
    h.PaperSpaceInsertionBase = r.Read3BitDouble();
    h.PaperSpaceExtMin = r.Read3BitDouble();
    h.PaperSpaceExtMax = r.Read3BitDouble();
    // The limits are pairs of raw doubles, while the points around them are triples of bit-coded
    // doubles. The two encodings differ in length, so one read cannot stand in for the other.
    h.PaperSpaceLimitsMin = r.Read2RawDouble();
    h.PaperSpaceLimitsMax = r.Read2RawDouble();
    h.SetPaperSpaceElevation(r.ReadBitDouble());
    h.SetPaperSpaceUcsOrigin(r.Read3BitDouble());
    h.SetPaperSpaceUcsXAxis(r.Read3BitDouble());
    h.SetPaperSpaceUcsYAxis(r.Read3BitDouble());
    handle("UCSNAME_PSPACE");
    // From R2000 on the orthographic type sits between its two handles, followed by six origins in
    // the order top, bottom, left, right, front, back. The model space rows below repeat this
    // pattern, so a change to one run usually concerns the other.
    if (R2000Plus) {
        handle("PUCSORTHOREF");
        h.PaperSpaceUcsOrthographicType = r.ReadBitShort();
        handle("PUCSBASE");
        h.PaperSpaceOrthographicTopDOrigin = r.Read3BitDouble();
        h.PaperSpaceOrthographicBottomDOrigin = r.Read3BitDouble();
        h.PaperSpaceOrthographicLeftDOrigin = r.Read3BitDouble();
        h.PaperSpaceOrthographicRightDOrigin = r.Read3BitDouble();
        h.PaperSpaceOrthographicFrontDOrigin = r.Read3BitDouble();
        h.PaperSpaceOrthographicBackDOrigin = r.Read3BitDouble();
    }
    h.ModelSpaceInsertionBase = r.Read3BitDouble();
    h.ModelSpaceExtMin = r.Read3BitDouble();
    h.ModelSpaceExtMax = r.Read3BitDouble();
    h.ModelSpaceLimitsMin = r.Read2RawDouble();
    h.ModelSpaceLimitsMax = r.Read2RawDouble();
    h.SetElevation(r.ReadBitDouble());
    h.SetModelSpaceOrigin(r.Read3BitDouble());
    h.SetModelSpaceXAxis(r.Read3BitDouble());
    h.SetModelSpaceYAxis(r.Read3BitDouble());
    handle("UCSNAME_MSPACE");
    if (R2000Plus) {
        handle("UCSORTHOREF");
        h.UcsOrthographicType = r.ReadBitShort();
        handle("UCSBASE");
        h.ModelSpaceOrthographicTopDOrigin = r.Read3BitDouble();
        h.ModelSpaceOrthographicBottomDOrigin = r.Read3BitDouble();
        h.ModelSpaceOrthographicLeftDOrigin = r.Read3BitDouble();
        h.ModelSpaceOrthographicRightDOrigin = r.Read3BitDouble();
        h.ModelSpaceOrthographicFrontDOrigin = r.Read3BitDouble();
        h.ModelSpaceOrthographicBackDOrigin = r.Read3BitDouble();
        // R13 and R14 drawings hold these two texts further down, after the dimension line gap;
        // the same setters are called there.
        h.SetDimensionPostFix(r.ReadVariableText());
        h.SetDimensionAlternateDimensioningSuffix(r.ReadVariableText());
    }
    // The older layout keeps the dimension flags and small numbers together here, many of them as
    // single raw characters. From R2000 on many of the same settings come as bit shorts spread
    // over several later blocks, so a setting often has two reads that must each match their own
    // version.
    if (R13_14Only) {
        h.SetDimensionGenerateTolerances(r.ReadBit());
        h.SetDimensionLimitsGeneration(r.ReadBit());
        h.SetDimensionTextInsideHorizontal(r.ReadBit());
        h.SetDimensionTextOutsideHorizontal(r.ReadBit());
        h.SetDimensionSuppressFirstExtensionLine(r.ReadBit());
        h.SetDimensionSuppressSecondExtensionLine(r.ReadBit());
        h.SetDimensionAlternateUnitDimensioning(r.ReadBit());
        h.SetDimensionTextOutsideExtensions(r.ReadBit());
        h.SetDimensionSeparateArrowBlocks(r.ReadBit());
        h.SetDimensionTextInsideExtensions(r.ReadBit());
        h.SetDimensionSuppressOutsideExtensions(r.ReadBit());
        h.SetDimensionAlternateUnitDecimalPlaces(r.ReadRawChar());
        h.SetDimensionZeroHandling(as<ZeroHandling>(r.ReadRawChar()));
        h.SetDimensionSuppressFirstDimensionLine(r.ReadBit());
        h.SetDimensionSuppressSecondDimensionLine(r.ReadBit());
        h.SetDimensionToleranceAlignment(as<Tables::ToleranceAlignment>(r.ReadRawChar()));
        h.SetDimensionTextHorizontalAlignment(as<Tables::DimensionTextHorizontalAlignment>(r.ReadRawChar()));
        h.SetDimensionFit(r.ReadRawChar());
        h.SetDimensionCursorUpdate(r.ReadBit());
        h.SetDimensionToleranceZeroHandling(as<ZeroHandling>(r.ReadRawChar()));
        h.SetDimensionAlternateUnitZeroHandling(as<ZeroHandling>(r.ReadRawChar()));
        h.SetDimensionAlternateUnitToleranceZeroHandling(as<ZeroHandling>(r.ReadRawChar()));
        h.SetDimensionTextVerticalAlignment(as<Tables::DimensionTextVerticalAlignment>(r.ReadRawChar()));
        h.SetDimensionUnit(r.ReadBitShort());
        h.SetDimensionAngularDimensionDecimalPlaces(r.ReadBitShort());
        h.SetDimensionDecimalPlaces(r.ReadBitShort());
        h.SetDimensionToleranceDecimalPlaces(r.ReadBitShort());
        h.SetDimensionAlternateUnitFormat(as<LinearUnitFormat>(r.ReadBitShort()));
        h.SetDimensionAlternateUnitToleranceDecimalPlaces(r.ReadBitShort());
        // From R2000 on the text style handle comes after the dimension values instead, under the
        // same name, so lookups need not care about the version.
        handle("DIMTXSTY");
    }
    // The value is read while the arguments are evaluated, before the setter can refuse it. Scale,
    // arrow size and text height are reported when refused, where the guarded rows stay silent.
    storeChecked(r.ReadBitDouble(), [&](double v) { h.SetDimensionScaleFactor(v); });
    storeChecked(r.ReadBitDouble(), [&](double v) { h.SetDimensionArrowSize(v); });
    h.SetDimensionExtensionLineOffset(r.ReadBitDouble());
    h.SetDimensionLineIncrement(r.ReadBitDouble());
    h.SetDimensionExtensionLineExtension(r.ReadBitDouble());
    h.SetDimensionRounding(r.ReadBitDouble());
    h.SetDimensionLineExtension(r.ReadBitDouble());
    h.SetDimensionPlusTolerance(r.ReadBitDouble());
    h.SetDimensionMinusTolerance(r.ReadBitDouble());
    if (R2007Plus) {
        h.SetDimensionFixedExtensionLineLength(r.ReadBitDouble());
        const double jogAngle = r.ReadBitDouble();
        // The style's own check rounds the angle to six decimals and keeps 5 and 90 degrees out.
        ifAccepted([&] { h.SetDimensionJoggedRadiusDimensionTransverseSegmentAngle(jogAngle); });
        h.SetDimensionTextBackgroundFillMode(as<Tables::DimensionTextBackgroundFillMode>(r.ReadBitShort()));
        color([&](const Color& c) { h.SetDimensionTextBackgroundColor(c); });
    }
    if (R2000Plus) {
        h.SetDimensionGenerateTolerances(r.ReadBit());
        h.SetDimensionLimitsGeneration(r.ReadBit());
        h.SetDimensionTextInsideHorizontal(r.ReadBit());
        h.SetDimensionTextOutsideHorizontal(r.ReadBit());
        h.SetDimensionSuppressFirstExtensionLine(r.ReadBit());
        h.SetDimensionSuppressSecondExtensionLine(r.ReadBit());
        // The vertical alignment and zero handling are bit shorts here but raw characters in the
        // R13 and R14 block. Mixing up the two reads would consume the wrong number of bits.
        h.SetDimensionTextVerticalAlignment(as<Tables::DimensionTextVerticalAlignment>(r.ReadBitShort()));
        h.SetDimensionZeroHandling(as<ZeroHandling>(r.ReadBitShort()));
        h.SetDimensionAngularZeroHandling(as<AngularZeroHandling>(r.ReadBitShort()));
    }
    if (R2007Plus) h.SetDimensionArcLengthSymbolPosition(as<Tables::ArcLengthSymbolPosition>(r.ReadBitShort()));
    storeChecked(r.ReadBitDouble(), [&](double v) { h.SetDimensionTextHeight(v); });
    h.SetDimensionCenterMarkSize(r.ReadBitDouble());
    h.SetDimensionTickSize(r.ReadBitDouble());
    h.SetDimensionAlternateUnitScaleFactor(r.ReadBitDouble());
    h.SetDimensionLinearScaleFactor(r.ReadBitDouble());
    h.SetDimensionTextVerticalPosition(r.ReadBitDouble());
    h.SetDimensionToleranceScaleFactor(r.ReadBitDouble());
    h.SetDimensionLineGap(r.ReadBitDouble());
    if (R13_14Only) {
        h.SetDimensionPostFix(r.ReadVariableText());
        h.SetDimensionAlternateDimensioningSuffix(r.ReadVariableText());
        // These versions name the dimension blocks by text. From R2000 on the blocks are given by
        // handle instead, stored as DIMBLK, DIMBLK1 and DIMBLK2, and these three header names are
        // not filled.
        h.DimensionBlockName = r.ReadVariableText();
        h.DimensionBlockNameFirst = r.ReadVariableText();
        h.DimensionBlockNameSecond = r.ReadVariableText();
    }
    if (R2000Plus) {
        h.SetDimensionAlternateUnitRounding(r.ReadBitDouble());
        h.SetDimensionAlternateUnitDimensioning(r.ReadBit());
        h.SetDimensionAlternateUnitDecimalPlaces(r.ReadBitShort());
        h.SetDimensionTextOutsideExtensions(r.ReadBit());
        h.SetDimensionSeparateArrowBlocks(r.ReadBit());
        h.SetDimensionTextInsideExtensions(r.ReadBit());
        h.SetDimensionSuppressOutsideExtensions(r.ReadBit());
    }
    // Each of the three colours is read and judged separately, so a refused line colour still lets
    // the extension line and text colours through.
    color([&](const Color& c) { h.SetDimensionLineColor(c); });
    color([&](const Color& c) { h.SetDimensionExtensionLineColor(c); });
    color([&](const Color& c) { h.SetDimensionTextColor(c); });
    if (R2000Plus) {
        h.SetDimensionAngularDimensionDecimalPlaces(r.ReadBitShort());
        h.SetDimensionDecimalPlaces(r.ReadBitShort());
        h.SetDimensionToleranceDecimalPlaces(r.ReadBitShort());
        h.SetDimensionAlternateUnitFormat(as<LinearUnitFormat>(r.ReadBitShort()));
        h.SetDimensionAlternateUnitToleranceDecimalPlaces(r.ReadBitShort());
        h.SetDimensionAngularUnit(as<AngularUnitFormat>(r.ReadBitShort()));
        h.SetDimensionFractionFormat(as<FractionFormat>(r.ReadBitShort()));
        h.SetDimensionLinearUnitFormat(as<LinearUnitFormat>(r.ReadBitShort()));
        // The row holds a character code: 46 gives a full stop and 44 a comma.
        h.SetDimensionDecimalSeparator(static_cast<char16_t>(r.ReadBitShort()));
        h.SetDimensionTextMovement(as<Tables::TextMovement>(r.ReadBitShort()));
        h.SetDimensionTextHorizontalAlignment(as<Tables::DimensionTextHorizontalAlignment>(r.ReadBitShort()));
        h.SetDimensionSuppressFirstExtensionLine(r.ReadBit());
        h.SetDimensionSuppressSecondExtensionLine(r.ReadBit());
        h.SetDimensionToleranceAlignment(as<Tables::ToleranceAlignment>(r.ReadBitShort()));
        h.SetDimensionToleranceZeroHandling(as<ZeroHandling>(r.ReadBitShort()));
        h.SetDimensionAlternateUnitZeroHandling(as<ZeroHandling>(r.ReadBitShort()));
        h.SetDimensionAlternateUnitToleranceZeroHandling(as<ZeroHandling>(r.ReadBitShort()));
        h.SetDimensionCursorUpdate(r.ReadBit());
        h.SetDimensionDimensionTextArrowFit(as<Tables::TextArrowFitType>(r.ReadBitShort()));
    }
    if (R2007Plus) h.SetDimensionIsExtensionLineLengthFixed(r.ReadBit());
    if (R2010Plus) {
        // The bit selects the enumerator with value 1 when set and the one with value 0 when
        // clear.
        h.SetDimensionTextDirection(as<Tables::TextDirection>(r.ReadBit() ? 1 : 0));
        h.SetDimensionAltMzf(r.ReadBitDouble());
        h.SetDimensionAltMzs(r.ReadVariableText());
        h.SetDimensionMzf(r.ReadBitDouble());
        h.SetDimensionMzs(r.ReadVariableText());
    }
    if (R2000Plus) {
        // The order of these calls pairs names with handles, because the stream gives no hint
        // which handle is which. Swapping two lines would swap their objects without any error.
        handle("DIMTXSTY");
        handle("DIMLDRBLK");
        handle("DIMBLK");
        handle("DIMBLK1");
        handle("DIMBLK2");
    }
    if (R2007Plus) {
        handle("DIMLTYPE");
        handle("DIMLTEX1");
        handle("DIMLTEX2");
    }
    if (R2000Plus) {
        h.SetDimensionLineWeight(as<LineWeightType>(r.ReadBitShort()));
        h.SetExtensionLineWeight(as<LineWeightType>(r.ReadBitShort()));
    }
    // These handles serve more than lookups: DwgReader passes the values of the whole collection
    // to the object reader, followed by any additional handles set on it. GetHandles lists them in
    // the order the names are first set here.
    handle("BLOCK_CONTROL_OBJECT");
    handle("LAYER_CONTROL_OBJECT");
    handle("STYLE_CONTROL_OBJECT");
    handle("LINETYPE_CONTROL_OBJECT");
    handle("VIEW_CONTROL_OBJECT");
    handle("UCS_CONTROL_OBJECT");
    handle("VPORT_CONTROL_OBJECT");
    handle("APPID_CONTROL_OBJECT");
    handle("DIMSTYLE_CONTROL_OBJECT");
    // Later versions have no such row. Reading it for them would take the handle meant for
    // DICTIONARY_ACAD_GROUP and shift the ones after it.
    if (R13_15Only) handle("VIEWPORT_ENTITY_HEADER_CONTROL_OBJECT");
    handle("DICTIONARY_ACAD_GROUP");
    handle("DICTIONARY_ACAD_MLINESTYLE");
    handle("DICTIONARY_NAMED_OBJECTS");
    if (R2000Plus) {
        h.StackedTextAlignment = r.ReadBitShort();
        h.StackedTextSizePercentage = r.ReadBitShort();
        h.HyperLinkBase = r.ReadVariableText();
        h.StyleSheetName = r.ReadVariableText();
        handle("DICTIONARY_LAYOUTS");
        handle("DICTIONARY_PLOTSETTINGS");
        handle("DICTIONARY_PLOTSTYLES");
    }
    if (R2004Plus) {
        handle("DICTIONARY_MATERIALS");
        handle("DICTIONARY_COLORS");
    }
    if (R2007Plus) handle("DICTIONARY_VISUALSTYLE");
    if (R2013Plus) handle("DICTIONARY_VISUALSTYLE");
    if (R2000Plus) {
        storeFlags(r.ReadBitLong());
        h.InsUnits = as<Tables::UnitsType>(r.ReadBitShort());
        h.CurrentEntityPlotStyle = as<EntityPlotStyleType>(r.ReadBitShort());
        // This is the one read that depends on a value and not on the version, so the plot style
        // has to be stored before the test. A plot style of another kind is followed directly by
        // the fingerprint text, with no handle in between.
        if (h.CurrentEntityPlotStyle == EntityPlotStyleType::ByObjectId) handle("CPSNID");
        h.FingerPrintGuid = r.ReadVariableText();
        h.VersionGuid = r.ReadVariableText();
    }
    if (R2004Plus) {
        h.EntitySortingFlags = as<ObjectSortingFlags>(r.ReadByte());
        h.IndexCreationFlags = as<IndexCreationFlags>(r.ReadByte());
        h.HideText = r.ReadByte();
        h.ExternalReferenceClippingBoundaryType = as<XClipFrameType>(r.ReadByte());
        h.DimensionAssociativity = as<DimensionAssociation>(r.ReadByte());
        h.HaloGapPercentage = r.ReadByte();
        // A refused index leaves the header's colour as it was. These two rows are plain indices,
        // so readColor, which expects a full colour, would not fit them.
        if (std::optional<Color> obscured = readColorIndex(r)) h.ObscuredColor = *obscured;
        if (std::optional<Color> interfere = readColorIndex(r)) h.InterfereColor = *interfere;
        h.ObscuredType = r.ReadByte();
        h.IntersectionDisplay = r.ReadByte();
        h.ProjectName = r.ReadVariableText();
    }
    // These five handles are read for every version, after the version-dependent blocks above.
    handle("PAPER_SPACE");
    handle("MODEL_SPACE");
    handle("BYLAYER");
    handle("BYBLOCK");
    handle("CONTINUOUS");
    if (R2007Plus) {
        h.CameraDisplayObjects = r.ReadBit();
        skip(2, [&] { r.ReadBitLong(); });
        r.ReadBitDouble();
        // The accepted range is 1 to 30 with both ends included: 30.0 is stored, 30.5 is read and
        // skipped.
        const double stepsPerSecond = r.ReadBitDouble();
        guarded(stepsPerSecond >= 1.0 && stepsPerSecond <= 30.0, [&] { h.SetStepsPerSecond(stepsPerSecond); });
        h.StepSize = r.ReadBitDouble();
        h.Dw3DPrecision = r.ReadBitDouble();
        h.LensLength = r.ReadBitDouble();
        h.CameraHeight = r.ReadBitDouble();
        h.SolidsRetainHistory = r.ReadRawChar();
        h.ShowSolidsHistory = r.ReadRawChar();
        h.SweptSolidWidth = r.ReadBitDouble();
        h.SweptSolidHeight = r.ReadBitDouble();
        h.DraftAngleFirstCrossSection = r.ReadBitDouble();
        h.DraftAngleSecondCrossSection = r.ReadBitDouble();
        h.DraftMagnitudeFirstCrossSection = r.ReadBitDouble();
        h.DraftMagnitudeSecondCrossSection = r.ReadBitDouble();
        h.SolidLoftedShape = r.ReadBitShort();
        h.LoftedObjectNormals = r.ReadRawChar();
        h.Latitude = r.ReadBitDouble();
        h.Longitude = r.ReadBitDouble();
        h.NorthDirection = r.ReadBitDouble();
        h.TimeZone = r.ReadBitLong();
        h.DisplayLightGlyphs = r.ReadRawChar();
        r.ReadRawChar();
        h.DwgUnderlayFramesVisibility = r.ReadRawChar();
        h.DgnUnderlayFramesVisibility = r.ReadRawChar();
        r.ReadBit();
        // The interference colour was already set from a plain index in the R2004 block. This full
        // colour replaces it from R2007 on, and if it is refused the earlier one stays.
        color([&](const Color& c) { h.InterfereColor = c; });
        handle("INTERFEREOBJVS");
        handle("INTERFEREVPVS");
        handle("DRAGVS");
        h.ShadowMode = as<ShadowMode>(r.ReadByte());
        // Nothing is read after this row. Read then moves to the end by the section's size, so
        // this position does not have to coincide with the end sentinel.
        h.ShadowPlaneLocation = r.ReadBitDouble();
    }
}

// Unpacks one long that carries several settings. With flags 0x0A1D the low five bits give 0x1D,
// or 29, as the line weight index; 0x200 is set, so line weights are not displayed; 0x400 is
// clear, so XEdit is true; 0x800 is set, so ExtendedNames is true.
void DwgHeaderReader::storeFlags(std::int32_t flags) {
    // The mask limits the index to 0 through 31 before the narrowing cast, so no bit is lost.
    // ToValue turns that index into the line weight the header holds.
    _header.CurrentEntityLineWeight = CadUtils::ToValue(static_cast<std::uint8_t>(flags & 0x1F));
    _header.EndCaps = static_cast<std::int16_t>(flags & 0x60);
    _header.JoinStyle = static_cast<std::int16_t>(flags & 0x180);
    // These two bits are stored inverted: a set bit switches line-weight display and in-place
    // reference editing off (every drawing of the corpus agrees with its reference DXF only so).
    _header.DisplayLineWeight = (flags & 0x200) == 0;
    _header.XEdit = (flags & 0x400) == 0;
    _header.ExtendedNames = (flags & 0x800) != 0;
    _header.PlotStyleMode = static_cast<std::int16_t>(flags & 0x2000);
    _header.LoadOLEObject = (flags & 0x4000) != 0;
}

}  // namespace Draftel::IO::DWG
