#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "draftel/CadObjectCollection.h"
#include "draftel/CadValue.h"
#include "draftel/Classes/DxfClass.h"
#include "draftel/Objects/NonGraphicalObject.h"

namespace Draftel::Objects {

enum class EvaluationOptionFlags : std::int32_t {
    Never = 0,
    OnOpen = 1,
    OnSave = 2,
    OnPlot = 4,
    OnPackedETransmit = 8,
    OnRegeneration = 16,
    OnDemand = 32,
};
enum class EvaluationStatusFlags : std::int32_t {
    NotEvaluated = 1,
    Success = 2,
    EvaluatorNotFound = 4,
    SyntaxError = 8,
    InvalidCode = 16,
    InvalidContext = 32,
    OtherError = 64,
};
enum class FieldStateFlags : std::int32_t { Unknown = 0, Initialized = 1, Compiled = 2, Modified = 4, Evaluated = 8, Cached = 16 };
enum class FilingOptionFlags : std::int32_t { None = 0, NoFieldResult = 1 };

// A text field: an expression that an evaluator turns into text, with its child fields, the objects
// it refers to and its cached values.
class Field : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Field)

public:
    // Cached values by key; keys are compared ignoring letter case and kept in insertion order.
    class ValueMap {
    public:
        // A key that is already present (in any letter case) is refused with the duplicate-key error.
        void Add(const std::string& key, const CadValue& value);
        CadValue* Find(const std::string& key);
        const CadValue* Find(const std::string& key) const;
        int Count() const { return static_cast<int>(entries_.size()); }
        const std::vector<std::pair<std::string, CadValue>>& Entries() const { return entries_; }

    private:
        std::vector<std::pair<std::string, CadValue>> entries_;
    };

    Field();
    Field(const Field& other);
    ~Field() override;

    std::vector<std::weak_ptr<CadObject>> CadObjects;
    CadObjectCollection<Field>& Children() { return *children_; }
    const CadObjectCollection<Field>& Children() const { return *children_; }
    std::int32_t EvaluationErrorCode = 0;
    std::optional<std::string> EvaluationErrorMessage;
    Objects::EvaluationOptionFlags EvaluationOptionFlags = Objects::EvaluationOptionFlags::Never;
    Objects::EvaluationStatusFlags EvaluationStatusFlags = static_cast<Objects::EvaluationStatusFlags>(0);
    std::optional<std::string> EvaluatorId;
    std::optional<std::string> FieldCode;
    Objects::FieldStateFlags FieldStateFlags = Objects::FieldStateFlags::Unknown;
    Objects::FilingOptionFlags FilingOptionFlags = Objects::FilingOptionFlags::None;
    std::optional<std::string> FormatString;
    CadValue Value;
    ValueMap Values;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

private:
    std::unique_ptr<CadObjectCollection<Field>> children_;
};

// The fields of a drawing.
class FieldList : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(FieldList)

public:
    FieldList() = default;
    FieldList(const FieldList&) = default;

    // The fields are owned where they are filed (a text's extension dictionary); the list keeps
    // them reachable for writing.
    std::vector<std::shared_ptr<Field>> Fields;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

protected:
    void afterClone(const CadObject& source) override;
};

}  // namespace Draftel::Objects
