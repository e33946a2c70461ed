/*
 * Checks how a document, its tables and the objects that refer to table records stay consistent.
 * An object outside a document has private records. On joining one, its references move to the
 * table entries of the same name, or its own record is added if there is none; on leaving, it gets
 * separate copies again. ReferenceCount shows that each user is filed once under the right name
 * through all of this. Further tests cover layers, line types, blocks, viewports and cloning.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "TestObjects.h"
#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/BookColor.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Objects/Material.h"
#include "draftel/Entities/TextEntity.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/AppIdsTable.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/Tables/Collections/UCSTable.h"
#include "draftel/Tables/Collections/VPortsTable.h"
#include "draftel/Tables/Collections/ViewsTable.h"

using namespace Draftel;
using namespace Draftel::Tables;
using namespace Draftel::Tables::Collections;

namespace {

// The order of this list is the order in which the tables are created, and handles are given out
// in that order from 1: BLOCK_RECORD gets 1, APPID gets 9 and the root dictionary gets 10.
// Creating a table earlier or later would change the handles of a new document.
TEST(NewDocument, TablesNumberedInCreationOrder) {
    CadDocument document;
    const std::vector<std::pair<const CadObject*, const char*>> tables = {
        {document.BlockRecords().get(), "BLOCK_RECORD"}, {document.Layers().get(), "LAYER"},
        {document.DimensionStyles().get(), "DIMSTYLE"},  {document.TextStyles().get(), "STYLE"},
        {document.LineTypes().get(), "LTYPE"},           {document.Views().get(), "VIEW"},
        {document.UCSs().get(), "UCS"},                  {document.VPorts().get(), "VPORT"},
        {document.AppIds().get(), "APPID"},
    };
    for (std::size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i].first->Handle(), i + 1) << tables[i].second;
        EXPECT_EQ(tables[i].first->ObjectName(), tables[i].second);
        EXPECT_EQ(tables[i].first->Owner(), &document);
    }
    EXPECT_EQ(document.RootDictionary()->Handle(), 10u);
    EXPECT_EQ(document.RootDictionary()->Owner(), &document);
    std::uint64_t highest = 0;
    // The seed is the next free handle, so it has to be one above the highest in use. A lower seed
    // would give a handle out twice.
    for (const auto& object : document.Objects()) highest = std::max(highest, object->Handle());
    EXPECT_EQ(document.Header->HandleSeed, highest + 1);

    // The default layer refers to the document's own "Continuous".
    const auto layer0 = (*document.Layers())["0"];
    // Compares pointers: the layer must share the table's record, not hold a line type that only
    // has the same name.
    EXPECT_EQ(layer0->LineType(), (*document.LineTypes())["Continuous"]);
    EXPECT_TRUE(document.LineTypes()->Contains("ByBlock"));
    EXPECT_TRUE(document.VPorts()->Contains("*Active"));
    EXPECT_TRUE(document.AppIds()->Contains("ACAD"));
    EXPECT_TRUE(document.DimensionStyles()->Contains("Standard"));
    EXPECT_EQ(document.ModelSpace()->Name(), "*Model_Space");
    EXPECT_TRUE(document.BlockRecords()->Contains("*Paper_Space"));
}

// The document's own tables are permanent, and the message names the full class of the table in
// question.
TEST(NewDocument, TablesCannotBeUnregistered) {
    CadDocument document;
    EXPECT_RAISES(InvalidOperationException, document.UnregisterCollection(*document.Layers()),
                  "The collection Draftel.Tables.Collections.LayersTable cannot be removed from a document.");
    EXPECT_RAISES(InvalidOperationException, document.UnregisterCollection(*document.VPorts()),
                  "The collection Draftel.Tables.Collections.VPortsTable cannot be removed from a document.");
    // A document made with false starts without the default records, so asking for its model space
    // fails on the lookup instead of returning null.
    CadDocument empty(false);
    EXPECT_RAISES(KeyNotFoundException, empty.ModelSpace(),
                  "The given key '*Model_Space' was not present in the dictionary.");
}

// An entity outside a document still answers with usable records, here a layer that belongs to no
// table. Code that reads the layer needs no null check, which is also why null is refused when
// setting it.
TEST(EntityReferences, FreeEntityDefaults) {
    TestObjects::Marker entity;
    EXPECT_EQ(entity.Layer()->Name(), "0");
    EXPECT_EQ(entity.LineType()->Name(), "ByLayer");
    EXPECT_EQ(entity.Color, Color::ByLayer);
    EXPECT_EQ(entity.LineWeight, LineWeightType::ByLayer);
    EXPECT_EQ(entity.LineTypeScale, 1.0);
    EXPECT_TRUE(entity.Transparency.IsByLayer());
    EXPECT_FALSE(entity.IsInvisible);
    EXPECT_FALSE(entity.HasProxyGeometries());
    EXPECT_EQ(entity.Layer()->Owner(), nullptr);
    EXPECT_THROW(entity.SetLayer(nullptr), ArgumentNullException);
}

TEST(EntityReferences, JoiningTakesTheTablesEntries) {
    CadDocument document;
    auto entity = std::make_shared<TestObjects::Marker>();
    // Adding the entity to a block of the document is what registers it; from here on its layer
    // and line type are the objects in the tables.
    document.ModelSpace()->Entities().Add(entity);
    EXPECT_EQ(entity->Document(), &document);
    EXPECT_EQ(entity->Layer(), (*document.Layers())["0"]);
    EXPECT_EQ(entity->LineType(), (*document.LineTypes())["ByLayer"]);

    // A new name adds that very object; a second object of the same name leaves the first in place.
    auto walls = std::make_shared<Layer>("WALLS");
    entity->SetLayer(walls);
    EXPECT_EQ((*document.Layers())["walls"], walls);
    EXPECT_EQ(walls->Document(), &document);
    auto otherWalls = std::make_shared<Layer>("walls");
    // Names are matched without regard to case, so this finds the existing WALLS. The entity stays
    // on that record, the new object is left out of the document, and the user is not counted a
    // second time.
    entity->SetLayer(otherWalls);
    EXPECT_EQ(entity->Layer(), walls);
    EXPECT_EQ(otherWalls->Document(), nullptr);
    EXPECT_EQ(document.Layers()->ReferenceCount("WALLS"), 1u);

    // Renaming the record keeps the entity on it.
    walls->SetName("PARTITIONS");
    EXPECT_EQ(entity->Layer(), walls);
    // The users move to the new key together with the record, so the count can be read under the
    // new name.
    EXPECT_EQ(document.Layers()->ReferenceCount("PARTITIONS"), 1u);
}

TEST(EntityReferences, TableAdoptsAMissingEntry) {
    CadDocument document(false);
    // The header holds the handle seed, so it is put in place before anything is registered.
    document.Header = std::make_shared<CadHeader>();
    auto lineTypes = std::make_shared<LineTypesTable>();
    auto layers = std::make_shared<LayersTable>();
    document.RegisterCollection(*lineTypes);
    document.RegisterCollection(*layers);
    auto owner = std::make_shared<TestObjects::Marker>();
    // The collection keeps referring to its owner, which is therefore declared first and destroyed
    // last.
    CadObjectCollection<TestObjects::Marker> entities(*owner);
    document.RegisterCollection(entities);
    auto entity = std::make_shared<TestObjects::Marker>();
    // Reading the line type here makes the entity's private default before it joins. The table has
    // no ByLayer yet, so it takes over this very object; a copy would leave the pointer held here
    // outside the table.
    const auto ownLineType = entity->LineType();
    entities.Add(entity);
    EXPECT_EQ((*lineTypes)["ByLayer"], ownLineType);
    EXPECT_EQ(entity->LineType(), ownLineType);
}

// An entity whose default layer and line type nobody has looked at yet still lands on the table's
// records, gives a table that lacks one a record of the default's name, and leaves with its own.
TEST(EntityReferences, UnreadDefaultsFollowTheReferenceRule) {
    CadDocument document(false);
    document.Header = std::make_shared<CadHeader>();
    auto lineTypes = std::make_shared<LineTypesTable>();
    auto layers = std::make_shared<LayersTable>();
    auto zero = std::make_shared<Layer>("0");
    // The layers table already has a "0" when the entity arrives, while the line types table stays
    // empty. One test thus covers both finding an entry and supplying a missing one.
    layers->Add(zero);
    document.RegisterCollection(*lineTypes);
    document.RegisterCollection(*layers);
    auto owner = std::make_shared<TestObjects::Marker>();
    CadObjectCollection<TestObjects::Marker> entities(*owner);
    document.RegisterCollection(entities);

    auto entity = std::make_shared<TestObjects::Marker>();
    entities.Add(entity);
    EXPECT_EQ(entity->Layer(), zero);
    // Still one layer: the entity was attached to the existing record and did not bring in a
    // second "0".
    EXPECT_EQ(layers->Count(), 1);
    EXPECT_EQ(layers->ReferenceCount("0"), 1u);
    ASSERT_TRUE(lineTypes->Contains("ByLayer"));
    EXPECT_EQ(entity->LineType(), (*lineTypes)["ByLayer"]);
    EXPECT_EQ(entity->LineType()->Document(), &document);
    EXPECT_EQ(lineTypes->ReferenceCount("ByLayer"), 1u);

    // On leaving, the entity is taken out of both registers and falls back to records of its own.
    // The table's layer stays where it is, now without users.
    entities.Remove(entity);
    EXPECT_EQ(layers->ReferenceCount("0"), 0u);
    EXPECT_EQ(lineTypes->ReferenceCount("ByLayer"), 0u);
    EXPECT_NE(entity->Layer(), zero);
    EXPECT_EQ(entity->Layer()->Name(), "0");
    EXPECT_EQ(entity->Layer()->Document(), nullptr);

    // Outside a document the default is one private object, kept once made.
    auto free = std::make_shared<TestObjects::Marker>();
    free->Layer()->SetColor(Color(std::int16_t{3}));
    EXPECT_EQ(free->Layer(), free->Layer());
    EXPECT_EQ(free->Layer()->Color(), Color(std::int16_t{3}));
    // Two free entities do not share their default layer, so the colour set on one cannot reach
    // the other.
    EXPECT_NE(free->Layer(), std::make_shared<TestObjects::Marker>()->Layer());
}

TEST(EntityReferences, DetachedEntityHoldsDistinctClones) {
    CadDocument document;
    auto entity = std::make_shared<TestObjects::Marker>();
    document.ModelSpace()->Entities().Add(entity);
    const auto tableLayer = entity->Layer();
    // The document's own block markers may use layer "0" too, so the count is compared with this
    // earlier value and not with a fixed number.
    const auto usersBefore = document.Layers()->ReferenceCount("0");
    document.ModelSpace()->Entities().Remove(entity);
    EXPECT_EQ(entity->Document(), nullptr);
    EXPECT_NE(entity->Layer(), tableLayer);
    EXPECT_EQ(entity->Layer()->Name(), "0");
    EXPECT_EQ(entity->Layer()->Document(), nullptr);
    // Changes only the entity's copy. The table's layer still has its default colour 7, which
    // proves that the two are separate objects.
    entity->Layer()->SetColor(Color(std::int16_t{1}));
    EXPECT_EQ(tableLayer->Color(), Color(std::int16_t{7}));
    EXPECT_EQ(document.Layers()->ReferenceCount("0"), usersBefore - 1);
}

// An entity keeps where its holder sits in each register of its document: a text has three (layer,
// line type, style), more than it keeps at hand. Moving between documents, and joining one after
// its first document is gone, it is still filed once and taken out singly in each.
TEST(EntityReferences, AnEntityFiledInManyRegistersMovesBetweenDocuments) {
    auto text = std::make_shared<Entities::TextEntity>();
    // The defaults' users in a document before the text joins (its own records use them).
    const auto defaultUsers = [](CadDocument& document) {
        return std::vector<std::size_t>{document.Layers()->ReferenceCount("0"),
                                        document.LineTypes()->ReferenceCount("ByLayer"),
                                        document.TextStyles()->ReferenceCount("Standard")};
    };
    // Holds the starting counts for each document by its address, as the defaults have users even
    // before the text joins.
    std::map<const CadDocument*, std::vector<std::size_t>> before;
    // Looks for exactly one user under each chosen name. The defaults must also be back at their
    // starting counts, since an entry left behind under "0", ByLayer or Standard would raise them.
    const auto expectFiledOnce = [&](CadDocument& document, const std::string& layer, const std::string& style) {
        EXPECT_EQ(document.Layers()->ReferenceCount(layer), 1u);
        EXPECT_EQ(document.LineTypes()->ReferenceCount("DASHED"), 1u);
        EXPECT_EQ(document.TextStyles()->ReferenceCount(style), 1u);
        EXPECT_EQ(defaultUsers(document), before.at(&document));
    };
    // On later rounds the text arrives with copies of the records it had before, so joining files
    // it under those names first. The setters then have to take it out from there and file it
    // under the new ones.
    const auto joinAndSet = [&](CadDocument& document, const std::string& layer, const std::string& style) {
        document.ModelSpace()->Entities().Add(text);
        text->SetLayer(std::make_shared<Layer>(layer));
        text->SetLineType(std::make_shared<LineType>("DASHED"));
        text->SetStyle(std::make_shared<TextStyle>(style));
        expectFiledOnce(document, layer, style);
        // Setting again under other names moves the one holder in each register.
        text->SetLayer(std::make_shared<Layer>(layer + "2"));
        text->SetStyle(std::make_shared<TextStyle>(style + "2"));
        EXPECT_EQ(document.Layers()->ReferenceCount(layer), 0u);
        EXPECT_EQ(document.TextStyles()->ReferenceCount(style), 0u);
        expectFiledOnce(document, layer + "2", style + "2");
    };

    CadDocument first;
    CadDocument second;
    before[&first] = defaultUsers(first);
    before[&second] = defaultUsers(second);
    // From the second round on, the names are already in the tables, so the new objects passed to
    // the setters give way to the existing records. The first round covers the case where they are
    // added.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        joinAndSet(first, "A", "ROMAN");
        first.ModelSpace()->Entities().Remove(text);
        EXPECT_EQ(first.Layers()->ReferenceCount("A2"), 0u);
        EXPECT_EQ(first.TextStyles()->ReferenceCount("ROMAN2"), 0u);
        joinAndSet(second, "B", "GOTHIC");
        second.ModelSpace()->Entities().Remove(text);
        EXPECT_EQ(second.LineTypes()->ReferenceCount("DASHED"), 0u);
    }
    {
        // The document is destroyed while the text is still in its model space. It has no entry in
        // the map of starting counts, so the filing check is not used on it.
        CadDocument gone;
        gone.ModelSpace()->Entities().Add(text);
        text->SetLayer(std::make_shared<Layer>("GONE"));
    }
    // The text must have let go of the destroyed document, otherwise joining another one below
    // would use positions in registers that no longer exist.
    EXPECT_EQ(text->Document(), nullptr);
    joinAndSet(first, "C", "ITALIC");
}

// Within one document the target ends up on the same layer object as the source. An entity outside
// it may not refer to the document's record, so it gets its own copy named L1.
TEST(EntityReferences, MatchProperties) {
    CadDocument document;
    auto source = std::make_shared<TestObjects::Marker>();
    auto target = std::make_shared<TestObjects::Marker>();
    document.ModelSpace()->Entities().Add(source);
    document.ModelSpace()->Entities().Add(target);
    source->SetLayer(std::make_shared<Layer>("L1"));
    source->Color = Color(std::int16_t{3});
    target->MatchProperties(source.get());
    EXPECT_EQ(target->Layer(), source->Layer());
    EXPECT_EQ(target->Color, Color(std::int16_t{3}));
    TestObjects::Marker loose;
    loose.MatchProperties(source.get());
    EXPECT_NE(loose.Layer(), source->Layer());
    EXPECT_EQ(loose.Layer()->Name(), "L1");
    EXPECT_THROW(loose.MatchProperties(nullptr), ArgumentNullException);
}

// A clone belongs to no document and has no owner. Its layer is a separate object of the same
// name, so editing the clone cannot alter the document's table.
TEST(EntityReferences, CloneHasPrivateRecords) {
    CadDocument document;
    auto entity = std::make_shared<TestObjects::Marker>();
    document.ModelSpace()->Entities().Add(entity);
    const auto clone = CloneTyped(*entity);
    EXPECT_NE(clone->Layer(), entity->Layer());
    EXPECT_EQ(clone->Layer()->Name(), "0");
    EXPECT_EQ(clone->Layer()->Document(), nullptr);
    EXPECT_EQ(clone->Owner(), nullptr);
}

// The book colour, material and proxy graphics an entity may have: a clone has copies of the
// primitives, but neither the colour nor the material, which are the document's objects.
TEST(EntityReferences, ACloneCopiesTheProxyGraphicsButNotTheBookColourOrMaterial) {
    // The smallest primitive that can be stored: it reports a type and can copy itself. Entities
    // hold primitives through unique_ptr, so cloning an entity depends on this Clone.
    struct Primitive : Entities::ProxyGraphics::IProxyGeometry {
        // The method has the same name as its return type and hides it inside the struct, which is
        // why the type is written with its full namespace.
        Entities::ProxyGraphics::GraphicsType GraphicsType() const override {
            return Entities::ProxyGraphics::GraphicsType::CirclePt3;
        }
        std::unique_ptr<IProxyGeometry> Clone() const override { return std::make_unique<Primitive>(); }
    };
    TestObjects::Marker entity;
    EXPECT_EQ(entity.BookColor(), nullptr);
    EXPECT_EQ(entity.Material(), nullptr);
    const auto color = std::make_shared<Objects::BookColor>();
    const auto material = std::make_shared<Objects::Material>("STEEL");
    entity.SetBookColor(color);
    entity.SetMaterial(material);
    entity.ProxyGeometries().push_back(std::make_unique<Primitive>());

    const auto clone = CloneTyped(entity);
    EXPECT_EQ(clone->BookColor(), nullptr);
    EXPECT_EQ(clone->Material(), nullptr);
    ASSERT_TRUE(clone->HasProxyGeometries());
    // The first element is read next, so the size has to be right before going on.
    ASSERT_EQ(clone->ProxyGeometries().size(), 1u);
    EXPECT_NE(clone->ProxyGeometries()[0].get(), entity.ProxyGeometries()[0].get());

    // Clearing the book colour must leave the material and the graphics in place, as the three are
    // independent of each other.
    entity.SetBookColor(nullptr);
    EXPECT_EQ(entity.BookColor(), nullptr);
    EXPECT_EQ(entity.Material(), material);
    EXPECT_TRUE(entity.HasProxyGeometries());
}

// A layer needs a real colour, so values that defer to a layer or block are refused and the
// default 7 stays. The name DefPoints, in any case, makes the plot flag read false even after it
// was set to true; once the layer is renamed, the flag reads true.
TEST(LayerTest, ColourAndPlotFlag) {
    Layer layer("DefPoints");
    EXPECT_RAISES(ArgumentException, layer.SetColor(Color::ByLayer), "The layer color cannot be ByLayer or ByBlock");
    EXPECT_THROW(layer.SetColor(Color::ByBlock), ArgumentException);
    EXPECT_EQ(layer.Color(), Color(std::int16_t{7}));
    // Three bytes select the true colour constructor, while a single 16-bit integer gives a colour
    // index.
    layer.SetColor(Color(std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}));
    EXPECT_TRUE(layer.Color().IsTrueColor());
    layer.SetPlotFlag(true);
    EXPECT_FALSE(layer.PlotFlag());
    layer.SetName("Other");
    EXPECT_TRUE(layer.PlotFlag());
    EXPECT_FALSE(Layer::Defpoints()->PlotFlag());
    EXPECT_EQ(layer.LineType()->Name(), "Continuous");
    EXPECT_EQ(layer.LineWeight, LineWeightType::Default);
    EXPECT_THROW(layer.SetLineType(nullptr), ArgumentNullException);
}

TEST(LayerTest, LineTypeInADocument) {
    CadDocument document;
    auto layer = std::make_shared<Layer>("L");
    document.Layers()->Add(layer);
    // Joining the table swaps the layer's private "Continuous" for the document's. A line type set
    // later under a new name is itself added to the line types table.
    EXPECT_EQ(layer->LineType(), (*document.LineTypes())["Continuous"]);
    auto dashed = std::make_shared<LineType>("DASHED");
    layer->SetLineType(dashed);
    EXPECT_EQ((*document.LineTypes())["DASHED"], dashed);
    EXPECT_EQ(dashed->ToString(), "LTYPE:DASHED");
}

// The pattern length adds up absolute values: 0.5 + 0.25 + 0 + 0.25 = 1. A signed sum would be 0,
// as gaps are negative. Dots have length 0 and add nothing.
TEST(LineTypeTest, SegmentsAndPatternLength) {
    LineType type("DOTS");
    for (double length : {0.5, -0.25, 0.0, -0.25}) {
        auto segment = std::make_shared<LineType::Segment>();
        segment->Length = length;
        type.AddSegment(segment);
    }
    EXPECT_EQ(type.PatternLength(), 1.0);
    // A segment belongs to one line type, so adding it again is refused, even to the same line
    // type, and the list keeps its four entries.
    EXPECT_RAISES(ArgumentException, type.AddSegment(type.Segments()[0]), "Segment already assigned to a LineType: DOTS");
    EXPECT_EQ(type.Segments().size(), 4u);
}

TEST(LineTypeTest, CloneInADocumentHasOwnSegmentsAndStyles) {
    CadDocument document;
    auto type = std::make_shared<LineType>("TEXTED");
    document.LineTypes()->Add(type);
    auto segment = std::make_shared<LineType::Segment>();
    // The style is set while the segment is still free. Adding the segment to a line type in a
    // document then brings GLYPHS into the text styles table.
    segment->SetStyle(std::make_shared<TextStyle>("GLYPHS"));
    type->AddSegment(segment);
    EXPECT_EQ(segment->Style(), (*document.TextStyles())["GLYPHS"]);
    const auto clone = CloneTyped(*type);
    ASSERT_EQ(clone->Segments().size(), 1u);
    // A clone needs its own segments because a segment has a single owner. Their styles are copied
    // too, since the clone is outside the document.
    EXPECT_NE(clone->Segments()[0], segment);
    EXPECT_EQ(clone->Segments()[0]->Owner(), clone.get());
    EXPECT_NE(clone->Segments()[0]->Style(), segment->Style());
    EXPECT_EQ(clone->Segments()[0]->Style()->Document(), nullptr);
}

// Anonymous blocks may arrive with a name that is taken, and the table then gives them the next
// free one: the first keeps *U, the second becomes *A0 and the third *A1. Without the anonymous
// flag a repeated name is an error, whatever its case.
TEST(BlockRecordsTableTest, AnonymousNaming) {
    CadDocument document;
    auto first = std::make_shared<BlockRecord>("*U");
    first->SetFlags(BlockTypeFlags::Anonymous);
    auto second = std::make_shared<BlockRecord>("*U");
    second->SetFlags(BlockTypeFlags::Anonymous);
    document.BlockRecords()->Add(first);
    document.BlockRecords()->Add(second);
    EXPECT_EQ(second->Name(), "*A0");
    auto third = std::make_shared<BlockRecord>("*U");
    third->SetFlags(BlockTypeFlags::Anonymous);
    document.BlockRecords()->Add(third);
    EXPECT_EQ(third->Name(), "*A1");
    // The flag does not help here, because this is the same object that is already in the table
    // and not another block with its name.
    EXPECT_RAISES(ArgumentException, document.BlockRecords()->Add(first),
                  "The BlockRecord with name *U has already been added.");
    EXPECT_THROW(document.BlockRecords()->Add(std::make_shared<BlockRecord>("*u")), ArgumentException);
}

TEST(BlockRecordTest, MarkersFollowTheRecord) {
    CadDocument document;
    // Read before adding, because adding uses up three handles in a row: the record takes the
    // seed, its block marker the next and its end marker the one after.
    const std::uint64_t seed = document.Header->HandleSeed;
    auto record = std::make_shared<BlockRecord>("B");
    document.BlockRecords()->Add(record);
    EXPECT_EQ(record->Handle(), seed);
    EXPECT_EQ(record->BlockEntity()->Handle(), seed + 1);
    EXPECT_EQ(record->BlockEnd()->Handle(), seed + 2);
    EXPECT_EQ(record->BlockEntity()->Name(), "B");
    EXPECT_EQ(record->BlockEntity()->BlockOwner(), record.get());
    EXPECT_EQ(record->BlockEnd()->Owner(), record.get());
    EXPECT_FALSE(record->IsAnonymous());
}

TEST(BlockRecordTest, SortedEntitiesAndClone) {
    auto record = std::make_shared<BlockRecord>("B");
    auto late = std::make_shared<TestObjects::Marker>();
    // Handles are set by hand because outside a document nothing assigns them. The entities are
    // added in the opposite order, so a result in order of insertion would fail.
    late->SetHandle(9);
    late->Value = 9;
    auto early = std::make_shared<TestObjects::Marker>();
    early->SetHandle(3);
    // Value travels with the clone, so it tells below which source entity a copy was made from.
    early->Value = 3;
    record->Entities().Add(late);
    record->Entities().Add(early);
    const auto sorted = record->GetSortedEntities();
    EXPECT_EQ(sorted[0], early);
    EXPECT_EQ(sorted[1], late);
    const auto clone = CloneTyped(*record);
    ASSERT_EQ(clone->Entities().Count(), 2);
    // The clone's entities follow the handle order of the source, 3 before 9, and not the order in
    // which they were added.
    EXPECT_EQ(std::static_pointer_cast<TestObjects::Marker>(clone->Entities().Items()[0])->Value, 3);
    EXPECT_EQ(clone->Entities().Items()[0]->Owner(), clone.get());
    EXPECT_EQ(clone->BlockEntity()->Owner(), clone.get());
    EXPECT_NE(clone->BlockEntity(), record->BlockEntity());
    EXPECT_EQ(clone->BlockEntity()->Name(), "B");
}

// Several viewports named *Active make up one configuration, so a repeated name is kept instead of
// refused. The first stays under the plain name, and a later one is filed under its decimal
// handle, a colon and the name: a handle of 50 would give "50:*Active".
TEST(VPortsTableTest, RepeatedActiveConfigurationsAreKept) {
    CadDocument document;
    auto first = (*document.VPorts())["*Active"];
    auto second = std::make_shared<VPort>("*Active");
    document.VPorts()->Add(second);
    EXPECT_EQ(document.VPorts()->Count(), 2);
    EXPECT_EQ((*document.VPorts())["*active"], first);
    EXPECT_TRUE(document.VPorts()->Contains(std::to_string(second->Handle()) + ":*Active"));
    EXPECT_EQ(document.VPorts()->Entries().back(), second);
}

// Cloning a viewport copies its named UCS as well, so the two do not share it. For a text style,
// being a shape file depends on its flag and not on its name.
TEST(RecordDefaults, ViewportAndTextStyle) {
    VPort vport("*Active");
    EXPECT_TRUE(vport.ShowGrid);
    EXPECT_FALSE(vport.SnapOn);
    EXPECT_EQ(vport.ViewHeight, 10);
    EXPECT_EQ(vport.Direction, Vexmath::XYZ::AxisZ);
    vport.NamedUcs = std::make_shared<UCS>("U");
    const auto clone = CloneTyped(vport);
    EXPECT_NE(clone->NamedUcs, vport.NamedUcs);
    EXPECT_EQ(clone->NamedUcs->Name(), "U");
    TextStyle style("AnyName");
    EXPECT_FALSE(style.IsShapeFile());
    style.SetFlags(StyleFlags::IsShape);
    EXPECT_TRUE(style.IsShapeFile());
    EXPECT_EQ(style.Width, 1.0);
}

}  // namespace
