/*
 * Describes the parameters of a dynamic block as data and defines the macro that completes a
 * concrete kind. Block1PtParameter and Block2PtParameter divide the kinds by whether one point or
 * two place them, and both pair those points with displacement properties that list graph
 * connections. BlockVisibilityParameter is written out without the macro because it also overrides
 * afterClone and keeps a private table of states. The action and grip headers use the macro too,
 * so a change to it reaches their classes as well.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Entities/Entity.h"
#include "draftel/Objects/Evaluations/EvaluationExpression.h"
#include "draftel/math/XYZ.h"

namespace Draftel::Objects::Evaluations {

enum class LinearParameterBaseLocation : std::int16_t { StartPoint = 0, MiddlePoint = 1 };

// A named value of a dynamic block that a user changes by dragging its grips.
class BlockParameter : public BlockElement {
    DRAFTEL_DECLARE_CLASS()

public:
    bool ShowProperties = true;
    bool ChainActions = false;

protected:
    BlockParameter() = default;
    BlockParameter(const BlockParameter&) = default;
};

// Base of the base point, lookup, point and visibility parameters; the protected constructors
// prevent creating one by itself.
class Block1PtParameter : public BlockParameter {
    DRAFTEL_DECLARE_CLASS()

public:
    Vexmath::XYZ Location;
    // Wider than the 32-bit Id of EvaluationExpression, so storing this in such an Id narrows it.
    std::int64_t GripId = 0;
    EvalParameterProperty DisplacementX;
    EvalParameterProperty DisplacementY;

protected:
    Block1PtParameter() = default;
    Block1PtParameter(const Block1PtParameter&) = default;
};

// Base of the alignment, flip, linear, polar, rotation and XY parameters. Each point has its own
// pair of X and Y displacement properties.
class Block2PtParameter : public BlockParameter {
    DRAFTEL_DECLARE_CLASS()

public:
    Vexmath::XYZ FirstPoint;
    Vexmath::XYZ SecondPoint;
    // The length is not fixed here and starts at zero, so check it before indexing.
    std::vector<std::int64_t> GripIds;
    LinearParameterBaseLocation BaseLocation = LinearParameterBaseLocation::StartPoint;
    EvalParameterProperty FirstPointDisplacementX;
    EvalParameterProperty FirstPointDisplacementY;
    EvalParameterProperty SecondPointDisplacementX;
    EvalParameterProperty SecondPointDisplacementY;

protected:
    Block2PtParameter() = default;
    Block2PtParameter(const Block2PtParameter&) = default;
};

// Declares a concrete class-defined kind with its record and copy step.
#define DRAFTEL_DYNAMIC_BLOCK_KIND(Type)                                   \
    DRAFTEL_DECLARE_CLASS()                                                \
    DRAFTEL_CLONEABLE(Type)                                                \
public:                                                                    \
    Type() = default;                                                      \
    Type(const Type&) = default;                                           \
    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

class BlockBasePointParameter : public Block1PtParameter, public Classes::IDxfClassDefined {
    // The macro leaves access at public and ends with its own semicolon, so the fields below need
    // no specifier and the call takes no semicolon.
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockBasePointParameter)
    Vexmath::XYZ Point1011;
    Vexmath::XYZ Point1012;
};

class BlockLookupParameter : public Block1PtParameter, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockLookupParameter)
    std::optional<std::string> Label;
    std::optional<std::string> Description;
    std::int32_t ActionId = 0;
};

class BlockPointParameter : public Block1PtParameter, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockPointParameter)
    std::optional<std::string> Label;
    std::optional<std::string> Description;
    Vexmath::XYZ LabelPosition;
};

// Which of the block's entities show in each named state.
class BlockVisibilityParameter : public Block1PtParameter, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(BlockVisibilityParameter)

public:
    // Plain copying shares the entity and expression objects with the source; Clone() is the way
    // to get separate ones.
    class State {
    public:
        std::string Name;
        std::vector<std::shared_ptr<Entities::Entity>> Entities;
        std::vector<std::shared_ptr<EvaluationExpression>> Expressions;

        // A copy whose entities and expressions are clones of the original's.
        State Clone() const;
    };

    // The states by name; names are compared without regard to letter case and kept in the order
    // they were added.
    class StateTable {
    public:
        // A name already present (in any letter case) is refused with the duplicate-key error.
        void Add(const State& state);
        const State* Find(const std::string& name) const;
        int Count() const { return static_cast<int>(states_.size()); }
        // Adding a state can reallocate the vector, so do not keep iterators or element pointers
        // from here across a call to Add.
        const std::vector<State>& Values() const { return states_; }

    private:
        // Elements are handed out only as const, so a state's name cannot be changed into a
        // duplicate after Add has checked it.
        std::vector<State> states_;
    };

    BlockVisibilityParameter() = default;
    // Copies member by member: the copy's Entities and states still point to the source's objects
    // at this stage.
    BlockVisibilityParameter(const BlockVisibilityParameter&) = default;

    std::optional<std::string> Label;
    std::optional<std::string> Description;
    bool Value91 = false;
    bool Value281 = false;
    // Separate from the list of the same name in each State; nothing in these declarations keeps
    // the two in step.
    std::vector<std::shared_ptr<Entities::Entity>> Entities;

    const StateTable& States() const { return states_; }
    // Gives access to Add and also allows the whole table to be replaced by assignment.
    StateTable& MutableStates() { return states_; }

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;

protected:
    void afterClone(const CadObject& source) override;

private:
    StateTable states_;
};

class BlockAlignmentParameter : public Block2PtParameter, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockAlignmentParameter)
    bool IsPerpendicular = false;
};

class BlockFlipParameter : public Block2PtParameter, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockFlipParameter)
    std::optional<std::string> Label;
    std::optional<std::string> Description;
    std::optional<std::string> BaseStateName;
    std::optional<std::string> FlippedStateName;
    Vexmath::XYZ LabelPosition;
    EvalConnection UpdatedFlipConnection;
};

class BlockLinearParameter : public Block2PtParameter, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockLinearParameter)
    std::optional<std::string> Label;
    std::optional<std::string> Description;
    double LabelOffset = 0;
    // A new value set has Type 0, which matches no named enumerator: ParameterValueSetType::None
    // is 1. A comparison with None therefore fails until Type is set.
    ParameterValueSet ValueSet;
};

class BlockPolarParameter : public Block2PtParameter, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockPolarParameter)
    std::optional<std::string> Label;
    std::optional<std::string> Description;
    std::optional<std::string> AngleName;
    std::optional<std::string> AngleDescription;
    double LabelOffset = 0;
    // Distance and angle are limited independently, each with its own type, range, increment and
    // list.
    ParameterValueSet DistanceValueSet;
    ParameterValueSet AngleValueSet;
};

class BlockRotationParameter : public Block2PtParameter, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockRotationParameter)
    std::optional<std::string> Label;
    std::optional<std::string> Description;
    double LabelOffset = 0;
    // Held in addition to the inherited FirstPoint and SecondPoint, and not derived from them
    // here.
    Vexmath::XYZ Point;
    ParameterValueSet ValueSet;
};

class BlockXYParameter : public Block2PtParameter, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockXYParameter)
    std::optional<std::string> LabelY;
    // Y precedes X in the labels, descriptions and offsets, but X precedes Y in the value sets, so
    // go by name and not by position when mapping these fields.
    std::optional<std::string> LabelX;
    std::optional<std::string> DescriptionY;
    std::optional<std::string> DescriptionX;
    double LabelOffsetY = 0;
    double LabelOffsetX = 0;
    ParameterValueSet ValueSetX;
    ParameterValueSet ValueSetY;
};

}  // namespace Draftel::Objects::Evaluations
