#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "draftel/Entities/MText.h"
#include "draftel/Entities/TextEntity.h"
#include "draftel/util/Flags.h"

namespace Draftel::Entities {

enum class AttributeType : std::int32_t { SingleLine = 1, MultiLine = 2, ConstantMultiLine = 4 };

enum class AttributeFlags : std::int32_t { None = 0, Hidden = 1, Constant = 2, Verify = 4, Preset = 8 };

// What attribute definitions and attributes share: a text with a tag.
class AttributeBase : public TextEntity {
    DRAFTEL_DECLARE_CLASS()

public:
    std::string Tag;
    Entities::AttributeType AttributeType = Entities::AttributeType::SingleLine;
    AttributeFlags Flags = AttributeFlags::None;
    std::uint8_t Version = 0;
    bool IsLocked = false;
    // The multi-line text of a multi-line attribute; owned.
    std::shared_ptr<Entities::MText> MText;

    // An attribute's vertical alignment is its own (code 74), not that of the text part.
    TextVerticalAlignmentType VerticalAlignment() const override { return attributeVerticalAlignment_; }
    void SetVerticalAlignment(TextVerticalAlignmentType value) override { attributeVerticalAlignment_ = value; }

protected:
    AttributeBase() = default;
    AttributeBase(const AttributeBase&) = default;
    void afterClone(const CadObject& source) override;
    // Copies a definition's display and text properties onto this attribute.
    void matchAttributeProperties(const AttributeBase& source);

private:
    TextVerticalAlignmentType attributeVerticalAlignment_ = TextVerticalAlignmentType::Baseline;
};

// The field template of a block.
class AttributeDefinition : public AttributeBase {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(AttributeDefinition)

public:
    AttributeDefinition() = default;
    AttributeDefinition(const AttributeDefinition&) = default;

    std::string Prompt;
};

// A filled-in field of an insert.
class AttributeEntity : public AttributeBase {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(AttributeEntity)

public:
    AttributeEntity() = default;
    AttributeEntity(const AttributeEntity&) = default;

    // This attribute takes the definition's properties and a clone of its multi-line text.
    void MatchDefinition(const AttributeDefinition& definition);
};

}  // namespace Draftel::Entities

template <>
struct Vexutil::EnableFlags<Draftel::Entities::AttributeFlags> : std::true_type {};
