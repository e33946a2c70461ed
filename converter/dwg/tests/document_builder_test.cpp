/*
 * The tests play the part of the first reading pass: they create objects, wrap them in templates,
 * file these with a DwgDocumentBuilder under their handles and set the raw handles a reader would
 * have found. They then run one build stage, or the build of a single template, and compare the
 * document and the collected notices with what is expected. The Builder fixture holds the
 * document, the builder and the notices; the fixtures derived from it change the configuration or
 * build chains of entities. Links between objects exist only as handles until a build step
 * resolves them, so everything has to be filed before that step runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "draftel/Blocks/Block.h"
#include "draftel/CadDocument.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/UnknownEntity.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Objects/CadDictionaryWithDefault.h"
#include "draftel/Objects/DictionaryVariable.h"
#include "draftel/Objects/Group.h"
#include "draftel/Tables/AppId.h"
#include "draftel/Tables/Layer.h"
#include "draftel/XData/ExtendedDataRecord.h"
#include "draftel/dwg/builders/DwgDocumentBuilder.h"
#include "draftel/dwg/templates/CadBlockRecordTemplates.h"
#include "draftel/dwg/templates/CadDictionaryTemplates.h"
#include "draftel/dwg/templates/CadOrganisingTemplates.h"
#include "draftel/dwg/templates/CadTableEntryTemplates.h"
#include "draftel/dwg/templates/CadUnknownTemplates.h"

// The second reading pass on hand-made templates: filing, lookups, and what each template resolves
// and reports.
namespace {

using namespace Draftel;
using namespace Draftel::IO;
using namespace Draftel::IO::Templates;
using Draftel::IO::DWG::DwgDocumentBuilder;

// Equality covers both severity and exact text, so comparing whole lists also pins down the order
// and number of the notices.
struct Notice {
    NotificationType type;
    std::string message;
    bool operator==(const Notice&) const = default;
};

// Lets a failed comparison print the notices in readable form.
std::ostream& operator<<(std::ostream& out, const Notice& notice) {
    return out << static_cast<int>(notice.type) << " " << notice.message;
}

class Builder : public ::testing::Test {
protected:
    // The document gets its header by hand, as no file is read. A test that needs other settings
    // calls makeBuilder again.
    Builder() : document(false) {
        document.Header = std::make_shared<CadHeader>(ACadVersion::AC1015);
        document.Header->Document = &document;
        makeBuilder({});
    }

    // Replaces any earlier builder together with the templates filed in it, so call it before
    // adding any. The document and the notices collected so far stay as they are.
    void makeBuilder(const DwgReaderConfiguration& configuration) {
        builder = std::make_unique<DwgDocumentBuilder>(ACadVersion::AC1015, document, configuration);
        builder->OnNotification.Subscribe(this, [this](const void*, const NotificationEventArgs& args) {
            notices.push_back({args.NotificationType(), args.Message()});
        });
    }

    // The handle is set before filing because the builder files a template under the handle of its
    // object. The pointer returned shares ownership with the builder: a test that checks when a
    // template is released must not hold on to it.
    template <typename TTemplate, typename TObject>
    std::shared_ptr<TTemplate> add(std::shared_ptr<TObject> object, std::uint64_t handle) {
        object->SetHandle(handle);
        auto cadTemplate = std::make_shared<TTemplate>(std::move(object));
        builder->AddTemplate(cadTemplate);
        return cadTemplate;
    }

    std::shared_ptr<CadEntityTemplate> addLine(std::uint64_t handle) {
        return add<CadEntityTemplate>(std::make_shared<Entities::Line>(), handle);
    }

    // Leaves out the purely informative notices and keeps the others in the order they arrived.
    std::vector<Notice> warnings() const {
        std::vector<Notice> found;
        for (const auto& notice : notices) {
            if (notice.type == NotificationType::Warning || notice.type == NotificationType::Error) found.push_back(notice);
        }
        return found;
    }

    // Declared before the builder, which works on it, so that it is destroyed after the builder.
    CadDocument document;
    std::unique_ptr<DwgDocumentBuilder> builder;
    std::vector<Notice> notices;
};

// The repeated 5 is warned of at once, while a handle of 0 passes silently. All three objects wait
// for a number of their own.
TEST_F(Builder, RepeatedAndMissingHandlesGetFreshHandlesAboveAllOthers) {
    addLine(5);
    auto repeated = addLine(5);
    auto unnamed = addLine(0);
    auto unnamedToo = addLine(0);
    addLine(9);
    EXPECT_EQ(warnings(), (std::vector<Notice>{{NotificationType::Warning, "Repeated handle found 5."}}));
    // The seed is the highest handle filed, not the number of templates.
    EXPECT_EQ(builder->InitialHandSeed, 9u);

    // Fresh handles start at the seed plus one and follow the order of filing: the repeated line
    // gets 10, the unnamed ones 11 and 12. From then on the objects can be looked up by them.
    builder->createMissingHandles();
    EXPECT_EQ(repeated->CadObject()->Handle(), 10u);
    EXPECT_EQ(unnamed->CadObject()->Handle(), 11u);
    EXPECT_EQ(unnamedToo->CadObject()->Handle(), 12u);
    std::shared_ptr<Entities::Line> found;
    EXPECT_TRUE(builder->TryGetCadObject(11, found));
    EXPECT_EQ(found, unnamed->CadObject());
}

TEST_F(Builder, LookupsAnswerOnlyForTheKindAsked) {
    addLine(5);
    add<CadUnknownEntityTemplate>(std::make_shared<Entities::UnknownEntity>(nullptr), 6);

    std::shared_ptr<Entities::Entity> entity;
    // Zero and an absent handle are ordinary misses; no exception and no object.
    EXPECT_FALSE(builder->TryGetCadObject(0, entity));
    EXPECT_FALSE(builder->TryGetCadObject(std::nullopt, entity));
    EXPECT_TRUE(builder->TryGetCadObject(5, entity));
    // Unknown entities count only while they are kept.
    EXPECT_FALSE(builder->TryGetCadObject(6, entity));
    std::shared_ptr<Tables::Layer> layer;
    // Handle 5 exists but holds a line, so asking for a layer fails just as an unknown handle
    // would.
    EXPECT_FALSE(builder->TryGetCadObject(5, layer));

    std::shared_ptr<CadEntityTemplate> entityTemplate;
    EXPECT_TRUE(builder->TryGetObjectTemplate(5, entityTemplate));
    // GetObjectTemplate tells the two misses apart: a template of another kind is an error and
    // throws, a handle with no template gives null.
    EXPECT_THROW(builder->GetObjectTemplate<CadDictionaryTemplate>(5), InvalidOperationException);
    EXPECT_EQ(builder->GetObjectTemplate<CadDictionaryTemplate>(77), nullptr);
}

// The base constructor has already made a builder with default settings. Nothing has been filed in
// it yet, so replacing it loses nothing.
class KeepingBuilder : public Builder {
protected:
    KeepingBuilder() {
        DwgReaderConfiguration keep;
        keep.KeepUnknownEntities = true;
        makeBuilder(keep);
    }
};

TEST_F(KeepingBuilder, KeptUnknownEntitiesAreFound) {
    add<CadUnknownEntityTemplate>(std::make_shared<Entities::UnknownEntity>(nullptr), 6);
    std::shared_ptr<Entities::Entity> entity;
    EXPECT_TRUE(builder->TryGetCadObject(6, entity));
}

TEST_F(Builder, UnresolvedReferencesAreWarnedAndTheEntityKeepsItsDefaults) {
    // Every reference set below names something that was never filed.
    auto line = addLine(5);
    line->LayerHandle = 99;
    // A value of 1 stands for the line type ByBlock, which is looked up by name; this is why the
    // warning shows an empty handle.
    line->LtypeFlags = 1;
    line->ReactorsHandles.Add(77);
    line->EDataTemplate.emplace_back(88, DWG::ExtendedDataRecords{std::make_shared<XData::ExtendedDataString>("x")});
    line->Build(*builder);
    // Building a second time must do nothing: each warning is expected once.
    line->Build(*builder);

    const auto entity = std::static_pointer_cast<Entities::Entity>(line->CadObject());
    // The failed lookups leave the layer and line type a new entity starts with, and extended data
    // without its application is dropped.
    EXPECT_EQ(entity->Layer()->Name(), "0");
    EXPECT_EQ(entity->LineType()->Name(), "ByLayer");
    EXPECT_TRUE(entity->ExtendedData().Empty());
    EXPECT_EQ(warnings(), (std::vector<Notice>{
                              {NotificationType::Warning, "Reactor with handle 77 not found"},
                              {NotificationType::Warning, "AppId in extended data with handle 88 not found"},
                              {NotificationType::Warning, "Layer table reference with handle: 99 | name:  not found for Line with handle 5"},
                              {NotificationType::Warning, "LineType table reference with handle:  | name: ByBlock not found for Line with handle 5"},
                          }));
}

TEST_F(Builder, EntityTakesItsLayerByHandleAndItsLineTypeByFlagName) {
    // These tables are handed to the builder directly and do not belong to the document.
    auto layers = std::make_shared<Tables::Collections::LayersTable>();
    auto lineTypes = std::make_shared<Tables::Collections::LineTypesTable>();
    builder->Layers = layers;
    builder->LineTypesTable = lineTypes;
    auto layer = add<CadLayerTemplate>(std::make_shared<Tables::Layer>("Walls"), 20);
    // This line type has no template and no handle, so only its name can lead to it. The upper
    // case shows that the lookup of ByBlock ignores case.
    auto byBlock = std::make_shared<Tables::LineType>("BYBLOCK");
    lineTypes->Add(byBlock);
    layers->Add(layer->Object());
    auto app = add<CadTemplateT<Tables::AppId>>(std::make_shared<Tables::AppId>("MYAPP"), 21);

    auto line = addLine(5);
    line->LayerHandle = 20;
    line->LtypeFlags = 1;
    // Handle 21 leads to the application, which then becomes the key of the extended data.
    line->EDataTemplate.emplace_back(21, DWG::ExtendedDataRecords{std::make_shared<XData::ExtendedDataString>("x")});
    line->Build(*builder);

    const auto entity = std::static_pointer_cast<Entities::Entity>(line->CadObject());
    EXPECT_EQ(entity->Layer(), layer->Object());
    EXPECT_EQ(entity->LineType(), byBlock);
    // The name derived from the flag is also left on the template.
    EXPECT_EQ(line->LineTypeName, "ByBlock");
    EXPECT_EQ(entity->ExtendedData().Count(), 1u);
    EXPECT_TRUE(entity->ExtendedData().ContainsKey(app->Object()));
}

// A record in the document attaches its entities as it lists them: one whose template names a layer
// and line type that are there joins on them, one whose layer is missing joins on the defaults and
// is told of only when its own template is built.
TEST_F(Builder, ListedEntitiesJoinOnTheReferencesTheirTemplatesFind) {
    // Makes the builder's tables those of the document, so that the reference counts read below
    // reflect what the builder resolves.
    builder->RegisterTables();
    auto walls = add<CadTemplateT<Tables::Layer>>(std::make_shared<Tables::Layer>("Walls"), 20)->Object();
    builder->Layers->Add(walls);
    builder->LineTypesTable->TryAdd(std::make_shared<Tables::LineType>("ByLayer"));
    const auto continuous = builder->LineTypesTable->TryAdd(std::make_shared<Tables::LineType>("Continuous"));
    auto found = addLine(10);
    found->LayerHandle = 20;
    // A value of 2 stands for Continuous, again found by name.
    found->LtypeFlags = 2;
    auto missing = addLine(11);
    missing->LayerHandle = 99;
    missing->LtypeFlags = 2;
    auto record = std::make_shared<Tables::BlockRecord>("LISTED");
    auto recordTemplate = add<CadBlockRecordTemplate>(record, 2);
    // The record has to be in the document before it is built; otherwise its entities would not
    // join the document and no count would change.
    builder->BlockRecords->Add(record);
    recordTemplate->OwnedObjectsHandlers.Add(10);
    recordTemplate->OwnedObjectsHandlers.Add(11);
    // The record's block entities and the layers refer to these names too: only the change counts.
    const auto counts = [&] {
        return std::vector<std::size_t>{document.Layers()->ReferenceCount("Walls"), document.Layers()->ReferenceCount("0"),
                                        document.LineTypes()->ReferenceCount("Continuous"),
                                        document.LineTypes()->ReferenceCount("ByLayer")};
    };
    // Taken just before the build, so later counts can be stated as gains.
    const auto before = counts();
    recordTemplate->Build(*builder);

    const auto first = std::static_pointer_cast<Entities::Entity>(found->CadObject());
    const auto second = std::static_pointer_cast<Entities::Entity>(missing->CadObject());
    // Walls, 0, Continuous and ByLayer gain these many holders.
    const auto expectJoined = [&](std::vector<std::size_t> gained) {
        ASSERT_EQ(first->Document(), &document);
        EXPECT_EQ(first->Layer(), walls);
        EXPECT_EQ(first->LineType(), continuous);
        EXPECT_EQ(second->Layer(), document.Layers()->FindEntry("0"));
        for (std::size_t i = 0; i < gained.size(); ++i) gained[i] += before[i];
        EXPECT_EQ(counts(), gained);
    };
    // The first line holds Walls and Continuous. The second, whose layer is missing, holds the
    // defaults 0 and ByLayer, even though its line type could be found.
    expectJoined({1, 1, 1, 1});
    EXPECT_EQ(second->LineType()->Name(), "ByLayer");
    EXPECT_EQ(warnings(), std::vector<Notice>{});

    // The qualified call runs the base class version and not an override of the DWG builder. It
    // builds the templates still waiting, here that of the second line.
    builder->CadDocumentBuilder::BuildDocument();
    // The second line now moves from ByLayer to Continuous, so Continuous goes from one gain to
    // two and ByLayer back to none. Its layer stays 0, and only now is the missing handle
    // reported.
    expectJoined({1, 1, 2, 0});
    EXPECT_EQ(second->LineType(), continuous);
    EXPECT_EQ(warnings(), (std::vector<Notice>{{NotificationType::Warning,
                                                "Layer table reference with handle: 99 | name:  not found for Line with handle 11"}}));
}

// A plain entity that joins its record on the references its template found is built there and then,
// so that its template is gone before the next entity joins; one that still waits for a reference
// keeps its template until the document's build.
TEST_F(Builder, EntitiesJoiningOnTheirReferencesAreBuiltAtOnceAndLetGoOfTheirTemplates) {
    builder->RegisterTables();
    auto walls = add<CadTemplateT<Tables::Layer>>(std::make_shared<Tables::Layer>("Walls"), 20)->Object();
    builder->Layers->Add(walls);
    builder->LineTypesTable->TryAdd(std::make_shared<Tables::LineType>("Continuous"));
    auto app = add<CadTemplateT<Tables::AppId>>(std::make_shared<Tables::AppId>("MARKS"), 30)->Object();
    // Only a weak pointer is kept: the builder is then the sole owner, and expiry shows the moment
    // it lets go.
    std::weak_ptr<CadEntityTemplate> joined = addLine(10);
    joined.lock()->LayerHandle = 20;
    joined.lock()->LtypeFlags = 2;
    joined.lock()->EDataTemplate.push_back({30, {std::make_shared<XData::ExtendedDataInteger16>(7)}});
    std::weak_ptr<CadEntityTemplate> waiting = addLine(11);
    // The missing layer is what keeps this line waiting.
    waiting.lock()->LayerHandle = 99;
    auto record = std::make_shared<Tables::BlockRecord>("LISTED");
    auto recordTemplate = add<CadBlockRecordTemplate>(record, 2);
    builder->BlockRecords->Add(record);
    recordTemplate->OwnedObjectsHandlers.Add(10);
    recordTemplate->OwnedObjectsHandlers.Add(11);
    recordTemplate->Build(*builder);

    EXPECT_TRUE(joined.expired());
    EXPECT_FALSE(waiting.expired());
    std::shared_ptr<Entities::Entity> line;
    // The object outlives its template and is still found by handle.
    ASSERT_TRUE(builder->TryGetCadObject(10, line));
    // Built: the extended data reached the entity.
    EXPECT_TRUE(line->ExtendedData().ContainsKey(app));
    // The handle still counts as having had a template, although the template itself has been
    // released.
    EXPECT_TRUE(builder->HasTemplate(10));

    builder->CadDocumentBuilder::BuildDocument();
    // The document's build releases the waiting template too, even though its layer was never
    // found.
    EXPECT_TRUE(waiting.expired());
    EXPECT_EQ(record->Entities().Count(), 2u);
}

// Names are compared without regard to case, so Walls and WALLS collide. The entry listed first
// wins, and the second costs an error notice, not the whole table.
TEST_F(Builder, TableKeepsTheFirstOfTwoEntriesWithOneName) {
    auto table = std::make_shared<Tables::Collections::LayersTable>();
    auto control = add<CadTableTemplate<Tables::Layer>>(table, 2);
    auto first = add<CadLayerTemplate>(std::make_shared<Tables::Layer>("Walls"), 20);
    add<CadLayerTemplate>(std::make_shared<Tables::Layer>("WALLS"), 21);
    control->Entries.Add(20);
    control->Entries.Add(21);
    control->Entries.Add(99);  // names nothing: skipped without a word
    control->Build(*builder);

    EXPECT_EQ(table->Count(), 1);
    EXPECT_EQ(table->Entries().front(), first->Object());
    EXPECT_EQ(warnings(),
              (std::vector<Notice>{{NotificationType::Error, "[AcDbSymbolTable] the entry WALLS already exists"}}));
}

TEST_F(Builder, BlockRecordTakesTheNameOfItsBlockEntityAndTheRequiredSpaceNames) {
    // One row per source of the name. A name on the block entity reaches the record; with none
    // there, the record keeps its own. For the model space the required name replaces DOOR with a
    // warning, while *MODEL_SPACE is accepted as it is, since it differs only in case.
    struct Case {
        std::string blockName;    // carried by the block entity's temporary record
        std::string recordName;   // as the block header read it
        bool isModelSpace;
        std::string expectedName;
        std::vector<Notice> expectedWarnings;
    };
    const std::vector<Case> cases{
        {"BLOKO", "", false, "BLOKO", {}},
        {"", "", false, "", {}},
        {"", "*MODEL_SPACE", true, "*MODEL_SPACE", {}},
        {"DOOR", "", true, "*Model_Space", {{NotificationType::Warning, "Invalid name for DOOR changed to *Model_Space"}}},
    };
    std::uint64_t handle = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blockName + "/" + c.recordName);
        notices.clear();
        // A block entity is read before its real record is known, so it hangs on a temporary
        // record that carries its name until the two are joined.
        auto temporary = std::make_shared<Tables::BlockRecord>();
        if (!c.blockName.empty()) temporary->SetName(c.blockName);
        auto blockEntity = std::make_shared<Blocks::Block>(*temporary);
        blockEntity->SetHandle(handle + 1);
        builder->AddTemplate(std::make_shared<CadBlockEntityTemplate>(blockEntity, temporary));

        auto record = std::make_shared<Tables::BlockRecord>();
        if (!c.recordName.empty()) record->SetName(c.recordName);
        // Set on the entity the record starts with. After the swap the point must be found on the
        // entity that was read, or the base point from the block header would be lost.
        record->BlockEntity()->BasePoint = {1, 2, 3};
        auto recordTemplate = add<CadBlockRecordTemplate>(record, handle);
        recordTemplate->BeginBlockHandle = handle + 1;
        // What makes a record the model space is the handle in the header, not its name.
        if (c.isModelSpace) builder->HeaderHandles.SetMODEL_SPACE(handle);

        recordTemplate->SetBlockToRecord(*builder, builder->HeaderHandles);
        EXPECT_EQ(record->Name(), c.expectedName);
        EXPECT_EQ(record->BlockEntity(), blockEntity);
        // Ownership must pass from the temporary record to the real one along with the entity.
        EXPECT_EQ(blockEntity->Owner(), record.get());
        EXPECT_EQ(blockEntity->BasePoint, (Vexmath::XYZ{1, 2, 3}));
        EXPECT_EQ(warnings(), c.expectedWarnings);
        // The builder is shared by all rows, so the model space handle must not carry over to the
        // next one.
        builder->HeaderHandles.SetMODEL_SPACE(std::nullopt);
        // Each row uses two handles, 100 and 101 in the first, so a step of 10 keeps them from
        // being taken for repeats.
        handle += 10;
    }
}

// Covers block records that name only the first and last entity and leave the ones between to be
// found by walking.
class EntityChain : public Builder {
protected:
    // A block record whose R13 to R2000 chain runs from `first` to `last`.
    std::shared_ptr<Tables::BlockRecord> buildChain(std::uint64_t first, std::uint64_t last) {
        // The record is filed under handle 2 and is not added to the document: its entities are
        // attached to it but are not part of the document.
        auto record = std::make_shared<Tables::BlockRecord>("CHAIN");
        auto recordTemplate = add<CadBlockRecordTemplate>(record, 2);
        recordTemplate->FirstEntityHandle = first;
        recordTemplate->LastEntityHandle = last;
        recordTemplate->Build(*builder);
        return record;
    }

    // Keeps the order of the record's entities, so the tests check the order of the walk as well
    // as its result.
    static std::vector<std::uint64_t> handles(const Tables::BlockRecord& record) {
        std::vector<std::uint64_t> found;
        for (const auto& entity : record.Entities().Items()) found.push_back(entity->Handle());
        return found;
    }
};

TEST_F(EntityChain, FollowsNextLinksAndElseConsecutiveHandles) {
    addLine(10)->NextEntity = 20;
    addLine(20);
    addLine(21);
    addLine(22);
    EXPECT_EQ(handles(*buildChain(10, 21)), (std::vector<std::uint64_t>{10, 20, 21}));
    EXPECT_EQ(warnings(), std::vector<Notice>{});
}

TEST_F(EntityChain, StepsOverEntitiesWithoutAReader) {
    addLine(10);
    // Handle 11 has no template, only the link noted for it. From 10 the walk tries 11, finds that
    // link and goes on to 30; without it the chain would break there.
    builder->AddUnreadEntityLink(11, 30);
    addLine(30);
    EXPECT_EQ(handles(*buildChain(10, 30)), (std::vector<std::uint64_t>{10, 30}));
}

TEST_F(EntityChain, StopsAtAHandleItHasPassed) {
    // Two lines point at each other and the last handle, 99, is never reached. Only remembering
    // the handles passed ends this walk, with each line attached once.
    addLine(10)->NextEntity = 11;
    addLine(11)->NextEntity = 10;
    EXPECT_EQ(handles(*buildChain(10, 99)), (std::vector<std::uint64_t>{10, 11}));
    EXPECT_EQ(warnings(), (std::vector<Notice>{{NotificationType::Warning,
                                                "Entity chain from handle 10 loops back to handle 10; the walk stops there"}}));
}

TEST_F(EntityChain, MissingLeadingEntityYieldsOnlyTheLastOne) {
    // The walk cannot start without entity 10, yet the last entity is known by its own handle and
    // is still attached.
    addLine(30);
    EXPECT_EQ(handles(*buildChain(10, 30)), (std::vector<std::uint64_t>{30}));
    EXPECT_EQ(warnings(), (std::vector<Notice>{{NotificationType::Warning, "Leading entity with handle 10 not found."}}));
}

TEST_F(EntityChain, BuiltEntitiesLetGoOfTheirTemplatesAndKeepTheirChainLinks) {
    // Held weakly, so that the builder alone decides how long the template lives.
    std::weak_ptr<CadEntityTemplate> first = addLine(10);
    first.lock()->NextEntity = 20;
    addLine(20);
    addLine(21);
    // A group is filed beside the lines to show that only entity templates are released.
    add<CadGroupTemplate>(std::make_shared<Objects::Group>(), 30);
    builder->CadDocumentBuilder::BuildDocument();

    EXPECT_TRUE(first.expired());
    std::shared_ptr<CadEntityTemplate> entityTemplate;
    // The template is gone for lookups, while HasTemplate still answers for its handle.
    EXPECT_FALSE(builder->TryGetObjectTemplate(10, entityTemplate));
    EXPECT_TRUE(builder->HasTemplate(10));
    // Other kinds stay filed: their lookups ask for more than the object.
    std::shared_ptr<CadGroupTemplate> groupTemplate;
    EXPECT_TRUE(builder->TryGetObjectTemplate(30, groupTemplate));
    // A chain walked now takes the links the templates had.
    EXPECT_EQ(handles(*buildChain(10, 21)), (std::vector<std::uint64_t>{10, 20, 21}));
    EXPECT_EQ(warnings(), std::vector<Notice>{});
}

TEST_F(EntityChain, AnEntityListedByTwoRecordsStaysWithTheFirst) {
    addLine(10);
    auto first = buildChain(10, 10);
    // The first record got the line through its chain; this one names it in its list of owned
    // handles. It is filed under 3, as the chain's record has 2.
    auto secondRecord = std::make_shared<Tables::BlockRecord>("OTHER");
    auto second = add<CadBlockRecordTemplate>(secondRecord, 3);
    second->OwnedObjectsHandlers.Add(10);
    second->Build(*builder);

    // An entity has one owner. Moving it would change the first record behind its back, so the
    // second record goes without it and a warning is given.
    EXPECT_EQ(handles(*first), (std::vector<std::uint64_t>{10}));
    EXPECT_EQ(secondRecord->Entities().Count(), 0);
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0].message, "Entity LINE:10 listed by block record OTHER already belongs to another owner; it is left where it is");
}

TEST_F(Builder, RootDictionaryIsTheOwnerlessOneAndListsItsEntriesUnderTheirNames) {
    auto root = add<CadDictionaryTemplate>(std::make_shared<Objects::CadDictionary>(), 12);
    // An owner handle of 0 marks the root; the other dictionary names 12 as its owner and so is no
    // candidate.
    root->OwnerHandle = 0;
    auto named = add<CadDictionaryTemplate>(std::make_shared<Objects::CadDictionary>(), 13);
    named->OwnerHandle = 12;
    auto variable = add<CadTemplateT<Objects::DictionaryVariable>>(std::make_shared<Objects::DictionaryVariable>(), 14);
    root->AddEntry("ACAD_GROUP", 13);
    // The same dictionary is listed a second time under another name. The first entry has already
    // named it ACAD_GROUP, so the second is refused, and the error speaks of ACAD_GROUP.
    root->AddEntry("Acad_Group_Copy", 13);
    root->AddEntry("MISSING", 55);
    named->AddEntry("VAR", 14);
    builder->buildDictionaries();

    ASSERT_EQ(document.RootDictionary(), root->Object());
    EXPECT_EQ(root->Object()->Owner(), &document);
    // Entries are found whatever the case of the name asked for.
    EXPECT_EQ(root->Object()->GetEntry<Objects::CadDictionary>("acad_group"), named->Object());
    // The variable had no name: it takes the name it is listed under.
    EXPECT_EQ(variable->Object()->Name(), "VAR");
    EXPECT_EQ(named->Object()->GetEntry<Objects::DictionaryVariable>("VAR"), variable->Object());
    // The root has no name, which is why nothing stands before the bar in |12.
    EXPECT_EQ(warnings(), (std::vector<Notice>{
                              {NotificationType::Error, "Error when trying to add the entry ACAD_GROUP to |12"},
                              {NotificationType::Warning, "Entry not found MISSING|55 for dictionary |12"},
                          }));
}

TEST_F(Builder, LinksThatWouldLeadBackToTheirHolderAreLeftOut) {
    // Each of these closes a loop of shared ownership that would never be freed.
    auto root = add<CadDictionaryTemplate>(std::make_shared<Objects::CadDictionary>(), 12);
    root->OwnerHandle = 0;
    auto child = add<CadDictionaryTemplate>(std::make_shared<Objects::CadDictionary>(), 13);
    auto variable = add<CadTemplateT<Objects::DictionaryVariable>>(std::make_shared<Objects::DictionaryVariable>(), 14);
    auto withDefault = add<CadDictionaryWithDefaultTemplate>(std::make_shared<Objects::CadDictionaryWithDefault>(), 15);
    auto extended = add<CadDictionaryTemplate>(std::make_shared<Objects::CadDictionary>(), 16);
    root->AddEntry("CHILD", 13);
    // The shortest loop: a dictionary that lists itself.
    root->AddEntry("SELF", 12);
    root->AddEntry("WITH_DEFAULT", 15);
    // A loop of two steps: the root holds the child, and the child would hold the root.
    child->AddEntry("BACK", 12);
    withDefault->DefaultEntryHandle = 15;
    extended->AddEntry("VAR", 14);
    // Dictionary 16 lists the variable, and the variable names 16 as its extended dictionary, so
    // each would own the other.
    variable->XDictHandle = 16;
    builder->buildDictionaries();
    // Built after the dictionaries, so that dictionary 16 already holds the variable when the link
    // back is tried. The link made first stays and the later one is refused.
    variable->Build(*builder);

    const auto& rootDictionary = *root->Object();
    // Only the link that closes a loop is dropped; the one leading down to the child is kept.
    EXPECT_EQ(rootDictionary.GetEntry<Objects::CadDictionary>("CHILD"), child->Object());
    EXPECT_EQ(rootDictionary.GetEntry<Objects::CadDictionary>("SELF"), nullptr);
    EXPECT_EQ(child->Object()->GetEntry<Objects::CadDictionary>("BACK"), nullptr);
    EXPECT_EQ(std::static_pointer_cast<Objects::CadDictionaryWithDefault>(withDefault->Object())->DefaultEntry(), nullptr);
    // The dictionary keeps its entry; the entry does not take the dictionary as its own.
    EXPECT_EQ(extended->Object()->GetEntry<Objects::DictionaryVariable>("VAR"), variable->Object());
    EXPECT_EQ(variable->Object()->XDictionary(), nullptr);
    EXPECT_EQ(warnings(), (std::vector<Notice>{
                              {NotificationType::Warning, "Entry SELF|12 of dictionary |12 leads back to the dictionary; it is left out"},
                              {NotificationType::Warning, "Entry BACK|12 of dictionary CHILD|13 leads back to the dictionary; it is left out"},
                              {NotificationType::Warning, "Default entry 15 of dictionary 15 leads back to the dictionary; it is left out"},
                              {NotificationType::Warning, "Extended dictionary 16 of DICTIONARYVAR 14 leads back to the object; it is left out"},
                          }));
}

TEST_F(Builder, TwoOwnerlessDictionariesLeaveTheRootToBeCreated) {
    // Neither dictionary is given an owner, so nothing singles one of them out as the root.
    add<CadDictionaryTemplate>(std::make_shared<Objects::CadDictionary>(), 12);
    add<CadDictionaryTemplate>(std::make_shared<Objects::CadDictionary>(), 13);
    builder->buildDictionaries();
    EXPECT_EQ(warnings(), (std::vector<Notice>{{NotificationType::Warning, "The root dictionary could not be found."}}));
    // The document still ends up with a root dictionary. Its handle shows that it is a new one and
    // not either of the two filed.
    ASSERT_TRUE(document.RootDictionary());
    EXPECT_NE(document.RootDictionary()->Handle(), 12u);
    EXPECT_NE(document.RootDictionary()->Handle(), 13u);
}

TEST_F(Builder, MissingTablesAreReportedAndStayEmpty) {
    // Registering gives the document its tables; building then finds no template for any of them.
    builder->RegisterTables();
    builder->BuildTables();
    // In the order in which the tables are built, which is the order of the warnings.
    const std::vector<std::string> names{"APPID", "STYLE", "LTYPE", "LAYER", "UCS", "VIEW", "BLOCK_RECORD", "DIMSTYLE", "VPORT"};
    // Fatal on purpose: the loop below indexes the warnings by position.
    ASSERT_EQ(warnings().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(warnings()[i].message, "Table " + names[i] + " not found in the document");
    }
    EXPECT_EQ(document.Layers()->Count(), 0);
}

}  // namespace

namespace {

// The build of an entity that fails once its object is filed, as a refused setter does.
class FailingEntityTemplate : public CadEntityTemplate {
public:
    using CadEntityTemplate::CadEntityTemplate;

protected:
    // The base build runs first, so the exception comes from an entity that already has its
    // references, not from an untouched one.
    void build(CadDocumentBuilder& builder) override {
        CadEntityTemplate::build(builder);
        throw ArgumentException("The value is refused.", "value");
    }
};

TEST_F(EntityChain, AnEntityWhoseBuildFailsCostsOnlyItselfUnderFailsafe) {
    for (const bool failsafe : {true, false}) {
        SCOPED_TRACE(failsafe);
        DwgReaderConfiguration configuration;
        configuration.Failsafe = failsafe;
        // A new builder for each setting, so both runs can use the same handles without being
        // taken for repeats.
        makeBuilder(configuration);
        notices.clear();
        addLine(10)->NextEntity = 11;
        add<FailingEntityTemplate>(std::make_shared<Entities::Line>(), 11)->NextEntity = 12;
        addLine(12);
        const auto record = buildChain(10, 12);
        // The failing line is attached like the others; its fault shows only when the templates
        // are built.
        ASSERT_EQ(handles(*record), (std::vector<std::uint64_t>{10, 11, 12}));

        if (!failsafe) {
            EXPECT_THROW(builder->CadDocumentBuilder::BuildDocument(), ArgumentException);
            // After the exception the state of the document is not checked.
            continue;
        }
        builder->CadDocumentBuilder::BuildDocument();
        // The failed line is taken out of its record and out of the handle lookup, while its
        // neighbours on both sides remain.
        EXPECT_EQ(handles(*record), (std::vector<std::uint64_t>{10, 12}));
        std::shared_ptr<Entities::Entity> dropped;
        EXPECT_FALSE(builder->TryGetCadObject(11, dropped));
        EXPECT_EQ(warnings(), (std::vector<Notice>{{NotificationType::Error,
                                                    "Could not build LINE with handle: 11; it is left out (The value is refused.)"}}));
    }
}

TEST_F(Builder, AnEntryWhoseBuildFailsLeavesItsDictionary) {
    auto dictionary = std::make_shared<Objects::CadDictionary>();
    auto dictionaryTemplate = add<CadDictionaryTemplate>(dictionary, 20);
    auto kept = std::make_shared<Objects::CadDictionary>();
    // KEPT stands beside the failing entry to show that the rest of the dictionary is untouched.
    dictionaryTemplate->Entries.push_back({"KEPT", 21});
    add<CadDictionaryTemplate>(kept, 21);
    auto variable = std::make_shared<Objects::DictionaryVariable>();
    dictionaryTemplate->Entries.push_back({"BROKEN", 22});

    // A template of a non-graphical object that fails after the dictionary took its object.
    class FailingVariableTemplate : public CadTemplate {
    public:
        using CadTemplate::CadTemplate;

    protected:
        void build(CadDocumentBuilder& builder) override {
            CadTemplate::build(builder);
            throw ArgumentException("The value is refused.", "value");
        }
    };
    add<FailingVariableTemplate>(variable, 22);
    // Building the dictionary first makes it hold the variable before the variable's own build
    // fails. The removal checked below is therefore a real one and not an entry that was never
    // added.
    dictionaryTemplate->Build(*builder);
    ASSERT_TRUE(dictionary->ContainsKey("BROKEN"));

    // With the default configuration the failure does not leave this call; it becomes an error
    // notice.
    builder->CadDocumentBuilder::BuildDocument();
    EXPECT_FALSE(dictionary->ContainsKey("BROKEN"));
    EXPECT_TRUE(dictionary->ContainsKey("KEPT"));
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0].type, NotificationType::Error);
}

// A table entry whose build fails stays where the table holds it: records go on naming it.
TEST_F(Builder, ATableEntryWhoseBuildFailsIsKeptAsFarAsItWasBuilt) {
    // Fails after the base build, like the templates above, but for an object that a table holds.
    class FailingLayerTemplate : public CadTemplate {
    public:
        using CadTemplate::CadTemplate;

    protected:
        void build(CadDocumentBuilder& builder) override {
            CadTemplate::build(builder);
            throw ArgumentException("The value is refused.", "value");
        }
    };
    auto layer = std::make_shared<Tables::Layer>("WALLS");
    add<FailingLayerTemplate>(layer, 30);
    builder->Layers->Add(layer);

    builder->CadDocumentBuilder::BuildDocument();
    std::shared_ptr<Tables::Layer> found;
    // Unlike a failed entity, the layer can still be found by handle and by name, so entities that
    // refer to it keep their layer.
    EXPECT_TRUE(builder->TryGetCadObject(30, found));
    EXPECT_TRUE(builder->Layers->Contains("WALLS"));
    // The text says that the layer is kept, where the notice for an entity says it is left out.
    EXPECT_EQ(warnings(), (std::vector<Notice>{{NotificationType::Error,
                                                "Could not build LAYER with handle: 30; it is kept as far as it was built "
                                                "(The value is refused.)"}}));
}

}  // namespace
