#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "draftel/Entities/TableEntity.h"
#include "draftel/Objects/TableStyle.h"
#include "draftel/dwg/templates/CadInsertTemplate.h"
#include "draftel/dwg/templates/CadTemplate.h"

namespace Draftel::IO::Templates {

// A content format (or cell style) with the text style it names.
class CellContentFormatTemplate {
public:
    explicit CellContentFormatTemplate(Objects::TableStyle::ContentFormat& format) : format_(&format) {}
    virtual ~CellContentFormatTemplate() = default;

    Objects::TableStyle::ContentFormat& Format() const { return *format_; }
    std::optional<std::uint64_t> TextStyleHandle;
    std::string TextStyleName;

    // The text style by handle, else by name; a Warning when neither finds one but either was given.
    void Build(CadDocumentBuilder& builder);

protected:
    virtual const char* formatTypeName() const { return "ContentFormat"; }

private:
    Objects::TableStyle::ContentFormat* format_;
};

// A cell style with the line types its borders name (collected, not bound).
class CadCellStyleTemplate : public CellContentFormatTemplate {
public:
    explicit CadCellStyleTemplate(Objects::TableStyle::CellStyle& style) : CellContentFormatTemplate(style) {}

    Objects::TableStyle::CellStyle& Style() const { return static_cast<Objects::TableStyle::CellStyle&>(Format()); }
    std::vector<std::pair<Objects::TableStyle::CellBorder*, std::uint64_t>> BorderLineTypePairs;

protected:
    const char* formatTypeName() const override { return "CellStyle"; }
};

class CadTableStyleTemplate : public CadTemplateT<Objects::TableStyle> {
public:
    using CadTemplateT::CadTemplateT;

    // Templates point into the style's own cell styles, which do not move once read.
    std::vector<std::unique_ptr<CadCellStyleTemplate>> CellStyleTemplates;
    std::unique_ptr<CadCellStyleTemplate> TableCellStyleTemplate;

    // The style of the first template whose style bears the name (ignoring letter case).
    Objects::TableStyle::CellStyle* TryGetCellStyle(const std::string& name) const;

    // The named styles of the newer layout, held until the build picks the data, header and title ones.
    std::vector<std::unique_ptr<Objects::TableStyle::CellStyle>> NamedCellStyles;

protected:
    void build(CadDocumentBuilder& builder) override;
};

class CadTableEntityTemplate : public CadInsertTemplate {
public:
    struct CadTableCellContentTemplate {
        std::size_t ContentIndex = 0;
        std::optional<std::uint64_t> BlockRecordHandle;
        std::optional<std::uint64_t> FieldHandle;
        // The attribute-definition handle and text of each attribute of the content.
        std::vector<std::pair<std::uint64_t, std::string>> AttTemplates;
    };

    struct CadTableCellTemplate {
        std::size_t RowIndex = 0;
        std::size_t CellIndex = 0;
        std::vector<CadTableCellContentTemplate> ContentTemplates;
        std::optional<std::int32_t> StyleId;
        std::optional<std::uint64_t> ValueHandle;
        std::optional<std::uint64_t> UnknownHandle;
        std::optional<std::uint64_t> TextStyleOverrideHandle;
        std::vector<std::pair<std::uint64_t, std::string>> AttributeHandles;
    };

    struct CadTableComponentTemplate {
        Entities::TableParts::TableComponent* Component = nullptr;
        std::unique_ptr<CadCellStyleTemplate> CellStyleTemplate;
        std::int32_t StyleId = 0;
    };

    explicit CadTableEntityTemplate(std::shared_ptr<Entities::TableEntity> table) : CadInsertTemplate(std::move(table)) {}
    std::shared_ptr<Entities::TableEntity> Table() const {
        return std::dynamic_pointer_cast<Entities::TableEntity>(CadObject());
    }

    std::optional<std::uint64_t> StyleHandle;
    std::optional<std::uint64_t> NullHandle;
    std::unique_ptr<CadCellStyleTemplate> CellStyleTemplate;
    std::vector<CadTableCellTemplate> CadTableCellTemplates;
    std::vector<CadTableComponentTemplate> CadTableComponentTemplates;
    std::vector<std::uint64_t> FieldHandles;

protected:
    void build(CadDocumentBuilder& builder) override;
};

}  // namespace Draftel::IO::Templates
