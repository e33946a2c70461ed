#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/CadObject.h"
#include "draftel/Classes/DxfClass.h"
#include "draftel/Color.h"
#include "draftel/LineWeightType.h"
#include "draftel/dwg/readers/DwgExtendedDataReader.h"
#include "draftel/dwg/templates/HandleSet.h"
#include "draftel/dwg/templates/OptionalHandle.h"

namespace Draftel::IO {
class CadDocumentBuilder;

// The two stages a template reports progress for.
enum class ReadStage : std::int32_t { Read = 0, Build = 1 };

// A reference as a record stores it: by handle, by name, or both.
struct ReferenceData {
    std::optional<std::uint64_t> Handle;
    std::optional<std::string> Name;
};

// The display values of an entity at the moment its progress is reported.
struct EntityData {
    Draftel::Color Color;
    bool IsInvisible = false;
    double LineTypeScale = 1.0;
    LineWeightType LineWeight = LineWeightType::ByLayer;
    ReferenceData Layer;
    ReferenceData LineType;
    ReferenceData BookColor;
};

// What a template tells a progress listener about its object.
struct CadObjectData {
    std::uint64_t Handle = 0;
    std::string ObjectName;
    std::optional<std::string> Name;
    std::optional<std::uint64_t> OwnerHandle;
    std::optional<std::uint64_t> XDictHandle;
    std::optional<Draftel::IO::EntityData> EntityData;
};

}  // namespace Draftel::IO

namespace Draftel::IO::Templates {

// Marker interfaces by which the builder files a template (a template implements at most one).
class ICadDictionaryTemplate {
public:
    virtual ~ICadDictionaryTemplate() = default;
};

class ICadTableTemplate {
public:
    virtual ~ICadTableTemplate() = default;
    virtual const HandleSet& EntryHandles() const = 0;
};

class ICadTableEntryTemplate {
public:
    virtual ~ICadTableEntryTemplate() = default;
    // The entry's DXF name and its name.
    virtual std::string Type() const = 0;
    virtual std::string Name() const = 0;
};

// The first-pass form of one object: the object as read plus every reference of its record still as
// a raw handle. Build resolves the handles through the builder, once.
class CadTemplate {
public:
    explicit CadTemplate(std::shared_ptr<Draftel::CadObject> object);
    virtual ~CadTemplate() = default;
    CadTemplate(const CadTemplate&) = delete;
    CadTemplate& operator=(const CadTemplate&) = delete;

    const std::shared_ptr<Draftel::CadObject>& CadObject() const { return object_; }

private:
    // First, so that the small members below close the template and a derived template's first
    // small members follow them in the padding.
    std::shared_ptr<Draftel::CadObject> object_;

public:
    // Set when the object was decoded through a record of the classes section.
    std::shared_ptr<Classes::DxfClass> DxfClass;
    HandleSet ReactorsHandles;
    DWG::ExtendedDataBlocks EDataTemplate;
    // Side by side, so that the two packed handles share their padding.
    OptionalHandle OwnerHandle;
    OptionalHandle XDictHandle;

    // Resolves the template at most once: a template reached again while it is being built is skipped.
    void Build(CadDocumentBuilder& builder);

    virtual CadObjectData GetObjectData() const;
    // The object's own text, "" without an object.
    virtual std::string ToString() const;

protected:
    // The resolution proper; every override calls its base first.
    virtual void build(CadDocumentBuilder& builder);

    // A table entry found by handle, else by name in the builder's table; otherwise false, with a
    // Warning when a handle other than 0 or a name was given.
    template <typename T>
    bool getTableReference(CadDocumentBuilder& builder, std::optional<std::uint64_t> handle, const std::string& name,
                           std::shared_ptr<T>& entry);

    // The entities of an R13 to R2000 chain from `first` to `end`, following each template's next
    // entity (or the next handle). A chain that comes back to a handle it has passed stops there.
    template <typename T>
    std::vector<std::shared_ptr<T>> getEntitiesCollection(CadDocumentBuilder& builder, std::uint64_t first,
                                                          std::uint64_t end);

public:
    // Last, so that a derived template's first small member fits in the padding after it.
    bool HasBeenBuilt = false;
};

// A template whose object is a T.
template <typename T>
class CadTemplateT : public CadTemplate {
public:
    explicit CadTemplateT(std::shared_ptr<T> object) : CadTemplate(std::move(object)) {}
    // The constructor took a T and the object is never replaced, so no run-time check is needed.
    std::shared_ptr<T> Object() const { return std::static_pointer_cast<T>(CadObject()); }
};

}  // namespace Draftel::IO::Templates
