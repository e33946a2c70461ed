/*
 * Describes the actions of a dynamic block as data: each one selects entities, lists parameter ids
 * and, in most concrete kinds, holds connections that name outputs of other graph nodes by id and
 * name. BlockAction, BlockActionBasePt and StretchActionBase have protected constructors, so they
 * serve only as bases. The concrete kinds take their public constructors, cloning and class record
 * from DRAFTEL_DYNAMIC_BLOCK_KIND, which comes from BlockParameters.h.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Objects/Evaluations/BlockParameters.h"
#include "draftel/math/XY.h"

namespace Draftel::Objects::Evaluations {

// What happens to a selection of the block's entities when a parameter changes.
class BlockAction : public BlockElement {
    DRAFTEL_DECLARE_CLASS()

public:
    Vexmath::XYZ LabelPosition;
    // The copy constructor copies the pointers, so straight after it both actions select the same
    // entity objects. The member shares its name with the Entities namespace; lookup before "::"
    // ignores data members, so Entities::Entity still resolves here and in derived classes.
    std::vector<std::shared_ptr<Entities::Entity>> Entities;
    std::vector<std::int32_t> ParametersIds;

protected:
    BlockAction() = default;
    BlockAction(const BlockAction&) = default;
};

// Common base of the rotation and scale actions, which both work about a point.
class BlockActionBasePt : public BlockAction {
    DRAFTEL_DECLARE_CLASS()

public:
    Vexmath::XYZ BasePoint;
    Vexmath::XYZ Value1012;
    bool Value280 = false;
    // Until it is filled in, a connection has id 0 and an empty name.
    EvalConnection UpdateBaseXConnection;
    EvalConnection UpdateBaseYConnection;

protected:
    BlockActionBasePt() = default;
    BlockActionBasePt(const BlockActionBasePt&) = default;
};

// An entity of a stretch and the indexes of its points that move.
struct StretchEntityBind {
    std::shared_ptr<Entities::Entity> Entity;
    std::vector<std::int32_t> PointIndexes;
};

// Counterpart of StretchEntityBind that refers to a graph node by number instead of sharing
// ownership of an object, so nothing here shows whether the node exists.
struct StretchNode {
    std::int32_t NodeId = 0;
    std::vector<std::int32_t> PointIndexes;
};

// Both derived kinds redeclare AngleOffset, DistanceMultiplier and Boundary, which hides the ones
// here. Setting AngleOffset to 1.5 through a StretchActionBase reference leaves the derived field
// at 0, so go through the concrete type for these three. StretchBindings and StretchNodes exist
// only here.
class StretchActionBase : public BlockAction {
    DRAFTEL_DECLARE_CLASS()

public:
    double AngleOffset = 0;
    double DistanceMultiplier = 0;
    std::vector<Vexmath::XY> Boundary;
    std::vector<StretchEntityBind> StretchBindings;
    std::vector<StretchNode> StretchNodes;

protected:
    StretchActionBase() = default;
    StretchActionBase(const StretchActionBase&) = default;
};

class BlockArrayAction : public BlockAction, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockArrayAction)
    double RowOffset = 0;
    double ColumnOffset = 0;
    EvalConnection BaseConnection;
    EvalConnection EndConnection;
    EvalConnection UpdatedBaseConnection;
    EvalConnection UpdatedEndConnection;
};

class BlockFlipAction : public BlockAction, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockFlipAction)
    EvalConnection FlipConnection;
    EvalConnection UpdatedBaseConnection;
    EvalConnection UpdatedEndConnection;
    EvalConnection UpdatedFlipConnection;
};

class BlockLookupAction : public BlockAction, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockLookupAction)

    struct ColumnData {
        std::int32_t NodeId = 0;
        std::int32_t Type = 0;
        std::int32_t ValueType = 0;
        bool IsLookupProperty = false;
        bool IsReadOnly = false;
        std::optional<std::string> ConnectionName;
        std::optional<std::string> UnmatchedName;
        // Cells are stored by column, so two columns of three rows hold six strings in two
        // vectors. Nothing here keeps the columns equally long; check each size before reading
        // across them.
        std::vector<std::string> Rows;
    };

    bool UnknownFlag = false;
    std::vector<ColumnData> Columns;
};

class BlockMoveAction : public BlockAction, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockMoveAction)
    double DistanceMultiplier = 0;
    double AngleOffset = 0;
    // A byte, unlike the bool of the same name in BlockLookupAction, so values above 1 are kept as
    // they are.
    std::uint8_t UnknownFlag = 0;
    EvalConnection XDeltaConnection;
    EvalConnection YDeltaConnection;
};

class BlockRotationAction : public BlockActionBasePt, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockRotationAction)
    EvalConnection AngleDeltaConnection;
};

class BlockScaleAction : public BlockActionBasePt, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockScaleAction)
    std::uint8_t ScaleType = 0;
    EvalConnection ScaleConnection;
    EvalConnection XScaleConnection;
    EvalConnection YScaleConnection;
};

// The stretch kinds keep their own angle, multiplier and boundary beside the base ones; readers and
// records use the kind's own.
class BlockStretchAction : public StretchActionBase, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockStretchAction)
    double DistanceMultiplier = 0;
    double AngleOffset = 0;
    std::vector<Vexmath::XY> Boundary;
    std::uint8_t UnknownFlag = 0;
    EvalConnection EndXDeltaConnection;
    EvalConnection EndYDeltaConnection;
};

class BlockPolarStretchAction : public StretchActionBase, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockPolarStretchAction)
    double AngleOffset = 0;
    double DistanceMultiplier = 0;
    std::vector<Vexmath::XY> Boundary;
    // Whole entities without point indexes, unlike the inherited StretchBindings, which list the
    // points of each entity.
    std::vector<std::shared_ptr<Entities::Entity>> RotateBindings;
    EvalConnection BaseConnection;
    EvalConnection EndConnection;
    EvalConnection UpdatedBaseConnection;
    EvalConnection UpdatedEndConnection;
    EvalConnection BaseXDeltaConnection;
    EvalConnection BaseYDeltaConnection;
};

}  // namespace Draftel::Objects::Evaluations
