/*
 * Checks the dictionary of named objects and the typed collections that sit on top of it. The
 * first group works on CadDictionary alone: lookups that ignore case, keys that follow an entry
 * through its renames, and the ownership that ends with removal. The second group binds
 * collections to the root dictionary of a document, either a new one with its defaults or a bare
 * one put together by hand. For a bare document the header, the root and its registration come
 * first, and UpdateCollections then does the binding.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Objects/Collections/DictionaryVariableCollection.h"

using namespace Draftel;
using Objects::CadDictionary;

namespace {

std::shared_ptr<CadDictionary> dictionary(const std::string& name) { return std::make_shared<CadDictionary>(name); }

TEST(CadDictionaryTest, RootLookupsIgnoreCase) {
    auto root = CadDictionary::CreateRoot();
    EXPECT_EQ(root->Name(), "ROOT");
    EXPECT_EQ(root->Count(), 14);
    EXPECT_TRUE(root->ContainsKey("acad_group"));
    // Add and TryAdd meet the same clash with ACAD_GROUP under another spelling; the first throws,
    // the second just returns false.
    EXPECT_THROW(root->Add(dictionary("acad_GROUP")), ArgumentException);
    EXPECT_FALSE(root->TryAdd(dictionary("Acad_Group")));
    EXPECT_EQ(root->EntryNames().front(), "ACAD_COLOR");
    EXPECT_EQ(root->EntryNames().back(), "ACAD_FIELDLIST");
    EXPECT_RAISES(ArgumentNullException, root->Add("", dictionary("X")),
                  "NonGraphicalObject [Draftel.Objects.CadDictionary] must have a name");
}

TEST(CadDictionaryTest, TryGetEntryChecksTheType) {
    auto root = CadDictionary::CreateRoot();
    std::shared_ptr<CadDictionary> found;
    EXPECT_TRUE(root->TryGetEntry("ACAD_LAYOUT", found));
    EXPECT_FALSE(root->TryGetEntry("NOPE", found));
    // The failed lookup clears the result: found still held the layout dictionary from the call
    // before.
    EXPECT_EQ(found, nullptr);
}

TEST(CadDictionaryTest, RenamingRekeysOrRefuses) {
    auto parent = dictionary("P");
    auto a = dictionary("A");
    auto b = dictionary("B");
    parent->Add(a);
    parent->Add(b);
    // B is taken by a sibling even when spelled b. The rename is refused before the name changes,
    // so the entry and its key stay in step.
    EXPECT_THROW(a->SetName("b"), ArgumentException);
    EXPECT_EQ(a->Name(), "A");
    // An entry does not clash with itself: the same name, or one that differs only in case, is
    // accepted and the entry keeps its place.
    a->SetName("A");
    a->SetName("a");
    EXPECT_EQ(parent->EntryNames(), (std::vector<std::string>{"a", "B"}));
    // A real rename gives the entry a new key and moves it behind B, so code that remembers
    // positions must read them again.
    a->SetName("C");
    EXPECT_TRUE(parent->ContainsKey("c"));
    EXPECT_FALSE(parent->ContainsKey("a"));
    EXPECT_EQ(parent->EntryNames(), (std::vector<std::string>{"B", "C"}));
}

TEST(CadDictionaryTest, NamesAndHandlesStayAligned) {
    // The bare document gets its header by hand, and the root is registered with it so that there
    // are handles to compare.
    auto document = std::make_unique<CadDocument>(false);
    document->Header = std::make_shared<CadHeader>();
    auto root = CadDictionary::CreateRoot();
    document->RegisterCollection(*root);
    auto names = root->EntryNames();
    root->Remove("ACAD_GROUP");
    auto replacement = dictionary("NEW");
    root->Add(replacement);
    // Read again because the earlier list is a copy, taken before the removal and the addition.
    names = root->EntryNames();
    const auto handles = root->EntryHandles();
    ASSERT_EQ(names.size(), handles.size());
    // The new entry takes the place that ACAD_GROUP held, second in the list, instead of going to
    // the end.
    EXPECT_EQ(names[1], "NEW");
    EXPECT_EQ(handles[1], replacement->Handle());
    // Names and handles come from two separate calls, so each pair is checked through a lookup by
    // name.
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(root->GetEntry<CadDictionary>(names[i])->Handle(), handles[i]);
    }
}

TEST(CadDictionaryTest, CloneKeysEntriesByTheirOwnNames) {
    auto source = dictionary("S");
    source->HardOwnerFlag = true;
    // The key differs from the entry's own name on purpose: the clone files the entry under Inner,
    // and the old key is gone.
    source->Add("key", dictionary("Inner"));
    int raised = 0;
    source->OnAdd.Subscribe(&raised, [&](CollectionChangedEventArgs&) { ++raised; });
    auto clone = std::static_pointer_cast<CadDictionary>(source->Clone());
    EXPECT_TRUE(clone->HardOwnerFlag);
    EXPECT_EQ(clone->EntryNames(), (std::vector<std::string>{"Inner"}));
    EXPECT_TRUE(clone->ContainsKey("INNER"));
    auto inner = clone->GetEntry<CadDictionary>("inner");
    // The entries are cloned too, and each copy belongs to the new dictionary.
    EXPECT_NE(inner, source->GetEntry<CadDictionary>("key"));
    EXPECT_EQ(inner->Owner(), clone.get());
    clone->Add(dictionary("More"));
    // The counter listens to the source. Adding to the clone leaves it at 0, so subscribers are
    // not carried over.
    EXPECT_EQ(raised, 0);
}

TEST(CadDictionaryTest, RemoveClearsOwner) {
    auto parent = dictionary("P");
    auto child = dictionary("C");
    parent->Add(child);
    std::shared_ptr<Objects::NonGraphicalObject> removed;
    EXPECT_TRUE(parent->Remove("c", removed));
    EXPECT_EQ(removed, child);
    EXPECT_EQ(child->Owner(), nullptr);
    EXPECT_FALSE(parent->Remove("c", removed));
    // As with a failed lookup, a failed removal clears the result, which still held the child.
    EXPECT_EQ(removed, nullptr);
    // No longer subscribed: renaming does not touch the old parent.
    child->SetName("ANY");
    EXPECT_EQ(parent->Count(), 0);
}

}  // namespace

namespace {

TEST(NamedCollections, NewDocumentBindsVariablesWithDefaults) {
    CadDocument document;
    ASSERT_NE(document.DictionaryVariables(), nullptr);
    const auto variables = document.DictionaryVariables()->Entries();
    // The entries keep the order in which they are created, so fixed positions can be used here: 1
    // is CANNOSCALE and 5 the last.
    ASSERT_EQ(variables.size(), 6u);
    EXPECT_EQ(variables[0]->Name(), "CMLEADERSTYLE");
    EXPECT_EQ(variables[1]->Value, "1:1");
    EXPECT_EQ(variables[5]->Name(), "CVIEWSECTIONSTYLE");
    EXPECT_EQ(variables[0]->Document(), &document);
    EXPECT_TRUE(document.RootDictionary()->ContainsKey("ACAD_PDFDEFINITIONS"));
}

TEST(NamedCollections, ReaderBindingCreatesMissingDictionariesOnly) {
    CadDocument document(false);
    document.Header = std::make_shared<CadHeader>();
    auto root = std::make_shared<CadDictionary>("ROOT");
    root->Add(dictionary("ACAD_LAYOUT"));
    root->SetOwner(&document);
    document.SetRootDictionary(root);
    document.RegisterCollection(*root);
    // Taken after the root is registered, so a handle at or above it belongs to a dictionary made
    // by UpdateCollections.
    const auto seedBefore = document.Header->HandleSeed;
    // Called this way, the missing dictionaries are made but get no default entries: both the
    // groups and the variables stay empty.
    document.UpdateCollections(true, false);
    auto groups = root->GetEntry<CadDictionary>("ACAD_GROUP");
    ASSERT_NE(groups, nullptr);
    EXPECT_GE(groups->Handle(), seedBefore);
    EXPECT_EQ(groups->Count(), 0);
    ASSERT_NE(document.DictionaryVariables(), nullptr);
    EXPECT_TRUE(document.DictionaryVariables()->Entries().empty());
}

TEST(NamedCollections, NonDictionaryStandardEntryIsSkippedWithAWarning) {
    CadDocument document(false);
    document.Header = std::make_shared<CadHeader>();
    auto root = std::make_shared<CadDictionary>("ROOT");
    // A plain variable takes the key under which the collection of variables expects its
    // dictionary.
    root->Add("AcDbVariableDictionary", std::make_shared<Objects::DictionaryVariable>("AcDbVariableDictionary", "x"));
    document.SetRootDictionary(root);
    document.RegisterCollection(*root);
    std::vector<std::string> warnings;
    // Subscribed before the update, since the warning is raised while the collections are being
    // bound.
    document.OnNotification.Subscribe(&warnings, [&](const NotificationEventArgs& args) {
        EXPECT_EQ(args.NotificationType(), NotificationType::Warning);
        warnings.push_back(args.Message());
    });
    EXPECT_NO_THROW(document.UpdateCollections(true, true));
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "The root entry AcDbVariableDictionary is not a dictionary; its collection is not bound."}));
    EXPECT_EQ(document.DictionaryVariables(), nullptr);
    // The other collections were still bound.
    EXPECT_TRUE(root->ContainsKey("ACAD_MATERIAL"));
}

TEST(NamedCollections, RemovingAnEntryRepointsItsUsers) {
    CadDocument document;
    auto& variables = *document.DictionaryVariables();
    auto user = std::make_shared<Objects::DictionaryVariable>("USER", "u");
    variables.Add(user);
    std::shared_ptr<Objects::DictionaryVariable> referenced;
    auto entry = std::make_shared<Objects::DictionaryVariable>("CANNOSCALE", "other");
    // The collection already has a CANNOSCALE, so the entry passed in is not used: the existing
    // one, with the value 1:1, is returned and also stored in referenced.
    EXPECT_EQ(variables.UpdateReference(user.get(), entry, referenced),
              variables.Entries()[1]);
    EXPECT_EQ(referenced->Value, "1:1");
    std::shared_ptr<Objects::DictionaryVariable> removed;
    EXPECT_TRUE(variables.Remove("cannoscale", removed));
    // The collection wrote to the caller's variable during Remove. A variable handed to
    // UpdateReference must therefore live as long as it stays registered.
    EXPECT_EQ(referenced, nullptr);
    EXPECT_EQ(removed->Document(), nullptr);
    // An entry of another type is refused before anything is removed.
    document.DictionaryVariables()->Dictionary()->Add(dictionary("ODD"));
    // The dictionary underneath takes any named object; it is the typed collection that refuses
    // the entry.
    EXPECT_THROW(variables.Remove("ODD"), InvalidOperationException);
    EXPECT_TRUE(variables.ContainsKey("ODD"));
}

}  // namespace
