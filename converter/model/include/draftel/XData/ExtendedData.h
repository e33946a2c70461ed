#pragma once

#include <unordered_map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "draftel/XData/ExtendedDataRecord.h"
#include "draftel/util/CaseInsensitive.h"
#include "draftel/util/InsertionOrderedMap.h"

namespace Draftel {
class CadObject;
namespace Tables {
class AppId;
}
}  // namespace Draftel

namespace Draftel::XData {

// The records of one application, in order.
class ExtendedData {
public:
    ExtendedData() = default;
    explicit ExtendedData(std::vector<std::shared_ptr<ExtendedDataRecord>> records) : Records(std::move(records)) {}

    std::vector<std::shared_ptr<ExtendedDataRecord>> Records;
};

// Extended data of an object by application id, in insertion order.
class ExtendedDataDictionary {
public:
    using AppIdPtr = std::shared_ptr<Tables::AppId>;
    using Entry = std::pair<AppIdPtr, ExtendedData>;

    explicit ExtendedDataDictionary(CadObject& owner) : owner_(owner) {}
    ExtendedDataDictionary(const ExtendedDataDictionary&) = delete;
    ExtendedDataDictionary& operator=(const ExtendedDataDictionary&) = delete;

    CadObject& Owner() const { return owner_; }

    // Outside a document the data is stored under the given id (a duplicate id is refused). Inside one
    // it is stored under the document's application id of the same name, which is added when missing.
    void Add(AppIdPtr appId, ExtendedData data);
    void Clear() { entries_.reset(); }
    bool ContainsKey(const AppIdPtr& appId) const { return entries_ && entries_->Find(appId.get()); }
    std::size_t Count() const { return entries_ ? entries_->Count() : 0; }
    bool Empty() const { return !entries_; }

    // Pairs of application id and data in insertion order.
    std::vector<Entry> Entries() const;
    // Visits the pairs in insertion order without copying them; the dictionary must not change meanwhile.
    template <typename F>
    void ForEach(F&& visit) const {
        if (entries_) entries_->ForEach([&](const Entry& entry) { visit(entry.first, entry.second); });
    }
    const ExtendedData* Find(const AppIdPtr& appId) const;

    // Application name (compared without regard to case) to data.
    std::unordered_map<std::string, ExtendedData, Vexutil::Text::CaseInsensitiveHash, Vexutil::Text::CaseInsensitiveEqual>
    GetExtendedDataByName() const;

private:
    // The entries in insertion order (nothing is ever removed singly). The first is held in place:
    // most objects with extended data have one application, and their dictionary is one allocation.
    struct Entries_ {
        using MoreEntries = Vexutil::Collections::InsertionOrderedMap<const Tables::AppId*, Entry>;
        Entry First;
        // The entries after the first, made with the second.
        std::unique_ptr<MoreEntries> More;

        std::size_t Count() const { return 1 + (More ? More->Count() : 0); }
        const Entry* Find(const Tables::AppId* appId) const {
            if (First.first.get() == appId) return &First;
            return More ? More->Find(appId) : nullptr;
        }
        template <typename F>
        void ForEach(F&& visit) const {
            visit(First);
            if (More) More->ForEach([&](const Tables::AppId*, const Entry& entry) { visit(entry); });
        }
    };

    CadObject& owner_;
    // Made with the first entry and gone with the last: every object has a dictionary, and few have
    // extended data.
    std::unique_ptr<Entries_> entries_;
};

}  // namespace Draftel::XData
