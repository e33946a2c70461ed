#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draftel/ACadVersion.h"
#include "draftel/util/CaseInsensitive.h"
#include "draftel/util/Flags.h"
#include "draftel/util/InsertionOrderedMap.h"

namespace Draftel {
class CadDocument;
}

namespace Draftel::Classes {

enum class ProxyFlags : std::uint16_t {
    None = 0,
    EraseAllowed = 1,
    TransformAllowed = 2,
    ColorChangeAllowed = 4,
    LayerChangeAllowed = 8,
    LinetypeChangeAllowed = 16,
    LinetypeScaleChangeAllowed = 32,
    VisibilityChangeAllowed = 64,
    CloningAllowed = 128,
    LineweightChangeAllowed = 256,
    PlotStyleNameChangeAllowed = 512,
    AllOperationsExceptCloningAllowed = 895,
    AllOperationsAllowed = 1023,
    DisablesProxyWarningDialog = 1024,
    R13FormatProxy = 32768,
};

// One record of the drawing's class list.
class DxfClass {
public:
    static constexpr const char* DefaultApplicationName = "ObjectDBX Classes";

    std::string DxfName;
    std::string CppClassName;
    std::string ApplicationName = DefaultApplicationName;
    Classes::ProxyFlags ProxyFlags = Classes::ProxyFlags::None;
    std::int32_t InstanceCount = 0;
    bool WasZombie = false;
    bool IsAnEntity = false;
    std::int16_t ClassNumber = 500;
    // As stored: a value that names no version stays a plain number.
    ACadVersion DwgVersion = static_cast<ACadVersion>(0);
    std::int16_t MaintenanceVersion = 0;

    std::int16_t ItemClassId() const { return itemClassId_; }
    // 498 marks an entity class, 499 an object class.
    void SetItemClassId(std::int16_t value) {
        itemClassId_ = value;
        IsAnEntity = value == 498;
    }

    // DxfName:ClassNumber
    std::string ToString() const { return DxfName + ":" + std::to_string(ClassNumber); }

private:
    std::int16_t itemClassId_ = 0;
};

// A type written through a class record.
class IDxfClassDefined {
public:
    virtual ~IDxfClassDefined() = default;
    // A new record on every call.
    virtual std::shared_ptr<DxfClass> GetDxfClass() const = 0;
};

// The document's class records by DXF name (ignoring case), in insertion order.
class DxfClassCollection {
public:
    explicit DxfClassCollection(CadDocument& document) : document_(document) {}

    CadDocument& Document() const { return document_; }
    int Count() const { return static_cast<int>(classes_.Count()); }
    bool IsReadOnly() const { return false; }

    // A name already present is the duplicate-key error.
    void Add(const std::shared_ptr<DxfClass>& record);
    // False (the first record stays) when the name is present.
    bool TryAdd(const std::shared_ptr<DxfClass>& record);
    // Whether the very record is one of the values.
    bool Contains(const std::shared_ptr<DxfClass>& record) const;
    std::shared_ptr<DxfClass> Find(const std::string& dxfName) const;
    void Clear() { classes_.Clear(); }

    std::vector<std::shared_ptr<DxfClass>> Values() const { return classes_.Values(); }

    // The present record of that name counts up; a new name is stored with count 1.
    void IncreaseInstanceCount(const std::shared_ptr<DxfClass>& record);
    // 500, 501, ... in enumeration order.
    void ResetClassNumbers();

private:
    CadDocument& document_;
    Vexutil::Collections::InsertionOrderedMap<std::string, std::shared_ptr<DxfClass>, Vexutil::Text::CaseInsensitiveHash,
                                              Vexutil::Text::CaseInsensitiveEqual>
        classes_;
};

// A record with the fields every class-defined type of the model shares (number 500, count 0).
std::shared_ptr<DxfClass> MakeDxfClass(const char* dxfName, const char* cppClassName, const char* applicationName,
                                       std::uint16_t proxyFlags, bool isEntity, std::int16_t dwgVersion,
                                       std::int16_t maintenanceVersion);

}  // namespace Draftel::Classes

template <>
struct Vexutil::EnableFlags<Draftel::Classes::ProxyFlags> : std::true_type {};
