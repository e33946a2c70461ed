/*
 * Checks how a document hands out handles and tracks the objects, collections and tables that join
 * or leave it, and how objects carry owners, extended data, reactors and clones through those
 * moves. Most tests start from readerDocument, an empty document with a known seed, so exact
 * handle numbers can be expected, and fill it with small Marker entities. Objects enter directly
 * through AddCadObject or through a registered collection, which passes later additions and
 * removals on to the document. The last tests cover object text, validity and name rules, which
 * need no document.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TestObjects.h"
#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/SeqendCollection.h"
#include "draftel/Tables/Collections/AppIdsTable.h"
#include "draftel/XData/ExtendedData.h"

using namespace Draftel;
using TestObjects::Marker;

// The static local is built on the first call and keeps one address from then on. The pointer to
// the Entity info links the type to its base, and "AcDbMarker" is the text that SubclassMarker
// returns in the ObjectText test.
const ClassInfo& TestObjects::Marker::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Tests.Marker", &Entities::Entity::StaticTypeInfo(), "MARKER", "AcDbMarker",
                                ObjectKind::Abstract};
    return info;
}

// Built like the info for Marker, but with a null subclass marker.
const ClassInfo& TestObjects::Oriented::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Tests.Oriented", &Entities::Entity::StaticTypeInfo(), "ORIENTED", nullptr,
                                ObjectKind::Abstract};
    return info;
}

namespace {

// A document as the reader builds it: no defaults, header first.
std::unique_ptr<CadDocument> readerDocument(std::uint64_t seed = 1) {
    // Passing false leaves out the default content, so no handle has been used when a test begins.
    auto document = std::make_unique<CadDocument>(false);
    document->Header = std::make_shared<CadHeader>();
    document->Header->HandleSeed = seed;
    // The header is made by hand here, so its link back to the document must be set by hand too.
    document->Header->Document = document.get();
    return document;
}

// A handle other than zero stands for one the object brings along; zero leaves the choice to the
// document.
std::shared_ptr<Marker> marker(std::uint64_t handle = 0) {
    auto m = std::make_shared<Marker>();
    m->SetHandle(handle);
    return m;
}

TEST(HandleAssignment, Table) {
    // The seed is the next handle to give out, and it must stay above each handle in use. Keeping
    // 20 therefore moves it to 21, while keeping 7 leaves it at 10. An object whose handle is
    // taken gets the seed instead: 5 becomes 10 and the seed 11.
    struct Case {
        const char* what;
        std::uint64_t given;
        std::uint64_t expectedHandle;
        std::uint64_t expectedSeed;
    };
    // The map already holds handle 5; the seed is 10.
    const Case cases[] = {
        {"zero takes the seed", 0, 10, 11},
        {"free above the seed is kept", 20, 20, 21},
        {"free at the seed is kept", 10, 10, 11},
        {"free below the seed is kept", 7, 7, 10},
        {"taken moves to the seed", 5, 10, 11},
    };
    for (const auto& c : cases) {
        // Each case needs a new document, because the previous one has changed its seed and map.
        // Adding handle 5 leaves the seed at 10.
        auto document = readerDocument(10);
        document->AddCadObject(marker(5));
        auto object = marker(c.given);
        document->AddCadObject(object);
        EXPECT_EQ(object->Handle(), c.expectedHandle) << c.what;
        EXPECT_EQ(document->Header->HandleSeed, c.expectedSeed) << c.what;
        EXPECT_EQ(document->GetCadObject(c.expectedHandle), object) << c.what;
        EXPECT_EQ(object->Document(), document.get()) << c.what;
    }
}

TEST(HandleAssignment, NewDocumentNumbersInArrivalOrder) {
    auto document = readerDocument();
    auto a = marker();
    auto b = marker();
    document->AddCadObject(a);
    document->AddCadObject(b);
    // From a seed of 1 the two objects take 1 and 2, which leaves 3 as the next handle.
    EXPECT_EQ(a->Handle(), 1u);
    EXPECT_EQ(b->Handle(), 2u);
    EXPECT_EQ(document->Header->HandleSeed, 3u);
}

TEST(HandleAssignment, RepeatedAddIsRefused) {
    auto document = readerDocument();
    auto object = marker();
    document->AddCadObject(object);
    EXPECT_RAISES(ArgumentException, document->AddCadObject(object),
                  "The item with handle 1 is already assigned to a document");
    // Belonging to one document also bars the object from another, so it must be removed before it
    // can move.
    auto other = readerDocument();
    EXPECT_RAISES(ArgumentException, other->AddCadObject(object),
                  "The item with handle 1 is already assigned to a document");
    // A refused add must not use up a handle: the first document has given out only 1, and the
    // other none.
    EXPECT_EQ(document->Header->HandleSeed, 2u);
    EXPECT_EQ(other->Header->HandleSeed, 1u);
}

TEST(HandleMap, LookupsAndRemoval) {
    auto document = readerDocument();
    auto object = marker();
    document->AddCadObject(object);
    // Zero means "no handle", so looking it up finds nothing.
    EXPECT_EQ(document->GetCadObject(0), nullptr);
    std::shared_ptr<Marker> found;
    EXPECT_FALSE(document->TryGetCadObject(0, found));
    EXPECT_TRUE(document->TryGetCadObject(1, found));
    EXPECT_EQ(found, object);
    // Handle 1 exists but belongs to a Marker, so asking for it as a dictionary fails just as an
    // unknown handle does.
    std::shared_ptr<Objects::CadDictionary> wrongType;
    EXPECT_FALSE(document->TryGetCadObject(1, wrongType));
    EXPECT_FALSE(document->TryGetCadObject(99, found));

    // An object that is not in the map (even with a handle that is) is left alone.
    auto stranger = marker(1);
    document->RemoveCadObject(stranger);
    EXPECT_EQ(document->GetCadObject(1), object);
    EXPECT_EQ(stranger->Handle(), 1u);

    // Removal resets the handle to zero, so a later add treats the object as new.
    document->RemoveCadObject(object);
    EXPECT_EQ(object->Handle(), 0u);
    EXPECT_EQ(object->Document(), nullptr);
    EXPECT_EQ(document->GetCadObject(1), nullptr);
    // It may join again.
    document->AddCadObject(object);
    // The seed does not go back after a removal, so the object gets 2 and not its former 1.
    EXPECT_EQ(object->Handle(), 2u);
}

TEST(HandleMap, OrderAfterRemovalsReusesTheLatestSlot) {
    auto document = readerDocument();
    std::vector<std::shared_ptr<Marker>> objects;
    for (int i = 0; i < 4; ++i) {
        objects.push_back(marker());
        document->AddCadObject(objects.back());
    }
    // Slots 1 and 2 are freed in that order and refilled from the latest: late goes into slot 2,
    // then later into slot 1. The listing is therefore objects[0], later, late, objects[3], which
    // is not the order of arrival.
    document->RemoveCadObject(objects[1]);
    document->RemoveCadObject(objects[2]);
    auto late = marker();
    auto later = marker();
    document->AddCadObject(late);
    document->AddCadObject(later);
    const auto order = document->Objects();
    // An assertion, because the indexing below needs all four entries.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], objects[0]);
    EXPECT_EQ(order[1], later);
    EXPECT_EQ(order[2], late);
    EXPECT_EQ(order[3], objects[3]);
}

TEST(HandleMap, ObjectsOutliveTheirDocumentSafely) {
    auto object = marker();
    {
        // The document dies at the end of this block while the shared pointer outside keeps the
        // object alive. The object's link to it must be cleared then, or it would point to a
        // destroyed document.
        auto document = readerDocument();
        document->AddCadObject(object);
    }
    EXPECT_EQ(object->Document(), nullptr);
}

// The owner is declared before the collection because members are initialised in that order and
// the collection's initialiser dereferences it.
class CollectionTest : public ::testing::Test {
protected:
    std::shared_ptr<Marker> owner = std::make_shared<Marker>();
    CadObjectCollection<Marker> collection{*owner};
};

TEST_F(CollectionTest, AddSetsOwnerAndRaises) {
    int raised = 0;
    // The first argument identifies the subscriber; VetoKeepsItemAndOwner passes the same value to
    // Unsubscribe.
    collection.OnAdd.Subscribe(this, [&](CollectionChangedEventArgs&) { ++raised; });
    auto item = marker();
    collection.Add(item);
    EXPECT_EQ(item->Owner(), owner.get());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(collection.Count(), 1);
}

TEST_F(CollectionTest, ErrorsAndTheirPrecedence) {
    EXPECT_THROW(collection.Add(nullptr), ArgumentNullException);
    auto item = marker();
    collection.Add(item);
    // Already in the collection, but its owner is checked first.
    EXPECT_RAISES(ArgumentException, collection.Add(item), "Item Draftel.Tests.Marker already has an owner");
    // Clearing the owner by hand gets the item past the first check, so the duplicate check behind
    // it is reached.
    item->SetOwner(nullptr);
    EXPECT_RAISES(ArgumentException, collection.Add(item), "Item Draftel.Tests.Marker is already in the collection");
    try {
        collection.Add(item);
    } catch (const ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "item");
    }
    EXPECT_EQ(collection.Count(), 1);
}

TEST_F(CollectionTest, VetoKeepsItemAndOwner) {
    auto item = marker();
    collection.Add(item);
    bool removedRaised = false;
    // Setting Cancel stops the removal before anything changes: Remove returns false, the item
    // keeps its owner, and OnRemove is not raised.
    collection.OnBeforeRemove.Subscribe(this, [](CollectionChangedEventArgs& args) { args.Cancel = true; });
    collection.OnRemove.Subscribe(this, [&](CollectionChangedEventArgs&) { removedRaised = true; });
    EXPECT_FALSE(collection.Remove(item));
    EXPECT_EQ(item->Owner(), owner.get());
    EXPECT_EQ(collection.Count(), 1);
    EXPECT_FALSE(removedRaised);
    collection.OnBeforeRemove.Unsubscribe(this);
    EXPECT_TRUE(collection.Remove(item));
    EXPECT_EQ(item->Owner(), nullptr);
    EXPECT_TRUE(removedRaised);
    // The item has already gone, so a second removal returns false and does not throw.
    EXPECT_FALSE(collection.Remove(item));
}

TEST_F(CollectionTest, OrderAfterRemovals) {
    std::vector<std::shared_ptr<Marker>> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(marker());
        collection.Add(items.back());
    }
    // The freed first slot goes to the next item added, so the replacement is listed first instead
    // of last.
    collection.Remove(items[0]);
    auto replacement = marker();
    collection.Add(replacement);
    const auto order = collection.Items();
    EXPECT_EQ(order, (std::vector<std::shared_ptr<Marker>>{replacement, items[1], items[2]}));
    // Clear also releases the owner of each item, so the items could be added elsewhere.
    collection.Clear();
    EXPECT_EQ(collection.Count(), 0);
    EXPECT_EQ(items[1]->Owner(), nullptr);
}

TEST(SeqendCollectionTest, EventsAtFirstAddAndLastRemove) {
    auto owner = std::make_shared<Marker>();
    SeqendCollection<Marker> vertices(*owner);
    int added = 0;
    int removed = 0;
    // The addresses of the two counters serve as separate subscriber keys.
    vertices.OnSeqendAdded.Subscribe(&added, [&](CollectionChangedEventArgs&) { ++added; });
    vertices.OnSeqendRemoved.Subscribe(&removed, [&](CollectionChangedEventArgs&) { ++removed; });
    EXPECT_EQ(vertices.Seqend(), nullptr);
    auto first = marker();
    auto second = marker();
    // The sequence end exists only while the collection has items. The first Add creates it, the
    // second leaves it alone, and removing the last vertex drops it.
    vertices.Add(first);
    EXPECT_EQ(added, 1);
    ASSERT_NE(vertices.Seqend(), nullptr);
    EXPECT_EQ(vertices.Seqend()->Owner(), owner.get());
    vertices.Add(second);
    EXPECT_EQ(added, 1);
    vertices.Remove(first);
    EXPECT_EQ(removed, 0);
    vertices.Remove(second);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(vertices.Seqend(), nullptr);
}

TEST(SeqendCollectionTest, AReplacedSequenceEndBelongsToTheOwner) {
    auto owner = std::make_shared<Marker>();
    SeqendCollection<Marker> vertices(*owner);
    // With one vertex added, a generated sequence end is already there for SetSeqend to replace.
    vertices.Add(marker());
    auto stored = std::make_shared<Entities::Seqend>();
    vertices.SetSeqend(stored);
    EXPECT_EQ(vertices.Seqend(), stored);
    EXPECT_EQ(stored->Owner(), owner.get());
    EXPECT_THROW(vertices.SetSeqend(nullptr), ArgumentNullException);
}

TEST(SeqendCollectionTest, SequenceEndJoinsAndLeavesTheDocument) {
    auto document = readerDocument();
    auto owner = std::make_shared<Marker>();
    SeqendCollection<Marker> vertices(*owner);
    document->RegisterCollection(vertices);
    auto vertex = marker();
    vertices.Add(vertex);
    // The vertex joins the document before the sequence end it brings about, hence handles 1 and
    // 2.
    EXPECT_EQ(vertex->Handle(), 1u);
    // This shared pointer keeps the sequence end alive after the collection lets go of it, so its
    // cleared document can be checked.
    auto seqend = vertices.Seqend();
    EXPECT_EQ(seqend->Handle(), 2u);
    EXPECT_EQ(seqend->Document(), document.get());
    vertices.Remove(vertex);
    EXPECT_EQ(vertex->Document(), nullptr);
    EXPECT_EQ(seqend->Document(), nullptr);
    EXPECT_EQ(document->ObjectCount(), 1u);
}

TEST(Registration, TablesCannotBeUnregistered) {
    auto document = readerDocument();
    auto table = std::make_shared<Tables::Collections::AppIdsTable>();
    // Added before registration, so registering has to bring in the entries already there as well
    // as the table.
    table->Add(std::make_shared<Tables::AppId>("ONE"));
    document->RegisterCollection(*table);
    EXPECT_EQ(document->AppIds(), table);
    EXPECT_EQ(table->Owner(), document.get());
    // The table is numbered before its entries: it takes 1 and "ONE" takes 2. The lookup by "one"
    // shows that names ignore case.
    EXPECT_EQ(table->Handle(), 1u);
    EXPECT_EQ((*table)["one"]->Handle(), 2u);
    // A record added after registration joins the document at once, without another call.
    table->Add(std::make_shared<Tables::AppId>("TWO"));
    EXPECT_EQ((*table)["TWO"]->Document(), document.get());
    EXPECT_RAISES(InvalidOperationException, document->UnregisterCollection(*table),
                  "The collection Draftel.Tables.Collections.AppIdsTable cannot be removed from a document.");
}

TEST(Registration, NestedDictionariesAreObserved) {
    auto document = readerDocument();
    auto root = Objects::CadDictionary::CreateRoot();
    // The root has no parent dictionary, so the document is made its owner before it is
    // registered.
    root->SetOwner(document.get());
    document->RegisterCollection(*root);
    auto groups = root->GetEntry<Objects::CadDictionary>("acad_group");
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->Document(), document.get());
    // Only the root was registered, so this entry reaches the document because registering also
    // covered the nested dictionary. Removing it by name, in another case, undoes both the
    // document link and the owner.
    auto entry = std::make_shared<Objects::CadDictionary>("MINE");
    groups->Add(entry);
    EXPECT_EQ(entry->Document(), document.get());
    EXPECT_TRUE(groups->Remove("mine"));
    EXPECT_EQ(entry->Document(), nullptr);
    EXPECT_EQ(entry->Owner(), nullptr);
}

class ExtendedDataTest : public ::testing::Test {
protected:
    std::unique_ptr<CadDocument> document = readerDocument();
    std::shared_ptr<Tables::Collections::AppIdsTable> appIds = std::make_shared<Tables::Collections::AppIdsTable>();
    std::shared_ptr<Tables::AppId> tabled = std::make_shared<Tables::AppId>("ACAD");

    void SetUp() override {
        // The record goes in before the table is registered, and the tests compare against this
        // very pointer to tell the table's record from another of the same name.
        appIds->Add(tabled);
        document->RegisterCollection(*appIds);
    }

    // Two records of different types, which is why the tests expect a size of 2 after the move.
    static XData::ExtendedData sample() {
        return XData::ExtendedData({std::make_shared<XData::ExtendedDataString>("hello"),
                                    std::make_shared<XData::ExtendedDataInteger16>(std::int16_t{7})});
    }
};

TEST_F(ExtendedDataTest, AttachRekeysToTheDocumentsApplicationIds) {
    auto object = marker();
    // "acad" matches the table's "ACAD" when case is ignored, so on joining the document the entry
    // is rekeyed to the table's record. "OTHER" has no match, so that object itself enters the
    // table and stays the key.
    auto freeAcad = std::make_shared<Tables::AppId>("acad");
    auto freeOther = std::make_shared<Tables::AppId>("OTHER");
    object->ExtendedData().Add(freeAcad, sample());
    object->ExtendedData().Add(freeOther, sample());
    EXPECT_THROW(object->ExtendedData().Add(freeAcad, sample()), ArgumentException);

    document->AddCadObject(object);
    const auto entries = object->ExtendedData().Entries();
    ASSERT_EQ(entries.size(), 2u);
    // Rekeying keeps the order in which the entries were added.
    EXPECT_EQ(entries[0].first, tabled);
    EXPECT_EQ(entries[1].first, freeOther);
    EXPECT_EQ(freeOther->Document(), document.get());
    EXPECT_TRUE(appIds->Contains("other"));
    EXPECT_EQ(entries[0].second.Records.size(), 2u);
    EXPECT_EQ(entries[0].second.Records[0]->ToString(), "ExtendedDataAsciiString:hello");
}

TEST_F(ExtendedDataTest, DetachKeysByClonesWithTheSameNames) {
    auto object = marker();
    document->AddCadObject(object);
    // The object is already in the document, so the key is swapped for the table's record during
    // Add itself.
    object->ExtendedData().Add(std::make_shared<Tables::AppId>("ACAD"), sample());
    ASSERT_EQ(object->ExtendedData().Entries()[0].first, tabled);
    document->RemoveCadObject(object);
    const auto entries = object->ExtendedData().Entries();
    ASSERT_EQ(entries.size(), 1u);
    // A detached object must not keep the table's record as a key, so it gets a clone with the
    // same name, no document and handle zero.
    EXPECT_NE(entries[0].first, tabled);
    EXPECT_EQ(entries[0].first->Name(), "ACAD");
    EXPECT_EQ(entries[0].first->Document(), nullptr);
    EXPECT_EQ(entries[0].first->Handle(), 0u);
    EXPECT_EQ(object->ExtendedData().GetExtendedDataByName().count("acad"), 1u);
}

TEST(Clones, HaveNoHandleDocumentOwnerDataOrReactors) {
    auto document = readerDocument();
    auto owner = std::make_shared<Marker>();
    CadObjectCollection<Marker> list(*owner);
    // Registering the list means that one Add gives the source both an owner and a document, two
    // of the links the clone must lack.
    document->RegisterCollection(list);
    auto source = marker();
    source->Value = 42;
    source->Color = Color(std::int16_t{3});
    list.Add(source);
    source->ExtendedData().Add(std::make_shared<Tables::AppId>("APP"), XData::ExtendedData());
    auto reactor = marker();
    document->AddCadObject(reactor);
    source->AddReactor(reactor);
    // The source is in the document, so the new dictionary joins it too. The clone must get a
    // dictionary of its own with the entries copied, owned by the clone and outside the document.
    auto xdictionary = source->CreateExtendedDictionary();
    xdictionary->Add(std::make_shared<Objects::CadDictionary>("INNER"));
    EXPECT_EQ(xdictionary->Document(), document.get());

    const auto clone = CloneTyped(*source);
    EXPECT_EQ(clone->Value, 42);
    EXPECT_EQ(clone->Color, Color(std::int16_t{3}));
    EXPECT_EQ(clone->Handle(), 0u);
    EXPECT_EQ(clone->Document(), nullptr);
    EXPECT_EQ(clone->Owner(), nullptr);
    EXPECT_TRUE(clone->ExtendedData().Empty());
    EXPECT_TRUE(clone->Reactors().empty());
    ASSERT_NE(clone->XDictionary(), nullptr);
    EXPECT_NE(clone->XDictionary(), xdictionary);
    EXPECT_EQ(clone->XDictionary()->Owner(), clone.get());
    EXPECT_EQ(clone->XDictionary()->Document(), nullptr);
    EXPECT_TRUE(clone->XDictionary()->ContainsKey("inner"));
    // The extended data refers back to its object; a plain member copy would leave the clone's
    // data pointing to the source.
    EXPECT_EQ(&clone->ExtendedData().Owner(), clone.get());
}

TEST(Reactors, AreWeakAndCleaned) {
    auto document = readerDocument();
    auto object = marker();
    document->AddCadObject(object);
    auto inDocument = marker();
    document->AddCadObject(inDocument);
    auto elsewhere = marker();
    object->AddReactor(inDocument);
    object->AddReactor(elsewhere);
    // Duplicates are kept, so the list holds three entries for two different objects.
    object->AddReactor(inDocument);
    EXPECT_EQ(object->Reactors().size(), 3u);
    {
        // The list does not keep its reactors alive. This one expires at the end of the block, and
        // the count is 3 again before any cleaning.
        auto transient = marker();
        object->AddReactor(transient);
    }
    EXPECT_EQ(object->Reactors().size(), 3u);
    // Cleaning drops reactors that are not in the object's document. That removes elsewhere and
    // keeps both entries for inDocument.
    object->CleanReactors();
    EXPECT_EQ(object->Reactors(), (std::vector<std::shared_ptr<CadObject>>{inDocument, inDocument}));
    // Leaving the document empties the list, even of reactors that are still alive.
    document->RemoveCadObject(object);
    EXPECT_TRUE(object->Reactors().empty());
}

TEST(ObjectText, NameAndHandle) {
    auto object = marker(42);
    // The text is the object name, a colon and the handle in decimal; hexadecimal would show 2A.
    EXPECT_EQ(object->ToString(), "MARKER:42");
    EXPECT_EQ(object->SubclassMarker(), "AcDbMarker");
    Entities::Seqend seqend;
    EXPECT_EQ(seqend.ToString(), "SEQEND:0");
    EXPECT_EQ(seqend.SubclassMarker(), "AcDbEntity");
    EXPECT_EQ(Objects::CadDictionary().ToString(), "DICTIONARY:0");
}

TEST(Validity, NormalMustNotBeZero) {
    TestObjects::Oriented entity;
    // The stale entry proves that IsValid clears the list first. Otherwise the first call would
    // leave two messages, and the successful call would not leave it empty.
    std::vector<std::string> errors{"stale"};
    // The zero test has a tolerance: a length of 1e-13 counts as zero, while 2e-12 below does not.
    entity.Normal = Vexmath::XYZ(0, 0, 1e-13);
    EXPECT_FALSE(entity.IsValid(CadFileFormat::DXF, ACadVersion::AC1018, errors));
    EXPECT_EQ(errors, (std::vector<std::string>{"Normal vector cannot be zero."}));
    entity.Normal = Vexmath::XYZ(0, 0, 2e-12);
    EXPECT_TRUE(entity.IsValid(CadFileFormat::DXF, ACadVersion::AC1018, errors));
    EXPECT_TRUE(errors.empty());
}

TEST(DxfNames, Rules) {
    // The limit depends on the version: 31 is the longest for AC1015 and 255 for AC1018. In the
    // last check two Chinese characters and 29 letters make exactly 31 units, though they take 35
    // bytes in UTF-8.
    const std::string name31(31, 'a');
    const std::string name32(32, 'a');
    EXPECT_TRUE(HasValidDxfName(name31, ACadVersion::AC1015));
    EXPECT_FALSE(HasValidDxfName(name32, ACadVersion::AC1015));
    EXPECT_TRUE(HasValidDxfName(std::string(255, 'a'), ACadVersion::AC1018));
    EXPECT_FALSE(HasValidDxfName(std::string(256, 'a'), ACadVersion::AC1018));
    // An asterisk is accepted as the first character but refused further on, as "a*b" shows.
    EXPECT_TRUE(HasValidDxfName("*Model_Space", ACadVersion::AC1018));
    EXPECT_FALSE(HasValidDxfName("a*b", ACadVersion::AC1018));
    EXPECT_FALSE(HasValidDxfName("a|b", ACadVersion::AC1018));
    EXPECT_FALSE(HasValidDxfName("", ACadVersion::AC1018));
    // Length counts UTF-16 units, not bytes.
    EXPECT_TRUE(HasValidDxfName(std::string("图层") + std::string(29, 'a'), ACadVersion::AC1015));
}

}  // namespace
