// The constant declarations of the drawing's proxy entities and proxy objects.
#include "draftel/DxfDeclarations.h"
#include "draftel/Entities/ProxyEntity.h"
#include "draftel/Objects/ProxyObject.h"

namespace Draftel {

namespace {
using namespace DeclarationShorthands;

// The byte chunks (binary and string data) have no group value form here: the writer writes them
// as lengths and chunks of its own.
const PropertyInfo proxyEntityProperties[] = {
    {"ProxyClassId", DxfCodes<90>, none, DRAFTEL_GETTER(Entities::ProxyEntity, self.ProxyClassId()), nullptr},
    {"ClassNumber", DxfCodes<91>, none, DRAFTEL_GETTER(Entities::ProxyEntity, self.ClassNumber()), nullptr},
    {"Version", DxfCodes<71>, none, DRAFTEL_GETTER(Entities::ProxyEntity, static_cast<std::int16_t>(self.Version)),
     DRAFTEL_SETTER(Entities::ProxyEntity, ACadVersion, self.Version = value)},
    {"MaintenanceVersion", DxfCodes<97>, none, DRAFTEL_GETTER(Entities::ProxyEntity, self.MaintenanceVersion),
     DRAFTEL_SETTER(Entities::ProxyEntity, std::int32_t, self.MaintenanceVersion = value)},
    {"OriginalDataFormatDxf", DxfCodes<70>, none, DRAFTEL_GETTER(Entities::ProxyEntity, self.OriginalDataFormatDxf),
     DRAFTEL_SETTER(Entities::ProxyEntity, bool, self.OriginalDataFormatDxf = value)},
};

// Unlike the entity's table, this one declares neither Version nor MaintenanceVersion.
// ProxyClassId and ClassNumber have null setters, so they are for reading only, while
// OriginalDataFormatDxf can be assigned.
const PropertyInfo proxyObjectProperties[] = {
    {"ProxyClassId", DxfCodes<90>, none, DRAFTEL_GETTER(Objects::ProxyObject, self.ProxyClassId()), nullptr},
    {"ClassNumber", DxfCodes<91>, none, DRAFTEL_GETTER(Objects::ProxyObject, self.ClassNumber()), nullptr},
    {"OriginalDataFormatDxf", DxfCodes<70>, none, DRAFTEL_GETTER(Objects::ProxyObject, self.OriginalDataFormatDxf),
     DRAFTEL_SETTER(Objects::ProxyObject, bool, self.OriginalDataFormatDxf = value)},
};
}  // namespace

// The definition stands in namespace Draftel, so the class name is qualified. Within the body
// plain Entity suffices, because names in a member function are looked up from its class and the
// namespace around that class.
const ClassInfo& Entities::ProxyEntity::StaticTypeInfo() {
    // The base's info is fetched during initialization, so it is complete before this one points
    // to it.
    static const ClassInfo info{"Draftel.Entities.ProxyEntity", &Entity::StaticTypeInfo(), "ACAD_PROXY_ENTITY",
                                "AcDbProxyEntity", ObjectKind::ProxyEntity, false, proxyEntityProperties};
    return info;
}

// A proxy object descends from NonGraphicalObject and a proxy entity from Entity. The two share
// codes 90, 91 and 70 but no base below that level, so a change to a common entry has to be made
// in both tables.
const ClassInfo& Objects::ProxyObject::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.ProxyObject", &NonGraphicalObject::StaticTypeInfo(),
                                "ACAD_PROXY_OBJECT", "AcDbProxyObject", ObjectKind::ProxyObject, false,
                                proxyObjectProperties};
    return info;
}

}  // namespace Draftel
