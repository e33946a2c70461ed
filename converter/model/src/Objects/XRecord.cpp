/*
 * Gives each record entry a readable text form and copies records entry by entry. An entry pairs a
 * code with a variant value, and one visitor renders whichever alternative the variant holds.
 * References to other objects are weak, so they are locked on use and their target may be gone.
 */
#include "draftel/Objects/XRecord.h"

#include <type_traits>

#include "draftel/NumberFormat.h"

namespace Draftel::Objects {

namespace {
std::string valueText(const XRecordValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return "";
            } else if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, Vexmath::XYZ>) {
                return v.ToString();
            } else if constexpr (std::is_same_v<V, double>) {
                return FormatNumber(v);
            } else if constexpr (std::is_same_v<V, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<V, std::vector<std::uint8_t>>) {
                // The high half of the byte comes first, so the byte 0x1F becomes "1F".
                static const char digits[] = "0123456789ABCDEF";
                std::string text;
                text.reserve(v.size() * 2);
                for (const std::uint8_t byte : v) {
                    text.push_back(digits[byte >> 4]);
                    text.push_back(digits[byte & 0xF]);
                }
                return text;
            } else if constexpr (std::is_same_v<V, std::weak_ptr<CadObject>>) {
                const auto object = v.lock();
                return object ? object->ToString() : "";
            } else {
                // What remains must be a type std::to_string accepts; a new non-numeric
                // alternative needs a branch of its own or this does not compile.
                return std::to_string(v);
            }
        },
        value);
}
}  // namespace

std::shared_ptr<CadObject> XRecordEntry::Object() const {
    // Null has two causes: the value holds another alternative, or the referenced object no longer
    // exists.
    const auto* object = std::get_if<std::weak_ptr<CadObject>>(&Value);
    return object ? object->lock() : nullptr;
}

std::string XRecordEntry::ToString() const { return std::to_string(code_) + ":" + valueText(Value); }

XRecordEntry& XRecord::CreateEntry(std::int32_t code, XRecordValue value) {
    // Entries live behind shared pointers, so the returned reference stays valid when the vector
    // grows.
    entries_.push_back(std::make_shared<Entry>(code, std::move(value)));
    return *entries_.back();
}

void XRecord::afterClone(const CadObject& source) {
    NonGraphicalObject::afterClone(source);
    // Values are copied as they are, so an object reference in the copy still points at the
    // source's target.
    for (const auto& entry : static_cast<const XRecord&>(source).entries_) CreateEntry(entry->Code(), entry->Value);
}

}  // namespace Draftel::Objects
