#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ByteStream.h"
#include "CorpusFiles.h"
#include "ReferenceEntities.h"
#include "draftel/CadDocument.h"
#include "draftel/Objects/Group.h"
#include "draftel/Objects/Layout.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Objects/XRecord.h"
#include "draftel/Tables/DimensionStyle.h"
#include "draftel/Tables/UCS.h"
#include "draftel/Tables/VPort.h"
#include "draftel/Tables/View.h"
#include "draftel/dwg/readers/DwgReader.h"
#include "draftel/util/CaseInsensitive.h"

// Dimension styles, viewport records, views, coordinate systems, groups, layouts and extended records
// of the corpus drawings, held to their reference DXF by handle.
namespace {

using namespace Draftel;

// A number of the record, when it has the code, compared with the value read.
void expectNumber(const refdxf::Record& record, int code, double read) {
    const std::string text = record.value(code);
    if (text.empty()) return;
    const double expected = std::stod(text);
    EXPECT_NEAR(read, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << "group " << code;
}

using Check = std::function<void(const refdxf::Record&, const std::shared_ptr<CadObject>&)>;

template <typename T>
std::shared_ptr<T> as(const std::shared_ptr<CadObject>& object) {
    auto typed = std::dynamic_pointer_cast<T>(object);
    EXPECT_TRUE(typed) << "the object read is a " << object->ObjectName();
    return typed;
}

void checkDimensionStyle(const refdxf::Record& record, const std::shared_ptr<CadObject>& object) {
    const auto style = as<Tables::DimensionStyle>(object);
    if (!style) return;
    EXPECT_TRUE(Vexutil::Text::EqualsIgnoreCase(style->Name(), record.value(2))) << style->Name();
    expectNumber(record, 40, style->ScaleFactor());
    expectNumber(record, 41, style->ArrowSize());
    expectNumber(record, 42, style->ExtensionLineOffset);
    expectNumber(record, 43, style->DimensionLineIncrement);
    expectNumber(record, 44, style->ExtensionLineExtension);
    expectNumber(record, 140, style->TextHeight());
    expectNumber(record, 141, style->CenterMarkSize);
    expectNumber(record, 147, style->DimensionLineGap);
    expectNumber(record, 73, style->TextInsideHorizontal ? 1 : 0);
    expectNumber(record, 74, style->TextOutsideHorizontal ? 1 : 0);
    expectNumber(record, 77, static_cast<double>(style->TextVerticalAlignment));
    expectNumber(record, 78, static_cast<double>(style->ZeroHandling));
    expectNumber(record, 271, style->DecimalPlaces);
}

void checkVPort(const refdxf::Record& record, const std::shared_ptr<CadObject>& object) {
    const auto vport = as<Tables::VPort>(object);
    if (!vport) return;
    EXPECT_TRUE(Vexutil::Text::EqualsIgnoreCase(vport->Name(), record.value(2))) << vport->Name();
    // The view itself (centre, height, aspect) follows the window of the program that saved the
    // reference; the drawing aids do not.
    expectNumber(record, 11, vport->TopRight.X);
    expectNumber(record, 14, vport->SnapSpacing.X);
    expectNumber(record, 24, vport->SnapSpacing.Y);
    expectNumber(record, 15, vport->GridSpacing.X);
}

void checkView(const refdxf::Record& record, const std::shared_ptr<CadObject>& object) {
    const auto view = as<Tables::View>(object);
    if (!view) return;
    EXPECT_TRUE(Vexutil::Text::EqualsIgnoreCase(view->Name(), record.value(2))) << view->Name();
    expectNumber(record, 40, view->Height);
    expectNumber(record, 41, view->Width);
    expectNumber(record, 10, view->Center.X);
    expectNumber(record, 12, view->Target.X);
}

void checkUcs(const refdxf::Record& record, const std::shared_ptr<CadObject>& object) {
    const auto ucs = as<Tables::UCS>(object);
    if (!ucs) return;
    EXPECT_TRUE(Vexutil::Text::EqualsIgnoreCase(ucs->Name(), record.value(2))) << ucs->Name();
    expectNumber(record, 10, ucs->Origin.X);
    expectNumber(record, 20, ucs->Origin.Y);
    expectNumber(record, 11, ucs->XAxis.X);
    expectNumber(record, 22, ucs->YAxis.Y);
}

void checkGroup(const refdxf::Record& record, const std::shared_ptr<CadObject>& object) {
    const auto group = as<Objects::Group>(object);
    if (!group) return;
    EXPECT_EQ(group->Description, record.value(300));
    expectNumber(record, 71, group->Selectable ? 1 : 0);
    // Every entity the group holds is one the reference lists.
    const auto listed = record.values(340);
    for (const auto& entity : group->Entities()) {
        const std::uint64_t handle = entity->Handle();
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const std::string& text) {
            return std::stoull(text, nullptr, 16) == handle;
        })) << handle;
    }
}

// The groups of a record from the subclass marker `from` on, up to the next marker.
refdxf::Record subclassPart(const refdxf::Record& record, const std::string& from) {
    refdxf::Record part{record.type, {}};
    bool inside = false;
    for (const auto& group : record.groups) {
        if (group.code == 100) inside = group.value == from;
        else if (inside) part.groups.push_back(group);
    }
    return part;
}

void expectPlotSettings(const refdxf::Record& record, const Objects::PlotSettings& settings) {
    const auto plot = subclassPart(record, "AcDbPlotSettings");
    EXPECT_EQ(settings.PageName, plot.value(1));
    EXPECT_EQ(settings.PaperSize, plot.value(4));
    EXPECT_EQ(settings.StyleSheet.value_or(""), plot.value(7));
    expectNumber(plot, 40, settings.UnprintableMargin.Left);
    expectNumber(plot, 41, settings.UnprintableMargin.Bottom);
    expectNumber(plot, 42, settings.UnprintableMargin.Right);
    expectNumber(plot, 43, settings.UnprintableMargin.Top);
    expectNumber(plot, 44, settings.PaperWidth);
    expectNumber(plot, 45, settings.PaperHeight);
    expectNumber(plot, 142, settings.NumeratorScale());
    expectNumber(plot, 143, settings.DenominatorScale());
    expectNumber(plot, 147, settings.StandardScale);
    expectNumber(plot, 148, settings.PaperImageOriginX);
    expectNumber(plot, 149, settings.PaperImageOriginY);
    expectNumber(plot, 70, static_cast<double>(settings.Flags));
    expectNumber(plot, 72, static_cast<double>(settings.PaperUnits));
    expectNumber(plot, 73, static_cast<double>(settings.PaperRotation));
    expectNumber(plot, 74, static_cast<double>(settings.PlotType));
    expectNumber(plot, 75, static_cast<double>(settings.ScaledFit));
}

void checkPlotSettings(const refdxf::Record& record, const std::shared_ptr<CadObject>& object) {
    if (const auto settings = as<Objects::PlotSettings>(object)) expectPlotSettings(record, *settings);
}

void checkLayout(const refdxf::Record& record, const std::shared_ptr<CadObject>& object) {
    const auto layout = as<Objects::Layout>(object);
    if (!layout) return;
    expectPlotSettings(record, *layout);
    const auto own = subclassPart(record, "AcDbLayout");
    EXPECT_EQ(layout->Name(), own.value(1));
    expectNumber(own, 70, static_cast<double>(layout->LayoutFlags));
    expectNumber(own, 71, layout->TabOrder);
    expectNumber(own, 10, layout->MinLimits.X);
    expectNumber(own, 21, layout->MaxLimits.Y);
    expectNumber(own, 12, layout->InsertionBasePoint.X);
    expectNumber(own, 16, layout->XAxis.X);
    expectNumber(own, 27, layout->YAxis.Y);
    // The layout and its block record point at each other.
    const auto record330 = own.value(330);
    ASSERT_FALSE(record330.empty());
    const auto block = layout->AssociatedBlock();
    ASSERT_TRUE(block) << layout->Name() << " has no block record";
    EXPECT_EQ(block->Handle(), std::stoull(record330, nullptr, 16));
    EXPECT_EQ(block->Layout(), layout);
    if (layout->LastActiveViewport) {
        EXPECT_EQ(layout->LastActiveViewport->Handle(), std::stoull(own.value(331), nullptr, 16));
    }
}

// The entries of an extended record: every group after its subclass marker and cloning flag. A DXF
// file splits binary data into lines of 127 bytes, so a run of binary chunks counts as one entry; its
// bytes are not compared, since the program that saved a reference re-renders the layout
// thumbnails some records hold.
void compareXRecordCodes(const refdxf::Record& record, const std::shared_ptr<CadObject>& object, bool referenceMayBeCut);

void checkXRecord(const refdxf::Record& record, const std::shared_ptr<CadObject>& object) {
    compareXRecordCodes(record, object, false);
}

// An R13 or R14 reference keeps only the start of the round-trip records that later versions attach
// to viewports (the program that saved it cut them to what those versions hold).
void checkXRecordOfAnOldReference(const refdxf::Record& record, const std::shared_ptr<CadObject>& object) {
    compareXRecordCodes(record, object, true);
}

void compareXRecordCodes(const refdxf::Record& record, const std::shared_ptr<CadObject>& object, bool referenceMayBeCut) {
    const auto xrecord = as<Objects::XRecord>(object);
    if (!xrecord) return;
    const auto add = [](std::vector<int>& list, int code) {
        if (code != 310 || list.empty() || list.back() != 310) list.push_back(code);
    };
    std::vector<int> codes;
    bool inside = false;
    bool flagSeen = false;
    for (const auto& group : record.groups) {
        if (group.code == 100 && group.value == "AcDbXrecord") {
            inside = true;
            continue;
        }
        if (!inside) continue;
        if (group.code == 280 && !flagSeen) {
            flagSeen = true;
            continue;
        }
        add(codes, group.code);
    }
    std::vector<int> read;
    for (const auto& entry : xrecord->Entries()) add(read, entry->Code());
    if (referenceMayBeCut && read.size() > codes.size()) read.resize(codes.size());
    EXPECT_EQ(read, codes);
}

TEST(TableReadersOfTheCorpus, StylesViewsGroupsLayoutsAndExtendedRecordsMatchTheReferenceByHandle) {
    const std::map<std::string, Check> tableChecks{
        {"DIMSTYLE", checkDimensionStyle}, {"VPORT", checkVPort}, {"VIEW", checkView}, {"UCS", checkUcs}};
    const std::map<std::string, Check> objectChecks{{"GROUP", checkGroup},
                                                    {"XRECORD", checkXRecord},
                                                    {"LAYOUT", checkLayout},
                                                    {"PLOTSETTINGS", checkPlotSettings}};
    std::map<std::string, int> compared;
    for (const auto& path : corpus::drawings({"AC1012", "AC1014", "AC1015", "AC1018", "AC1021", "AC1024", "AC1027", "AC1032"})) {
        const auto reference = corpus::referenceOf(path);
        if (!corpus::fs::exists(reference)) continue;
        SCOPED_TRACE(path.string());
        const auto bytes = corpus::readFile(path);
        const auto document = IO::DwgReader(streamOf(bytes)).Read();
        const std::uint64_t seed = IO::DwgReader(streamOf(bytes)).ReadHeader()->HandleSeed;
        const auto groups = dxf::readGroups(reference);

        // Objects nothing references are never read: `required` says whether the record must be there.
        const auto compare = [&](const refdxf::Record& record, const Check& check, int handleCode, bool required) {
            const std::string handleText = record.value(handleCode);
            if (handleText.empty()) return;
            SCOPED_TRACE(record.type + " " + handleText + " " + record.value(2));
            const std::uint64_t handle = std::stoull(handleText, nullptr, 16);
            // The program that saved the reference made objects of its own, at or above the drawing's seed.
            if (handle >= seed) return;
            const auto object = document->GetCadObject(handle);
            if (!object && !required) return;
            ASSERT_TRUE(object) << "not read";
            ++compared[record.type];
            check(record, object);
        };
        for (const auto& [table, check] : tableChecks) {
            // Dimension style records carry their handle under 105.
            for (const auto& record : refdxf::tableRecords(groups, table)) compare(record, check, table == "DIMSTYLE" ? 105 : 5, true);
        }
        // The program that saved this reference rewrote its round-trip records, reusing handles of
        // the drawing for other objects.
        const bool objectsRenumbered = path.parent_path().filename() == "AC1024" && path.filename() == "lrd__Leader.dwg";
        for (const auto& record : refdxf::recordsOf(dxf::section(groups, "OBJECTS"))) {
            if (objectsRenumbered) break;
            const auto check = objectChecks.find(record.type);
            if (check == objectChecks.end()) continue;
            const bool oldReference = path.parent_path().filename() == "AC1012" || path.parent_path().filename() == "AC1014";
            compare(record, oldReference && record.type == "XRECORD" ? Check(checkXRecordOfAnOldReference) : check->second,
                    5, false);
        }
    }
    if (compared.empty()) GTEST_SKIP() << "no drawing with a reference DXF under " << corpus::root();
    for (const std::string type : {"DIMSTYLE", "VPORT", "XRECORD", "LAYOUT"}) EXPECT_GT(compared[type], 0) << type;
}

}  // namespace
