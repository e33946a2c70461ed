#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "draftel/CadDocument.h"
#include "draftel/CadValue.h"
#include "draftel/DxfMap.h"
#include "draftel/Entities/AttributeBase.h"
#include "draftel/Entities/Entity.h"
#include "draftel/Entities/ModelerGeometry.h"
#include "draftel/XData/ExtendedData.h"
#include "draftel/io/NotificationEvent.h"
#include "draftel/dxf/CadObjectHolder.h"
#include "draftel/dxf/CadWriterConfiguration.h"
#include "draftel/dxf/IDxfStreamWriter.h"

namespace Draftel::IO::DXF {

// One section of the output: "0"/"SECTION", "2"/its name, the body, "0"/"ENDSEC". It also writes what
// every record shares (handle, extension dictionary, reactors, owner; the entity groups; extended
// data) and one whole entity record for any entity, whose type-specific groups come from the record
// writers of DxfEntityRecords.h. Record writers reach the stream, the document and the shared
// operations through the public members below.
class DxfSectionWriterBase {
public:
    DxfSectionWriterBase(IDxfStreamWriter& writer, CadDocument& document, CadObjectHolder& holder,
                         const DxfWriterConfiguration& configuration)
        : Holder(holder), Configuration(configuration), _writer(writer), _document(document) {}
    virtual ~DxfSectionWriterBase() = default;
    DxfSectionWriterBase(const DxfSectionWriterBase&) = delete;
    DxfSectionWriterBase& operator=(const DxfSectionWriterBase&) = delete;

    virtual std::string SectionName() const = 0;

    // Recoverable problems of the section, with the section writer as sender.
    NotificationEvent OnNotification;

    void Write();

    IDxfStreamWriter& Stream() const { return _writer; }
    // The handle to write as the record's own (group 5) for the object.
    std::uint64_t RecordHandle(const CadObject& object) const;
    CadDocument& Document() const { return _document; }
    ACadVersion Version() const { return _document.Header->Version; }
    // The queues shared by the sections of one write.
    CadObjectHolder& Holder;
    const DxfWriterConfiguration& Configuration;

    // The cached class map of a class's own subclass section (optional and angle rules of its groups).
    static const DxfClassMap& ClassMap(const ClassInfo& type);
    template <typename T>
    static const DxfClassMap& ClassMap() {
        // Looked up once per type: record writers ask for their map on every record.
        static const DxfClassMap& map = ClassMap(T::StaticTypeInfo());
        return map;
    }

    void notify(const std::string& message, NotificationType type, std::exception_ptr failure = nullptr) const;

    // Handle ("105" for a dimension style), extension dictionary (queued for OBJECTS), reactors of the
    // object's own document, owner. The caller has written the name line.
    void writeCommonObjectData(CadObject& object);
    // "AcDbEntity", layer, line type, colour, transparency, line-type scale, visibility, space, weight.
    void writeCommonEntityData(const Entities::Entity& entity);
    // One complete record, or nothing when the entity is filtered out.
    void writeEntity(Entities::Entity& entity);
    // Writes one record of `object` through `write`. A value that its group code cannot carry leaves
    // the whole record out with a Warning instead of ending the write; a record written inside another
    // one (a vertex, an attribute) stands or falls with it.
    void writeWholeRecord(const CadObject& object, const std::function<void()>& write);
    // The same for a record that the Warning calls by `label` (a header variable's name).
    void writeWholeRecord(const std::string& label, const std::function<void()>& write);
    bool isEntitySupported(const Entities::Entity& entity) const;
    // The same, also giving the record writer when the check looked it up (else leaving it null).
    using RecordWriter = void (*)(DxfSectionWriterBase&, Entities::Entity&);
    bool isEntitySupported(const Entities::Entity& entity, RecordWriter& record) const;
    void writeExtendedData(const XData::ExtendedDataDictionary& data);
    // Pieces of 250 UTF-16 units under the continuation code, the rest under the main code.
    void writeLongTextValue(int code, int continuationCode, const std::string& text);
    void writeCadValue(const CadValue& value);
    // The tail of ATTRIB and ATTDEF after their subclass marker (and prompt).
    void writeAttributeBase(const Entities::AttributeBase& attribute);
    // The text (SAT) data of a solid, region or body in the encoded line form: "1" per line, "3" for
    // each further piece of a line longer than 255 characters. Missing text is a Warning.
    void writeEncryptedSAT(const Entities::ModelerGeometry& geometry);

protected:
    virtual void writeSection() = 0;

    IDxfStreamWriter& _writer;
    CadDocument& _document;

private:
    // What happens while an entity record is written that may still be dropped: the first group of
    // the entity's own part (its geometry and the vertices and attributes it writes) that would carry
    // NaN or an infinity, and the notifications, held back until the record is known to stay.
    struct EntityWatch {
        struct Held {
            bool FromStream = false;  // a non-finite value the stream left out, else a notification
            int Code = 0;
            std::string Text;  // the stream's record name, or the message
            NotificationType Type = NotificationType::None;
            std::exception_ptr Failure;
        };
        bool InOwnPart = false;
        std::optional<int> FirstNonFiniteInOwnPart;
        std::vector<Held> HeldBack;
    };
    // Writes one top-level entity record once: a non-finite value in its own part drops it whole,
    // together with what it queued and what it would have said; the common groups and extended data
    // lose only the value.
    void writeWatchedEntity(Entities::Entity& entity, void (*record)(DxfSectionWriterBase&, Entities::Entity&));
    void passOn(EntityWatch& watch) const;

    // The space flag of an entity (67), and the owner it was last worked out for, held so that its
    // address stays its own.
    std::optional<std::int32_t> spaceFlag(const Entities::Entity& entity);
    std::shared_ptr<const CadObject> spaceOwner_;
    std::optional<std::int32_t> spaceOfOwner_;

    EntityWatch* watch_ = nullptr;
    bool inRecord_ = false;
};

}  // namespace Draftel::IO::DXF
