#pragma once

#include <memory>
#include <optional>
#include <string>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Objects/NonGraphicalObject.h"

namespace Draftel::Objects {

// The file an underlay shows.
class UnderlayDefinition : public NonGraphicalObject {
    DRAFTEL_DECLARE_CLASS()

public:
    std::optional<std::string> File;

protected:
    UnderlayDefinition() = default;
    explicit UnderlayDefinition(const std::string& name) : NonGraphicalObject(name) {}
    UnderlayDefinition(const UnderlayDefinition&) = default;
};

// One page of a PDF file shown as an underlay.
class PdfUnderlayDefinition : public UnderlayDefinition, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(PdfUnderlayDefinition)

public:
    PdfUnderlayDefinition() = default;
    explicit PdfUnderlayDefinition(const std::string& name) : UnderlayDefinition(name) {}
    PdfUnderlayDefinition(const PdfUnderlayDefinition&) = default;

    // Null until set; setting null or nothing stores the empty text.
    const std::optional<std::string>& Page() const { return page_; }
    void SetPage(const std::optional<std::string>& value) { page_ = value.value_or(std::string()); }

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

private:
    std::optional<std::string> page_;
};

}  // namespace Draftel::Objects
