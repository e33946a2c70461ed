#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draftel/CadDocument.h"
#include "draftel/Entities/Viewport.h"
#include "draftel/INamedCadObject.h"
#include "draftel/Objects/Collections/LayoutCollection.h"
#include "draftel/Objects/Collections/MaterialCollection.h"
#include "draftel/Objects/Collections/TableStyleCollection.h"
#include "draftel/Objects/Layout.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"

using namespace Draftel;

namespace {

std::string describe(const CadObject& object) {
    std::string text = object.ObjectName();
    if (const auto* named = dynamic_cast<const INamedCadObject*>(&object)) {
        text.push_back(':');
        text.append(named->Name());
    }
    return text;
}

// What a new drawing holds, in the order that fixes its handles: the nine tables, the root with its
// fourteen standard dictionaries, the defaults of the bound collections (the dictionary of PDF
// definitions is made while binding), the default table records, then model and paper space, each
// layout before the record it brings with it and the record's begin and end markers (and, for paper
// space, the paper viewport). The default
// multiline style's element and the default multileader style bring their "ByLayer" line type and
// "Standard" text style into the still empty tables, so the tables' own defaults add only the rest.
// The table style "Standard" follows the multileader style; the three materials come last.
const std::vector<std::string> newDrawing = {
    "BLOCK_RECORD", "LAYER", "DIMSTYLE", "STYLE", "LTYPE", "VIEW", "UCS", "VPORT", "APPID",
    "DICTIONARY:ROOT",
    "DICTIONARY:ACAD_COLOR", "DICTIONARY:ACAD_GROUP", "DICTIONARY:ACAD_LAYOUT", "DICTIONARY:ACAD_MATERIAL",
    "DICTIONARY:ACAD_SORTENTS", "DICTIONARY:ACAD_MLEADERSTYLE", "DICTIONARY:ACAD_MLINESTYLE",
    "DICTIONARY:ACAD_TABLESTYLE", "DICTIONARY:ACAD_PLOTSETTINGS", "DICTIONARY:AcDbVariableDictionary",
    "DICTIONARY:ACAD_SCALELIST", "DICTIONARY:ACAD_VISUALSTYLE", "DICTIONARY:ACAD_IMAGE_DICT",
    "DICTIONARY:ACAD_FIELDLIST",
    "SCALE:1:1", "SCALE:1:2", "SCALE:1:4", "SCALE:1:5", "SCALE:1:8", "SCALE:1:10", "SCALE:1:16", "SCALE:1:20",
    "SCALE:1:30", "SCALE:1:40", "SCALE:1:50", "SCALE:1:100", "SCALE:2:1", "SCALE:4:1", "SCALE:8:1", "SCALE:10:1",
    "SCALE:100:1",
    "MLINESTYLE:Standard", "LTYPE:ByLayer", "MLEADERSTYLE:Standard", "STYLE:Standard", "TABLESTYLE:Standard",
    "DICTIONARY:ACAD_PDFDEFINITIONS",
    "DICTIONARYVAR:CMLEADERSTYLE", "DICTIONARYVAR:CANNOSCALE", "DICTIONARYVAR:CTABLESTYLE",
    "DICTIONARYVAR:WIPEOUTFRAME", "DICTIONARYVAR:CVIEWDETAILSTYLE", "DICTIONARYVAR:CVIEWSECTIONSTYLE",
    "MATERIAL:Global", "MATERIAL:ByLayer", "MATERIAL:ByBlock",
    "APPID:ACAD", "LTYPE:ByBlock", "LTYPE:Continuous", "LAYER:0", "DIMSTYLE:Standard", "VPORT:*Active",
    "LAYOUT:Model", "BLOCK_RECORD:*Model_Space", "BLOCK", "ENDBLK",
    "LAYOUT:Layout1", "BLOCK_RECORD:*Paper_Space", "BLOCK", "ENDBLK", "VIEWPORT",
};

TEST(NewDrawing, HoldsTheDefaultObjectsInHandleOrder) {
    CadDocument document;
    std::vector<std::string> found;
    std::uint64_t expectedHandle = 1;
    for (const auto& object : document.Objects()) {
        EXPECT_EQ(object->Handle(), expectedHandle++) << describe(*object);
        found.push_back(describe(*object));
    }
    ASSERT_EQ(found.size(), newDrawing.size());
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], newDrawing[i]) << "handle " << i + 1;
    EXPECT_EQ(document.Header->HandleSeed, newDrawing.size() + 1);
}

TEST(NewDrawing, ModelAndPaperLayoutsPointAtTheirRecords) {
    CadDocument document;
    const auto model = document.Layouts()->Dictionary()->GetEntry<Objects::Layout>("Model");
    const auto paper = document.Layouts()->Dictionary()->GetEntry<Objects::Layout>("Layout1");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(model->AssociatedBlock(), document.ModelSpace());
    EXPECT_EQ(document.ModelSpace()->Layout(), model);
    EXPECT_EQ(paper->AssociatedBlock(), (*document.BlockRecords())["*Paper_Space"]);
    EXPECT_EQ(paper->AssociatedBlock()->Layout(), paper);
    EXPECT_EQ(model->TabOrder, 0);
    EXPECT_EQ(paper->TabOrder, 1);
    EXPECT_FALSE(model->IsPaperSpace());
    EXPECT_TRUE(paper->IsPaperSpace());
    EXPECT_EQ(model->Document(), &document);
    EXPECT_EQ(model->Owner(), document.Layouts()->Dictionary().get());

    // The paper viewport covers the A4 sheet.
    const auto entities = paper->AssociatedBlock()->Entities().Items();
    ASSERT_EQ(entities.size(), 1u);
    const auto viewport = std::dynamic_pointer_cast<Entities::Viewport>(entities[0]);
    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(viewport->Width, 297.0);
    EXPECT_EQ(viewport->Height, 210.0);
    EXPECT_EQ(viewport->Center, Vexmath::XYZ(148.5, 105, 0));
    EXPECT_TRUE(document.ModelSpace()->Entities().Items().empty());
}

// The collection's default entry, which users of a removed style fall back to.
struct TableStylesWithDefault : Objects::Collections::TableStyleCollection {
    using TableStyleCollection::getDefaultEntry;
    using TableStyleCollection::TableStyleCollection;
};

TEST(NewDrawing, HoldsTheStandardTableStyleAsDefaultAndTheThreeMaterials) {
    CadDocument document;
    const auto standard = document.TableStyles()->Dictionary()->GetEntry<Objects::TableStyle>("Standard");
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->Document(), &document);
    EXPECT_EQ(TableStylesWithDefault(document.TableStyles()->Dictionary()).getDefaultEntry(), standard);
    std::vector<std::string> materials;
    for (const auto& entry : document.Materials()->Dictionary()->Entries()) materials.push_back(entry->Name());
    EXPECT_EQ(materials, (std::vector<std::string>{"Global", "ByLayer", "ByBlock"}));

    // Without its "Standard" entry the collection has no default.
    CadDocument other;
    other.TableStyles()->Remove("Standard");
    EXPECT_EQ(TableStylesWithDefault(other.TableStyles()->Dictionary()).getDefaultEntry(), nullptr);
}

TEST(NewDrawing, DefaultsAgainAddNothing) {
    CadDocument document;
    const std::size_t count = document.ObjectCount();
    document.CreateDefaults();
    EXPECT_EQ(document.ObjectCount(), count);
}

}  // namespace
