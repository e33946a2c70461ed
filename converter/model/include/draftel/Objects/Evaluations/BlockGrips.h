/*
 * Describes the grips of a dynamic block as data. BlockGrip holds the shared location, cycling
 * flag and expression ids, and its protected constructors keep it a base; the concrete kinds add
 * three vector components, an expression id, or nothing.
 */
#pragma once

#include <cstdint>

#include "draftel/Objects/Evaluations/BlockParameters.h"

namespace Draftel::Objects::Evaluations {

// The handle a user drags to change a parameter.
class BlockGrip : public BlockElement {
    DRAFTEL_DECLARE_CLASS()

public:
    Vexmath::XYZ Location;
    bool Cycling = true;
    // These refer to expressions by number, not by pointer, so copying a grip keeps the same
    // numbers.
    std::int32_t ExpressionId1 = 0;
    std::int32_t ExpressionId2 = 0;
    std::int32_t Value93 = 0;

protected:
    BlockGrip() = default;
    BlockGrip(const BlockGrip&) = default;
};

class BlockAlignmentGrip : public BlockGrip, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockAlignmentGrip)
    double AlignmentX = 0;
    // The components are separate doubles that start at zero, so a new grip has a zero vector
    // until they are set.
    double AlignmentY = 0;
    double AlignmentZ = 0;
};

class BlockFlipGrip : public BlockGrip, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockFlipGrip)
    double DirectionX = 0;
    double DirectionY = 0;
    double DirectionZ = 0;
    std::int32_t FlipExpressionId = 0;
};

class BlockLinearGrip : public BlockGrip, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockLinearGrip)
    double DistanceX = 0;
    double DistanceY = 0;
    double DistanceZ = 0;
};

// Adds no data; the separate type gives this kind its own class record and clone.
class BlockLookupGrip : public BlockGrip, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockLookupGrip)
};

class BlockPolarGrip : public BlockGrip, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockPolarGrip)
};

class BlockRotationGrip : public BlockGrip, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockRotationGrip)
};

class BlockVisibilityGrip : public BlockGrip, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockVisibilityGrip)
};

class BlockXYGrip : public BlockGrip, public Classes::IDxfClassDefined {
    DRAFTEL_DYNAMIC_BLOCK_KIND(BlockXYGrip)
};

}  // namespace Draftel::Objects::Evaluations
