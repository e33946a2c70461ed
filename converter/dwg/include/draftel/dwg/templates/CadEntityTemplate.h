#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "draftel/Entities/Entity.h"
#include "draftel/dwg/templates/CadTemplate.h"

namespace Draftel::IO::Templates {

// The template of an entity: the common template plus the entity's own references.
class CadEntityTemplate : public CadTemplateT<Entities::Entity> {
public:
    explicit CadEntityTemplate(std::shared_ptr<Entities::Entity> entity) : CadTemplateT(std::move(entity)) {}

    // The two-bit line-type flag of R2000 and later: 0 by layer, 1 by block, 2 continuous, 3 by handle;
    // NoLtypeFlags for older files, which have none.
    static constexpr std::uint8_t NoLtypeFlags = 0xFF;
    // The small members first, so that they fit in the room after the common template's last member.
    std::uint8_t LtypeFlags = NoLtypeFlags;
    // Set once the entity has been given its layer and line type ahead of the build.
    bool ReferencesTaken = false;
    // The packed handles next, in the same run as the common template's.
    OptionalHandle LayerHandle;
    OptionalHandle LineTypeHandle;
    OptionalHandle ColorHandle;
    OptionalHandle MaterialHandle;
    // The next entity of an R13 to R2000 owner chain.
    OptionalHandle NextEntity;
    // Where the builder lists the template for its build (in the room the handles leave).
    std::uint32_t ListPosition = 0;
    // Set by build from LtypeFlags (one of the line types' own names); never read from the file.
    // Empty until then, and when the flags name no line type.
    std::string_view LineTypeName;
    // Absent for most entities, which carry no proxy graphics.
    std::unique_ptr<std::vector<std::uint8_t>> ProxyGraphics;

    CadObjectData GetObjectData() const override;

    // Gives the entity its layer and line type while it is in no document yet, so that it joins its
    // owner on them instead of on the defaults it would leave moments later; the build then leaves
    // them alone. Nothing is done unless both are found: the build looks again and tells of a
    // missing one in its own order.
    void TakeReferencesEarly(CadDocumentBuilder& builder);

protected:
    void build(CadDocumentBuilder& builder) override;

private:
    // Stores in LineTypeName the line-type name the flags stand for (unchanged when they name none).
    void takeLineTypeNameFromFlags();
};

// An entity template whose entity is a T.
template <typename T>
class CadEntityTemplateT : public CadEntityTemplate {
public:
    explicit CadEntityTemplateT(std::shared_ptr<T> entity) : CadEntityTemplate(std::move(entity)) {}
    // The constructor took a T and the object is never replaced, so no run-time check is needed.
    std::shared_ptr<T> Object() const { return std::static_pointer_cast<T>(CadObject()); }
};

}  // namespace Draftel::IO::Templates
