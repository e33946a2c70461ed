/*
 * Turns binary and numeric extended data into text and keeps the extended data of an owner, keyed
 * by application id record. When the owner belongs to a document with an application id table, Add
 * first exchanges a foreign record for the table's record of that name, or adds it there. Storage
 * grows in steps: nothing at first, then a single entry, then a further container for later ones.
 * The readers treat missing storage as empty.
 */
#include "draftel/XData/ExtendedData.h"

#include "draftel/CadDocument.h"
#include "draftel/Exceptions.h"
#include "draftel/NumberFormat.h"
#include "draftel/Tables/Collections/AppIdsTable.h"

namespace Draftel::XData {

// The high four bits come first, so the byte 0x4F gives "4F"; an empty chunk gives an empty
// string.
std::string ExtendedDataBinaryChunk::ValueText() const {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : Value) {
        text += digits[b >> 4];
        text += digits[b & 0xF];
    }
    return text;
}

std::string ExtendedDataNumber::ValueText() const { return FormatNumber(Value); }

void ExtendedDataDictionary::Add(AppIdPtr appId, ExtendedData data) {
    if (!appId) throw ArgumentNullException("appId");
    CadDocument* document = owner_.Document();
    // A record the document's table holds is the table's record of its name: a table keys its
    // records by their names and follows their renaming.
    if (document && document->AppIds() && appId->Owner() != document->AppIds().get()) {
        std::shared_ptr<Tables::AppId> tabled;
        if (document->AppIds()->TryGetValue(appId->NameRef(), tabled)) {
            appId = tabled;
        } else {
            document->AppIds()->Add(appId);
        }
    }
    // Taken before the move below, which leaves appId empty.
    const Tables::AppId* key = appId.get();
    if (!entries_) {
        entries_ = std::make_unique<Entries_>(Entries_{Entry{std::move(appId), std::move(data)}, nullptr});
        return;
    }
    if (entries_->Find(key)) throw DuplicateKeyException(appId->ToString());
    if (!entries_->More) entries_->More = std::make_unique<Entries_::MoreEntries>();
    entries_->More->TryAdd(key, Entry{appId, std::move(data)});
}

std::vector<ExtendedDataDictionary::Entry> ExtendedDataDictionary::Entries() const {
    std::vector<Entry> out;
    if (!entries_) return out;
    out.reserve(entries_->Count());
    entries_->ForEach([&](const Entry& entry) { out.push_back(entry); });
    return out;
}

// Looks up the record as given, without the exchange by name that Add makes; null means no entry.
const ExtendedData* ExtendedDataDictionary::Find(const AppIdPtr& appId) const {
    const Entry* entry = entries_ ? entries_->Find(appId.get()) : nullptr;
    return entry ? &entry->second : nullptr;
}

std::unordered_map<std::string, ExtendedData, Vexutil::Text::CaseInsensitiveHash, Vexutil::Text::CaseInsensitiveEqual>
ExtendedDataDictionary::GetExtendedDataByName() const {
    std::unordered_map<std::string, ExtendedData, Vexutil::Text::CaseInsensitiveHash, Vexutil::Text::CaseInsensitiveEqual>
        byName;
    if (!entries_) return byName;
    // Keys ignore case, and emplace keeps the first entry when two names compare equal.
    entries_->ForEach([&](const Entry& entry) { byName.emplace(entry.first->Name(), entry.second); });
    return byName;
}

}  // namespace Draftel::XData
