#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draftel/ACadVersion.h"
#include "draftel/CadFileFormat.h"
#include "draftel/ClassInfo.h"
#include "draftel/IHandledCadObject.h"
#include "draftel/XData/ExtendedData.h"

namespace Draftel {

class CadDocument;
namespace Objects {
class CadDictionary;
}

// Base of every drawing object. Objects are held by shared_ptr; Owner and Document are plain back
// links kept current by the attach and detach rules, reactors are weak.
class CadObject : public IHandledCadObject, public std::enable_shared_from_this<CadObject> {
public:
    static const ClassInfo& StaticTypeInfo();
    virtual const ClassInfo& TypeInfo() const;

    CadObject();
    ~CadObject() override;
    CadObject& operator=(const CadObject&) = delete;

    std::uint64_t Handle() const override { return handle_; }
    // Set by the document and by the reader's templates.
    void SetHandle(std::uint64_t handle) { handle_ = handle; }

    IHandledCadObject* Owner() const { return owner_; }
    void SetOwner(IHandledCadObject* owner) { owner_ = owner; }
    CadDocument* Document() const { return document_; }

    XData::ExtendedDataDictionary& ExtendedData() { return extendedData_; }
    const XData::ExtendedDataDictionary& ExtendedData() const { return extendedData_; }

    // Live reactors in insertion order (duplicates allowed).
    std::vector<std::shared_ptr<CadObject>> Reactors() const;
    void AddReactor(const std::shared_ptr<CadObject>& reactor);
    // Removes the first occurrence only: an object registered twice stays registered once.
    void RemoveReactor(const CadObject* reactor);
    // Drops reactors that are gone or belong to another document.
    void CleanReactors();

    // The extension dictionary, or null.
    const std::shared_ptr<Objects::CadDictionary>& XDictionary() const;
    // Null is ignored; otherwise this object becomes its owner and, inside a document, it is registered.
    void SetXDictionary(std::shared_ptr<Objects::CadDictionary> dictionary);
    std::shared_ptr<Objects::CadDictionary> CreateExtendedDictionary();

    // The DXF object name of the concrete class ("" for the abstract ones).
    virtual std::string ObjectName() const;
    // The subclass marker of the most derived class that declares one.
    virtual std::string SubclassMarker() const;

    // Copy with handle 0, no document, owner, reactors or extended data; owned parts cloned.
    std::shared_ptr<CadObject> Clone() const;

    virtual bool IsValid(CadFileFormat format, ACadVersion version, std::vector<std::string>& errors) const;

    // Called by the document only.
    virtual void AssignDocument(CadDocument& document);
    virtual void UnassignDocument();

    // Object name, colon, handle: LINE:42.
    virtual std::string ToString() const;

    // Where this object's latest holder sits in each reference register that filed it, by the
    // register's number (NoReferenceLink when it has none there). The object keeps these rather than
    // the register: a register's own index of tens of thousands of objects would cost a cache miss at
    // a random place on every change, where the object is at hand anyway. They are the registers'
    // bookkeeping, not part of the object's value, and go when the object leaves its document.
    static constexpr std::uint32_t NoReferenceLink = 0xFFFFFFFFu;
    std::uint32_t ReferenceLink(std::uint32_t registerNumber) const;
    void SetReferenceLink(std::uint32_t registerNumber, std::uint32_t link) const;

protected:
    // The member-wise copy used by Clone: resets identity and links, keeps values.
    CadObject(const CadObject& other);
    // The copy step of Clone (DRAFTEL_CLONEABLE writes it for concrete classes).
    virtual std::shared_ptr<CadObject> copySelf() const = 0;
    // Fix-ups on the fresh copy; each override calls its base first.
    virtual void afterClone(const CadObject& source);

private:
    std::uint64_t handle_ = 0;
    IHandledCadObject* owner_ = nullptr;
    CadDocument* document_ = nullptr;
    XData::ExtendedDataDictionary extendedData_;
    // Most objects are filed in two registers (an entity's layer and line type): those links sit
    // here, the rest in the rare part. Register number 0 marks a free entry.
    struct ReferenceLinkEntry {
        std::uint32_t Register = 0;
        std::uint32_t Link = NoReferenceLink;
    };
    mutable std::array<ReferenceLinkEntry, 2> referenceLinks_{};
    void forgetReferenceLinks() const;
    // What few objects have, made with the first reactor, the extension dictionary or a third
    // register. Mutable for the registers' links.
    struct Rare {
        std::vector<std::weak_ptr<CadObject>> Reactors;
        std::shared_ptr<Objects::CadDictionary> XDictionary;
        std::vector<ReferenceLinkEntry> MoreReferenceLinks;
    };
    Rare& rare() const;
    mutable std::unique_ptr<Rare> rare_;

    friend class CadDocument;
};

}  // namespace Draftel
