/*
 * Connects DXF group codes with the properties of the model's classes. Class descriptions are
 * turned into maps from code to DxfProperty, and through such a descriptor a single value is read
 * from or written to an object. What a value becomes depends on the kind of its group code and on
 * the type the property holds. Finished maps are cached for each class behind one mutex, and
 * callers receive copies, so a caller's changes to its own code table do not reach the cache.
 */
#include "draftel/DxfMap.h"

#include <mutex>
#include <unordered_map>

#include "draftel/CadObject.h"
#include "draftel/Exceptions.h"
#include "draftel/INamedCadObject.h"

namespace Draftel {

namespace detail {
void ThrowValueMismatch(const char* wanted) {
    throw ArgumentException(std::string("The value is not ") + wanted + ".", "value");
}
}  // namespace detail

namespace GroupCodeValue {

namespace {

// The ranges leave gaps on purpose of the tests that follow: 5 is cut out of the string ranges so
// that it can become a Handle. A code in no range, such as 80, and a negative one give None.
GroupCodeValueType classify(int c) {
    using T = GroupCodeValueType;
    const auto in = [c](int low, int high) { return c >= low && c <= high; };
    if (c < 0) return T::None;
    if (in(0, 4) || in(6, 9) || in(100, 102) || in(300, 309) || in(410, 419) || in(430, 439) || in(470, 479)) {
        return T::String;
    }
    if (c == 5 || c == 105 || in(320, 329) || c == 480 || c == 481) return T::Handle;
    if (in(10, 39)) return T::Point3D;
    if (in(40, 59) || in(110, 149) || in(210, 239) || in(460, 469)) return T::Double;
    if (in(60, 79) || in(170, 179) || in(270, 279) || in(370, 389) || in(400, 409)) return T::Int16;
    if (in(90, 99) || in(420, 429) || in(440, 459)) return T::Int32;
    if (in(160, 169)) return T::Int64;
    if (in(280, 289)) return T::Byte;
    if (in(290, 299)) return T::Bool;
    if (in(310, 319)) return T::Chunk;
    if (in(330, 369) || in(390, 399)) return T::ObjectId;
    if (c == 999) return T::Comment;
    if (in(1000, 1003)) return T::ExtendedDataString;
    if (c == 1004) return T::ExtendedDataChunk;
    if (in(1005, 1009)) return T::ExtendedDataHandle;
    if (in(1010, 1059)) return T::ExtendedDataDouble;
    if (in(1060, 1070)) return T::ExtendedDataInt16;
    if (c == 1071) return T::ExtendedDataInt32;
    return T::None;
}

// Every code up to the last extended-data code, classified once: the writer asks for each value.
class CodeKinds {
public:
    // One more than 1071, the highest code that classify knows, so that 1071 itself is a valid
    // index.
    static constexpr int Count = 1072;
    CodeKinds() {
        for (int code = 0; code < Count; ++code) kinds_[static_cast<std::size_t>(code)] = classify(code);
    }
    GroupCodeValueType Of(int code) const { return kinds_[static_cast<std::size_t>(code)]; }

private:
    GroupCodeValueType kinds_[Count];
};

}  // namespace

GroupCodeValueType TransformValue(int c) {
    // Built on the first call; C++ makes that initialization thread-safe, and the table is only
    // read afterwards.
    static const CodeKinds kinds;
    if (c >= 0 && c < CodeKinds::Count) return kinds.Of(c);
    // Keeps negative and larger codes away from the array; for them classify answers None.
    return classify(c);
}

}  // namespace GroupCodeValue

namespace {

// The tens digit chooses the coordinate: 10, 20 and 30 give 0, 1 and 2, and so do 11, 21, 31 and
// 210, 220, 230. The code must have 1, 2 or 3 there; 40 would give 3, which is past the end of an
// XYZ.
int componentIndex(int code) { return (code / 10) % 10 - 1; }

}  // namespace

// Only the address of the PropertyInfo is kept, so it must outlive the descriptor. An assigned
// code has to be among the codes the property declares.
DxfProperty::DxfProperty(const PropertyInfo& property, std::optional<int> assignedCode)
    : property_(&property), assignedCode_(assignedCode) {
    if (assignedCode) {
        bool declared = false;
        for (int code : property.Codes) declared = declared || code == *assignedCode;
        if (!declared) {
            throw ArgumentException("The DxfCodeValueAttribute does not have match with the code " +
                                        std::to_string(*assignedCode),
                                    "property");
        }
    }
}

// Without an assigned code, a property with a single code is still unambiguous; with none or
// several the answer is InvalidCode.
int DxfProperty::AssignedCode() const {
    if (assignedCode_) return *assignedCode_;
    if (property_->Codes.size() == 1) return property_->Codes[0];
    return InvalidCode;
}

// Gives the value as it belongs under this one code: a handle for a reference, one coordinate for
// a point, a number for a colour. An empty result (monostate) means there is nothing to give for
// the code. The kind of the code is tested before the type of the value, so a reference code on a
// property of an unsuitable type throws.
DxfValue DxfProperty::GetRawValue(int code, const CadObject& object) const {
    const DxfValue value = property_->Get(object);
    const GroupCodeValueType kind = GroupCodeValue::TransformValue(code);
    if (kind == GroupCodeValueType::Handle || kind == GroupCodeValueType::ObjectId ||
        kind == GroupCodeValueType::ExtendedDataHandle) {
        if (std::holds_alternative<std::monostate>(value)) return std::monostate{};
        // A property that stores the handle itself gives it unchanged.
        if (std::holds_alternative<std::uint64_t>(value)) return value;
        const auto* held = std::get_if<std::shared_ptr<CadObject>>(&value);
        if (!held) {
            throw ArgumentException(std::string("Property ") + property_->Name + " for type : " +
                                        object.TypeInfo().FullName + " does not implement IHandledCadObject",
                                    "property");
        }
        // A reference that is not set counts as no value, not as handle 0.
        if (!*held) return std::monostate{};
        return (*held)->Handle();
    }
    if (const auto* xy = std::get_if<Vexmath::XY>(&value)) return (*xy)[componentIndex(code)];
    if (const auto* xyz = std::get_if<Vexmath::XYZ>(&value)) return (*xyz)[componentIndex(code)];
    if (const auto* color = std::get_if<Color>(&value)) {
        if (code == 62 || code == 70 || code == 176 || code == 177 || code == 178) {
            // A true colour has no index to give, so -1 stands in its place; the colour itself is
            // given under 420.
            return color->IsTrueColor() ? std::int16_t{-1} : color->Index();
        }
        if (code == 420) {
            if (!color->IsTrueColor()) return std::int32_t{-1};
            // Packs red, green and blue from high to low: 255, 128, 0 gives 16744448. A colour
            // without true-colour values gives -1 above.
            return static_cast<std::int32_t>((color->R() << 16) | (color->G() << 8) | color->B());
        }
        return std::monostate{};
    }
    if (std::holds_alternative<Transparency>(value)) return std::monostate{};
    return value;
}

void DxfProperty::SetValue(int code, CadObject& object, const DxfValue& value) const {
    if (!property_->Set) throw InvalidOperationException(std::string("The property ") + property_->Name + " cannot be set.");
    // The current value shows which type the property holds, and it supplies the coordinates that
    // this code does not carry.
    const DxfValue current = property_->Get(object);
    DxfValue converted;
    if (const auto* xy = std::get_if<Vexmath::XY>(&current)) {
        Vexmath::XY vector = *xy;
        // One code changes one coordinate: with (1, 2, 3) stored, code 20 and the value 5 give (1,
        // 5, 3). A point therefore needs one call for each of its codes.
        vector[componentIndex(code)] = DxfValueAs<double>(value);
        converted = vector;
    } else if (const auto* xyz = std::get_if<Vexmath::XYZ>(&current)) {
        Vexmath::XYZ vector = *xyz;
        vector[componentIndex(code)] = DxfValueAs<double>(value);
        converted = vector;
    } else if (std::holds_alternative<Color>(current)) {
        if (code == 62 || code == 63) {
            converted = Color(DxfValueAs<std::int16_t>(value));
        } else if (code == 420 || code == 421) {
            // Read as unsigned before shifting; the casts to eight bits then drop whatever lies
            // above the red byte.
            const auto rgb = static_cast<std::uint32_t>(DxfValueAs<std::int32_t>(value));
            converted = Color(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                              static_cast<std::uint8_t>(rgb));
        } else {
            // Under other codes a colour property is left as it was, and its setter is not called.
            return;
        }
    } else if (std::holds_alternative<Transparency>(current)) {
        converted = Transparency::FromAlphaValue(DxfValueAs<std::int32_t>(value));
    } else {
        // Numbers take the property's own width; everything else is stored as given.
        converted = std::visit(
            [&](const auto& sample) -> DxfValue {
                using V = std::decay_t<decltype(sample)>;
                // Bool counts as arithmetic too and is converted like the numbers. A property that
                // is empty at the moment gives no type to convert to, so the value is stored as
                // given.
                if constexpr (std::is_arithmetic_v<V>) {
                    return DxfValueAs<V>(value);
                } else {
                    return value;
                }
            },
            current);
    }
    property_->Set(object, converted);
}

// Works only when the code is unambiguous. A point with codes 10, 20 and 30 and no assigned code
// throws here, because one value cannot fill three coordinates.
void DxfProperty::SetValue(CadObject& object, const DxfValue& value) const {
    const int code = AssignedCode();
    if (code == InvalidCode) {
        throw InvalidOperationException("This property has multiple dxf values assigned or doesn't have a default value assigned");
    }
    SetValue(code, object, value);
}

std::string DxfProperty::ToString() const {
    std::string text;
    for (int code : property_->Codes) text += std::to_string(code) + ":";
    return text + property_->Name;
}

namespace {

// Makes one descriptor for each code, so a point with three codes appears three times, each time
// with its own code assigned. Given an object, it also reads the value under each code at once. A
// code already in the target throws, which also catches clashes between classes gathered into the
// same map.
void collect(const ClassInfo& type, DxfPropertyMap& target, const CadObject* object) {
    for (const PropertyInfo& property : type.Properties) {
        for (int code : property.Codes) {
            DxfProperty descriptor(property, code);
            if (object) descriptor.StoredValue = descriptor.GetRawValue(code, *object);
            if (!target.TryAdd(code, descriptor)) throw DuplicateKeyException(std::to_string(code));
        }
    }
}

// Leaves out the stored values, since they belong to one object while the cached map serves the
// whole class.
DxfClassMap copyOf(const DxfClassMap& source) {
    DxfClassMap copy;
    copy.Name = source.Name;
    source.DxfProperties.ForEach([&](int code, const DxfProperty& descriptor) {
        DxfProperty fresh = descriptor;
        fresh.StoredValue = std::monostate{};
        copy.DxfProperties.TryAdd(code, fresh);
    });
    return copy;
}

// Guards both caches. It is not recursive and is held only for looking up and storing, not while a
// map is built, so two threads may build the same map at once.
std::mutex cacheGuard;

}  // namespace

DxfClassMap DxfClassMap::Create(const ClassInfo& type, const std::string& name, const CadObject* object) {
    static std::unordered_map<const ClassInfo*, DxfClassMap> cache;
    // Only a call without an object may be answered from the cache; with an object its values must
    // be read afresh.
    if (!object) {
        const std::lock_guard<std::mutex> lock(cacheGuard);
        const auto found = cache.find(&type);
        if (found != cache.end()) return copyOf(found->second);
    }
    DxfClassMap map;
    if (!name.empty()) {
        map.Name = name;
    } else if (type.HasSubclassDeclaration() && type.SubclassMarker) {
        // Without a given name the subclass marker names the map. A class that declares no
        // subclass is accepted only with an explicit name.
        map.Name = type.SubclassMarker;
    } else if (!type.HasSubclassDeclaration()) {
        throw ArgumentException(std::string(type.FullName) + " is not a dxf subclass");
    }
    collect(type, map.DxfProperties, object);
    // A base class whose subclass is empty has its properties written in this section, so they are
    // gathered into the same map. Only the direct base is looked at.
    if (type.Base && type.Base->SubclassIsEmpty) collect(*type.Base, map.DxfProperties, object);
    {
        const std::lock_guard<std::mutex> lock(cacheGuard);
        // emplace keeps an entry that is already there, so a repeated build does not replace it.
        cache.emplace(&type, copyOf(map));
    }
    // The caller that passed an object gets the map with the stored values.
    return object ? map : copyOf(map);
}

// Builds the map of a whole object: the root class's codes in the map itself and one section for
// each subclass marker along the chain of bases. The copy handed out has its own code table but
// shares the sections, which are const for that reason.
DxfMap DxfMap::Create(const ClassInfo& type) {
    static std::unordered_map<const ClassInfo*, DxfMap> cache;
    const auto copy = [](const DxfMap& source) {
        DxfMap out;
        out.Name = source.Name;
        source.DxfProperties.ForEach([&](int code, const DxfProperty& p) { out.DxfProperties.TryAdd(code, p); });
        source.SubClasses.ForEach([&](const std::string& marker, const std::shared_ptr<const DxfClassMap>& m) {
            out.SubClasses.TryAdd(marker, m);
        });
        return out;
    };
    {
        const std::lock_guard<std::mutex> lock(cacheGuard);
        const auto found = cache.find(&type);
        if (found != cache.end()) return copy(found->second);
    }

    DxfMap map;
    const char* dxfName = type.ResolvedDxfName();
    map.Name = dxfName ? dxfName : "";
    std::vector<std::shared_ptr<DxfClassMap>> sections;  // most derived first
    bool isDimensionStyle = false;
    for (const ClassInfo* c = &type; c; c = c->Base) {
        if (c->Kind == ObjectKind::DimensionStyle) isDimensionStyle = true;
        // The root's codes come before any subclass marker, so they go into the map itself, and
        // the walk ends here.
        if (!c->Base) {
            collect(*c, map.DxfProperties, nullptr);
            break;
        }
        if (c->SubclassIsEmpty) {
            // The properties of such a class go into the section opened last, that of a more
            // derived class. The walk must have opened one already, so asking for a map of such a
            // class directly throws.
            if (sections.empty()) throw InvalidOperationException("Sequence contains no elements");
            collect(*c, sections.back()->DxfProperties, nullptr);
            if (c->SubclassMarker) {
                // Its own marker still gets a section, left empty at this point. It becomes the
                // last one, so a further base of this sort would put its properties there.
                auto section = std::make_shared<DxfClassMap>();
                section->Name = c->SubclassMarker;
                sections.push_back(section);
            }
        } else if (c->SubclassMarker) {
            auto section = std::make_shared<DxfClassMap>();
            section->Name = c->SubclassMarker;
            collect(*c, section->DxfProperties, nullptr);
            sections.push_back(section);
        }
    }
    if (isDimensionStyle) {
        const DxfProperty* handle = map.DxfProperties.Find(5);
        if (!handle) throw KeyNotFoundException("5");
        // Copied before the map is changed, because the pointer leads into the map and the entry
        // is removed below.
        const DxfProperty moved = *handle;
        // A dimension style has its handle under 105 in DXF, not under 5.
        map.DxfProperties.TryAdd(105, moved);
        map.DxfProperties.Remove(5);
    }
    // The walk ran from derived to base, so turning it round puts the section nearest the root
    // first. If two sections share a marker, the one nearer the root is kept.
    for (auto it = sections.rbegin(); it != sections.rend(); ++it) map.SubClasses.TryAdd((*it)->Name, *it);

    const std::lock_guard<std::mutex> lock(cacheGuard);
    // If another thread has stored the map in the meantime, that one stays, and it is the one
    // copied.
    const auto stored = cache.emplace(&type, std::move(map)).first;
    return copy(stored->second);
}

// The map's own codes take precedence over the sections. ForEach cannot stop early, so the test on
// found keeps the first match. The pointer leads into the map or a section and must not outlive
// them; null means the code is unknown.
const DxfProperty* DxfMap::Find(int code) const {
    if (const DxfProperty* own = DxfProperties.Find(code)) return own;
    const DxfProperty* found = nullptr;
    SubClasses.ForEach([&](const std::string&, const std::shared_ptr<const DxfClassMap>& section) {
        if (!found) found = section->DxfProperties.Find(code);
    });
    return found;
}

}  // namespace Draftel
