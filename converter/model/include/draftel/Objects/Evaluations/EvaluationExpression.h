#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Classes/DxfClass.h"
#include "draftel/DxfDeclarations.h"
#include "draftel/Objects/NonGraphicalObject.h"

namespace Draftel::Objects::Evaluations {

// A named output of another node of an evaluation graph.
struct EvalConnection {
    static constexpr const char* DisplacementX = "DisplacementX";
    static constexpr const char* DisplacementY = "DisplacementY";
    static constexpr const char* Scale = "Scale";
    static constexpr const char* XScale = "XScale";
    static constexpr const char* YScale = "YScale";

    std::int32_t Id = 0;
    std::string Name;

    // Id:Name
    std::string ToString() const { return std::to_string(Id) + ":" + Name; }
    bool operator==(const EvalConnection&) const = default;
};

// The connections a parameter exposes for one of its values.
struct EvalParameterProperty {
    std::vector<EvalConnection> Connections;
};

enum class ParameterValueSetType : std::int32_t { None = 1, Unknown = 2, Increment = 4, List = 8 };

// The values a parameter may take: a range with an increment, or a list.
struct ParameterValueSet {
    ParameterValueSetType Type = static_cast<ParameterValueSetType>(0);
    double Minimum = 0;
    double Maximum = 0;
    double Increment = 0;
    std::vector<double> AllowedValues;
};

// A group code and a value of the type that the code implies, both fixed at creation.
class DxfValuePair {
public:
    DxfValuePair(int code, DxfValue value) : code_(code), value_(std::move(value)) {}
    int Code() const { return code_; }
    const DxfValue& Value() const { return value_; }

private:
    int code_;
    DxfValue value_;
};

// One node's expression of a dynamic block's evaluation graph: a parameter, grip, action or grip
// location component.
class EvaluationExpression : public NonGraphicalObject {
    DRAFTEL_DECLARE_CLASS()

public:
    std::int32_t Id = 0;
    std::int32_t Value98 = 0;
    std::int32_t Value99 = 0;
    std::int32_t Unknown = -1;
    std::optional<DxfValuePair> EvaluatedValue;

protected:
    EvaluationExpression() = default;
    EvaluationExpression(const EvaluationExpression&) = default;
};

// The named element part of parameters, grips and actions.
class BlockElement : public EvaluationExpression {
    DRAFTEL_DECLARE_CLASS()

public:
    std::optional<std::string> ElementName;
    std::int32_t Value1071 = 0;

protected:
    BlockElement() = default;
    BlockElement(const BlockElement&) = default;
};

// Where a grip sits, as the output of another node.
class BlockGripLocationComponent : public EvaluationExpression, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(BlockGripLocationComponent)

public:
    BlockGripLocationComponent() = default;
    BlockGripLocationComponent(const BlockGripLocationComponent&) = default;

    EvalConnection Connection;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
};

// The class record every dynamic-block type shares, with its own names and maintenance version.
std::shared_ptr<Classes::DxfClass> MakeDynamicBlockClass(const char* dxfName, const char* cppClassName,
                                                         std::int16_t maintenanceVersion = 55);

}  // namespace Draftel::Objects::Evaluations
