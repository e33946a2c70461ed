/*
 * Shared machinery of the DXF section writers: it frames a section, writes the data common to
 * objects and entities, and makes each record appear whole or not at all. An entity passes a
 * support check, then its record is opened on the stream, filled and either kept or dropped. While
 * an entity is being written, a watch holds back notifications and reports of non-finite numbers
 * until its fate is known. Objects met on the way, such as extension dictionaries, are queued in
 * the shared holder for the objects section, which therefore has to be written later.
 */
#include "draftel/dxf/DxfSectionWriterBase.h"

#include <mutex>
#include <unordered_map>

#include "DxfValueConversion.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/BookColor.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Objects/Layout.h"
#include "draftel/dxf/RecordHandles.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/DimensionStyle.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfException.h"
#include "draftel/dxf/DxfStreamWriterBase.h"
#include "draftel/io/Utf8.h"
#include "draftel/util/CaseInsensitive.h"

namespace Draftel::IO::DXF {

// An exception that leaves writeSection skips ENDSEC, so the output is then an unfinished section;
// failures that should cost one record have to be caught at record level.
void DxfSectionWriterBase::Write() {
    _writer.Write(0, "SECTION");
    _writer.Write(2, SectionName());
    writeSection();
    _writer.Write(0, "ENDSEC");
}

// The cache is keyed by the address of the ClassInfo, so a class must keep one lasting ClassInfo
// object. The lock covers both search and insertion, which keeps two threads from building the
// same map.
const DxfClassMap& DxfSectionWriterBase::ClassMap(const ClassInfo& type) {
    // Maps are built once per type; the references stay valid because nodes of the map never move.
    static std::mutex guard;
    static std::unordered_map<const ClassInfo*, DxfClassMap> cache;
    const std::lock_guard<std::mutex> lock(guard);
    auto found = cache.find(&type);
    if (found == cache.end()) {
        found = cache.emplace(&type, DxfClassMap::Create(type)).first;
        // Registered once, right after insertion, because the map in the cache outlives every
        // stream writer that is handed a pointer to it.
        DxfStreamWriterBase::RegisterLastingMap(found->second);
    }
    return found->second;
}

void DxfSectionWriterBase::notify(const std::string& message, NotificationType type, std::exception_ptr failure) const {
    if (!OnNotification.HasHandlers()) return;
    // Inside a watched entity the message waits in order with the stream's own reports. If the
    // entity is then dropped for a non-finite number, the waiting messages go with it.
    if (watch_) {
        watch_->HeldBack.push_back(EntityWatch::Held{false, 0, message, type, std::move(failure)});
        return;
    }
    OnNotification.Raise(this, NotificationEventArgs(message, type, std::move(failure)));
}

// Without a handle table the object's own handle is used, so objects sharing a handle are then not
// told apart.
std::uint64_t DxfSectionWriterBase::RecordHandle(const CadObject& object) const {
    return Holder.Handles ? Holder.Handles->HandleFor(object) : object.Handle();
}

// Group order matters here: handle, extension dictionary, reactors, owner. The call changes state
// as well as writing: it cleans the object's reactors and may add to the object queue.
void DxfSectionWriterBase::writeCommonObjectData(CadObject& object) {
    const bool isDimensionStyle = ObjectAs<Tables::DimensionStyle>(&object) != nullptr;
    _writer.Write(isDimensionStyle ? 105 : 5, RecordHandle(object));

    if (const auto& dictionary = object.XDictionary()) {
        _writer.Write(102, "{ACAD_XDICTIONARY");
        _writer.Write(360, dictionary->Handle());
        _writer.Write(102, "}");
        // The 360 group above only points to the dictionary; queuing it is what gets its record
        // written. An object queued more than once does no harm, as the objects section skips
        // those it has already written.
        Holder.Objects.push_back(dictionary);
    }

    // Cleaning comes before the list is read, so the group is built from what remains, and is left
    // out entirely if nothing does.
    object.CleanReactors();
    const auto reactors = object.Reactors();
    if (!reactors.empty()) {
        _writer.Write(102, "{ACAD_REACTORS");
        for (const auto& reactor : reactors) _writer.Write(330, reactor->Handle());
        _writer.Write(102, "}");
    }

    const IHandledCadObject* owner = object.Owner();
    _writer.Write(330, owner ? owner->Handle() : std::uint64_t{0});
}

namespace {

// The space flag (67) of an entity whose owner is a layout's block record: 0 in model space, 1 in
// paper space. Entities of ordinary blocks carry none.
std::optional<std::int32_t> spaceFlagOf(const IHandledCadObject* owner) {
    const auto* record = dynamic_cast<const Tables::BlockRecord*>(owner);
    // The class must be BlockRecord itself; an owner of a derived class gets no flag. An entity
    // without an owner ends here too, since the cast of a null pointer gives null.
    if (!record || &record->TypeInfo() != &Tables::BlockRecord::StaticTypeInfo()) return std::nullopt;
    const auto layout = record->Layout();
    if (!layout) return std::nullopt;
    return layout->IsPaperSpace() ? 1 : 0;
}

}  // namespace

// The remembered owner is held by a shared pointer, so its address cannot be reused by another
// object while it serves as the key. An owner not managed by a shared pointer is not remembered,
// and its flag is worked out for each entity.
std::optional<std::int32_t> DxfSectionWriterBase::spaceFlag(const Entities::Entity& entity) {
    // The entities of a space follow one another: the flag of their owner is worked out once.
    const IHandledCadObject* owner = entity.Owner();
    if (owner && owner == spaceOwner_.get()) return spaceOfOwner_;
    const std::optional<std::int32_t> space = spaceFlagOf(owner);
    if (const auto* object = dynamic_cast<const CadObject*>(owner)) {
        if (auto held = object->weak_from_this().lock()) {
            spaceOwner_ = std::move(held);
            spaceOfOwner_ = space;
        }
    }
    return space;
}

// Values equal to their default are left out, which readers take as the default: no group 8 means
// layer 0, no group 6 means ByLayer. Colour is the exception, as one of the three branches below
// always writes it.
void DxfSectionWriterBase::writeCommonEntityData(const Entities::Entity& entity) {
    const DxfClassMap& map = ClassMap<Entities::Entity>();
    _writer.Write(100, "AcDbEntity");
    // The names are compared with the defaults in place: no string is built for a default per entity.
    if (const std::string layer = entity.Layer()->Name(); layer != Tables::Layer::DefaultName) _writer.Write(8, layer, &map);
    if (const std::string lineType = entity.LineType()->Name(); lineType != Tables::LineType::ByLayerName) {
        _writer.Write(6, lineType, &map);
    }

    if (const auto& book = entity.BookColor()) {
        // A book colour stands in for the entity's own colour: its index (or nearest index), its
        // RGB value and the name it is filed by.
        const Color& bookColor = book->Color;
        _writer.Write(62, bookColor.NearestIndex(), &map);
        _writer.WriteTrueColor(420, bookColor, &map);
        _writer.Write(430, book->Name(), &map);
    } else if (entity.Color.IsTrueColor()) {
        _writer.WriteTrueColor(420, entity.Color, &map);
    } else {
        _writer.Write(62, entity.Color.Index(), &map);
    }

    // A negative value produces no 440 group; 0 and above are converted to the alpha form.
    if (entity.Transparency.Value() >= 0) {
        _writer.Write(440, Transparency::ToAlphaValue(entity.Transparency), &map);
    }
    _writer.WriteIfNotDefault(48, entity.LineTypeScale, 1.0, &map);
    _writer.WriteIfNotDefault<std::int32_t>(60, entity.IsInvisible ? 1 : 0, 0, &map);
    if (const auto space = spaceFlag(entity)) _writer.Write(67, *space, &map);
    if (Version() >= ACadVersion::AC1015) {
        _writer.WriteIfNotDefault(370, entity.LineWeight, LineWeightType::ByLayer, &map);
    }
}

bool DxfSectionWriterBase::isEntitySupported(const Entities::Entity& entity) const {
    RecordWriter record = nullptr;
    return isEntitySupported(entity, record);
}

// Returning true does not promise a writer: the kinds decided by version or by WriteShapes return
// before the lookup and leave the argument as the caller set it. The caller should pass null and
// look the writer up itself if it is still null.
bool DxfSectionWriterBase::isEntitySupported(const Entities::Entity& entity, RecordWriter& record) const {
    const ClassInfo& type = entity.TypeInfo();
    std::vector<std::string> errors;
    if (!entity.IsValid(CadFileFormat::DXF, Version(), errors)) {
        notify(std::string("Invalid entity ") + type.FullName + " with handle " + std::to_string(entity.Handle()),
               NotificationType::Warning);
        return false;
    }
    // Types are told by their kind rather than included: several of them belong to parts of the model
    // that a drawing may not use, and the rule must hold for every one of them.
    switch (type.Kind) {
        case ObjectKind::Seqend:
        case ObjectKind::UnknownEntity:
        case ObjectKind::AcmBalloon:
        case ObjectKind::AcmPartRef:
        case ObjectKind::AcmPartList:
        case ObjectKind::Wall:
            return false;
        // These kinds return straight away, so the polyline and dimension checks and the lookup
        // below do not apply to them.
        case ObjectKind::Solid3D:
        case ObjectKind::CadBody:
        case ObjectKind::Region:
            return Version() >= ACadVersion::AC1014;
        case ObjectKind::Shape:
            return Configuration.WriteShapes;
        default:
            break;
    }
    if (!Records::IsWritablePolyline(*this, entity)) return false;
    if (!Records::IsWritableDimension(*this, entity)) return false;
    // A type whose record is not written yet is left out like the types above instead of ending the
    // whole write: the rest of the drawing still converts.
    record = FindEntityRecordWriter(entity);
    if (!record) {
        notify(std::string("Entity type not implemented ") + type.FullName, NotificationType::NotImplemented);
        return false;
    }
    return true;
}

void DxfSectionWriterBase::writeEntity(Entities::Entity& entity) {
    // The check finds the record writer of most types; the types it lets through by kind alone are
    // looked up here.
    EntityRecordWriter record = nullptr;
    if (!isEntitySupported(entity, record)) return;
    if (!record) record = FindEntityRecordWriter(entity);
    if (!record) throw NotImplementedException(std::string("Entity not implemented ") + entity.TypeInfo().FullName);
    // A vertex or attribute written by its owner's record stands or falls with that record.
    if (watch_) {
        // A record is already open here, so writeWholeRecord just runs the steps and a failure
        // travels up to the owner. A non-finite number counts against the owner too, even in this
        // entity's common data, when the owner's own part is being written.
        writeWholeRecord(entity, [&] {
            _writer.Write(0, Records::EntityRecordName(*this, entity));
            writeCommonObjectData(entity);
            writeCommonEntityData(entity);
            record(*this, entity);
            writeExtendedData(entity.ExtendedData());
        });
        return;
    }
    writeWatchedEntity(entity, record);
}

// Writes an outermost entity under a watch. There are three endings: kept, dropped because of a
// DxfException, or dropped because its own part holds a non-finite number. Any other exception
// closes the record and goes on to the caller.
void DxfSectionWriterBase::writeWatchedEntity(Entities::Entity& entity,
                                              void (*record)(DxfSectionWriterBase&, Entities::Entity&)) {
    EntityWatch watch;
    const IDxfStreamWriter::NonFiniteDiversion divert = [&watch](int code, const std::string& recordName) {
        // Only the first offending code is kept, for the message. One in the common or extended
        // data is reported but does not drop the entity.
        if (watch.InOwnPart && !watch.FirstNonFiniteInOwnPart) watch.FirstNonFiniteInOwnPart = code;
        watch.HeldBack.push_back(EntityWatch::Held{true, code, recordName, NotificationType::Warning, nullptr});
    };
    // Undoing the queues relies on records adding at the back only: with 12 objects queued before
    // and 14 after, two are popped.
    const std::size_t queuedEntities = Holder.Entities.size();
    const std::size_t queuedObjects = Holder.Objects.size();
    // Inside another record (not an entity's) a failure drops that record, which says so itself.
    const bool insideRecord = inRecord_;
    // The watch and the diversion are locals of this function, so both pointers must be cleared on
    // every way out. It also has to run before passOn: with the watch still set, notify would
    // append to the very list being walked.
    const auto endWatch = [&] {
        watch_ = nullptr;
        _writer.DivertNonFinite(nullptr);
        inRecord_ = insideRecord;
    };

    watch_ = &watch;
    _writer.DivertNonFinite(&divert);
    inRecord_ = true;
    _writer.BeginRecord();
    try {
        _writer.Write(0, Records::EntityRecordName(*this, entity));
        writeCommonObjectData(entity);
        writeCommonEntityData(entity);
        watch.InOwnPart = true;
        record(*this, entity);
        watch.InOwnPart = false;
        writeExtendedData(entity.ExtendedData());
    } catch (const Exceptions::DxfException& failure) {
        endWatch();
        _writer.EndRecord(false);
        passOn(watch);
        // The enclosing record is incomplete without this entity, so the failure goes on to its
        // handler.
        if (insideRecord) throw;
        notify(entity.ObjectName() + " with handle " + DxfValueConversion::HandleText(entity.Handle()) +
                   " is left out: " + failure.what(),
               NotificationType::Warning, std::current_exception());
        return;
    } catch (...) {
        endWatch();
        _writer.EndRecord(false);
        passOn(watch);
        throw;
    }
    endWatch();

    if (const std::optional<int> code = watch.FirstNonFiniteInOwnPart) {
        _writer.EndRecord(false);
        // Nothing of the record reaches the output: neither what it queued for later sections nor
        // what it said about its values.
        while (Holder.Entities.size() > queuedEntities) Holder.Entities.pop_back();
        while (Holder.Objects.size() > queuedObjects) Holder.Objects.pop_back();
        notify(std::string("Entity ") + entity.TypeInfo().FullName + " with handle " + std::to_string(entity.Handle()) +
                   " has a value (group code " + std::to_string(*code) +
                   ") that is not a finite number; the entity is left out",
               NotificationType::Warning);
        return;
    }
    // The record is closed as kept before its held messages go out, so listeners hear of them
    // after the decision is made.
    _writer.EndRecord(true);
    passOn(watch);
}

void DxfSectionWriterBase::passOn(EntityWatch& watch) const {
    for (EntityWatch::Held& held : watch.HeldBack) {
        if (held.FromStream) {
            _writer.ReportNonFinite(held.Code, held.Text);
        } else {
            notify(held.Text, held.Type, std::move(held.Failure));
        }
    }
    watch.HeldBack.clear();
}

void DxfSectionWriterBase::writeWholeRecord(const CadObject& object, const std::function<void()>& write) {
    writeWholeRecord(object.ObjectName() + " with handle " + DxfValueConversion::HandleText(object.Handle()), write);
}

// Only the outermost call opens and closes a record; nested calls run the steps directly, so a
// failure deep inside drops the whole outer record. A DxfException costs that record and a
// warning, and writing continues; anything else drops the record and is rethrown.
void DxfSectionWriterBase::writeWholeRecord(const std::string& label, const std::function<void()>& write) {
    if (inRecord_) {
        write();
        return;
    }
    inRecord_ = true;
    _writer.BeginRecord();
    try {
        write();
    } catch (const Exceptions::DxfException& failure) {
        inRecord_ = false;
        _writer.EndRecord(false);
        notify(label + " is left out: " + failure.what(), NotificationType::Warning, std::current_exception());
        return;
    } catch (...) {
        inRecord_ = false;
        _writer.EndRecord(false);
        throw;
    }
    inRecord_ = false;
    _writer.EndRecord(true);
}

// A text of 600 units gives two groups of 250 under the continuation code, then 100 under the main
// code. One of exactly 250 goes under the main code alone, and an empty text still writes one
// empty main group.
void DxfSectionWriterBase::writeLongTextValue(int code, int continuationCode, const std::string& text) {
    // Pieces are counted in UTF-16 units and cut between code points (a surrogate pair stays whole,
    // so a piece may hold 249 units before a pair); every full piece goes under the continuation
    // code and the rest, at most one piece, under the main code.
    constexpr std::size_t pieceUnits = 250;
    std::size_t start = 0;
    std::size_t position = 0;
    std::size_t units = 0;
    while (position < text.size()) {
        std::size_t next = position;
        const char32_t point = Vexutil::Text::Utf8::NextCodePoint(text, next);
        const std::size_t width = point > 0xFFFF ? 2 : 1;
        // The cut is made only when another code point arrives that does not fit, so the last
        // piece is never empty for a text that has content.
        if (units + width > pieceUnits) {
            _writer.Write(continuationCode, text.substr(start, position - start));
            start = position;
            units = 0;
        }
        units += width;
        position = next;
    }
    _writer.Write(code, text.substr(start));
}

// A stored value that does not suit its declared type can throw after groups 93 and 90 are out, so
// this belongs inside a record that can be dropped.
void DxfSectionWriterBase::writeCadValue(const CadValue& value) {
    _writer.Write(93, value.Flags);
    _writer.Write(90, static_cast<std::int32_t>(value.ValueType));
    const auto& stored = value.GetValue();
    // The declared type picks the group code and the stored type is adapted to it: a Long holding
    // the double 12.7 writes 12, cut toward zero. A point type without a point, or a handle type
    // without an object, writes no value group, yet the end marker still follows.
    switch (value.ValueType) {
        case CadValueType::Long: {
            if (const auto* number = std::get_if<std::int32_t>(&stored)) {
                _writer.Write(91, *number);
            } else if (const auto* real = std::get_if<double>(&stored)) {
                _writer.Write(91, static_cast<std::int32_t>(*real));
            } else {
                throw InvalidOperationException("A long value holds no number.");
            }
            break;
        }
        case CadValueType::Double: {
            if (const auto* real = std::get_if<double>(&stored)) {
                _writer.Write(140, *real);
            } else if (const auto* number = std::get_if<std::int32_t>(&stored)) {
                _writer.Write(140, static_cast<double>(*number));
            } else {
                throw InvalidOperationException("A double value holds no number.");
            }
            break;
        }
        case CadValueType::String:
        case CadValueType::General: {
            if (std::holds_alternative<std::monostate>(stored)) {
                writeLongTextValue(1, 2, "");
            } else if (const auto* text = std::get_if<std::string>(&stored)) {
                writeLongTextValue(1, 2, *text);
            } else {
                throw InvalidOperationException("Specified cast is not valid.");
            }
            break;
        }
        case CadValueType::Point2D:
        case CadValueType::Point3D: {
            if (const auto* point = std::get_if<Vexmath::XY>(&stored)) {
                _writer.Write(11, *point);
            } else if (const auto* point3 = std::get_if<Vexmath::XYZ>(&stored)) {
                _writer.Write(11, *point3);
            }
            break;
        }
        case CadValueType::Handle: {
            if (const auto* object = std::get_if<std::shared_ptr<CadObject>>(&stored); object && *object) {
                _writer.Write(330, (*object)->Handle());
            }
            break;
        }
        case CadValueType::Unknown:
        case CadValueType::Date:
        case CadValueType::Buffer:
        case CadValueType::ResultBuffer:
            _writer.Write(91, std::int32_t{0});
            break;
    }
    _writer.Write(304, "ACVALUE_END");
}

void DxfSectionWriterBase::writeAttributeBase(const Entities::AttributeBase& attribute) {
    _writer.Write(2, attribute.Tag);
    _writer.Write(70, static_cast<std::int16_t>(attribute.Flags));
    _writer.Write(73, std::int16_t{0});
    const auto vertical = static_cast<std::int16_t>(attribute.VerticalAlignment());
    if (vertical != 0) _writer.Write(74, vertical);
    // The embedded text comes last, after the 101 marker. Single-line attributes and files up to
    // AC1027 get none of these groups.
    if (Version() > ACadVersion::AC1027 && attribute.AttributeType != Entities::AttributeType::SingleLine) {
        _writer.Write(71, static_cast<std::int16_t>(attribute.AttributeType));
        _writer.Write(72, std::int16_t{0});
        _writer.Write(11, attribute.AlignmentPoint);
        if (attribute.MText) {
            _writer.Write(101, "Embedded Object");
            Records::WriteMText(*this, *attribute.MText, false);
        }
    }
}

}  // namespace Draftel::IO::DXF
