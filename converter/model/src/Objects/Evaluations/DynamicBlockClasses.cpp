// The class records of the dynamic-block types: one application, number 500, all from AC1018.
#include "draftel/Objects/Evaluations/BlockActions.h"
#include "draftel/Objects/Evaluations/BlockGrips.h"

namespace Draftel::Objects::Evaluations {

// Fills in what the dynamic-block records have in common, so a type gives only its two names and,
// if needed, a maintenance version. Callers that pass two arguments get the version from the
// default in the declaration, and changing that default changes all of their records.
// EvaluationGraph builds its record through this function too.
std::shared_ptr<Classes::DxfClass> MakeDynamicBlockClass(const char* dxfName, const char* cppClassName,
                                                         std::int16_t maintenanceVersion) {
    // Erase and cloning allowed, no proxy warning dialog.
    constexpr std::uint16_t flags = 0x481;
    // The flags are 0x400 + 0x80 + 0x1, that is 1024 + 128 + 1 = 1153, the number
    // BlockRepresentationData passes as a literal. The 25 is fixed for all callers; only the
    // maintenance version varies.
    return Classes::MakeDxfClass(dxfName, cppClassName, nullptr, flags, false, 25, maintenanceVersion);
}

// Passes its own maintenance version, 20, instead of taking the default. The class name
// "AcDbBlockGripExpr" does not follow from the DXF name, so neither string can be derived from the
// other.
std::shared_ptr<Classes::DxfClass> BlockGripLocationComponent::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKGRIPLOCATIONCOMPONENT", "AcDbBlockGripExpr", 20);
}

std::shared_ptr<Classes::DxfClass> BlockAlignmentGrip::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKALIGNMENTGRIP", "AcDbBlockAlignmentGrip");
}

std::shared_ptr<Classes::DxfClass> BlockFlipGrip::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKFLIPGRIP", "AcDbBlockFlipGrip");
}

std::shared_ptr<Classes::DxfClass> BlockLinearGrip::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKLINEARGRIP", "AcDbBlockLinearGrip");
}

// The class name is spelled "LookUp" with a capital U, unlike the C++ type here. The strings are
// data that go into the record, so they must not be adjusted to match the type name.
std::shared_ptr<Classes::DxfClass> BlockLookupGrip::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKLOOKUPGRIP", "AcDbBlockLookUpGrip");
}

std::shared_ptr<Classes::DxfClass> BlockPolarGrip::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKPOLARGRIP", "AcDbBlockPolarGrip");
}

std::shared_ptr<Classes::DxfClass> BlockRotationGrip::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKROTATIONGRIP", "AcDbBlockRotationGrip");
}

std::shared_ptr<Classes::DxfClass> BlockVisibilityGrip::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKVISIBILITYGRIP", "AcDbBlockVisibilityGrip");
}

std::shared_ptr<Classes::DxfClass> BlockXYGrip::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKXYGRIP", "AcDbBlockXYGrip");
}

// The class name has "Basepoint" with a small p, while the C++ type has "BasePoint".
std::shared_ptr<Classes::DxfClass> BlockBasePointParameter::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKBASEPOINTPARAMETER", "AcDbBlockBasepointParameter");
}

// Uses the same "LookUp" spelling as the grip, with a capital U.
std::shared_ptr<Classes::DxfClass> BlockLookupParameter::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKLOOKUPPARAMETER", "AcDbBlockLookUpParameter");
}

std::shared_ptr<Classes::DxfClass> BlockPointParameter::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKPOINTPARAMETER", "AcDbBlockPointParameter");
}

// Only the class record is defined here; the state table and cloning of this type are in
// BlockVisibilityParameter.cpp.
std::shared_ptr<Classes::DxfClass> BlockVisibilityParameter::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKVISIBILITYPARAMETER", "AcDbBlockVisibilityParameter");
}

std::shared_ptr<Classes::DxfClass> BlockAlignmentParameter::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKALIGNMENTPARAMETER", "AcDbBlockAlignmentParameter");
}

std::shared_ptr<Classes::DxfClass> BlockFlipParameter::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKFLIPPARAMETER", "AcDbBlockFlipParameter");
}

std::shared_ptr<Classes::DxfClass> BlockLinearParameter::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKLINEARPARAMETER", "AcDbBlockLinearParameter");
}

std::shared_ptr<Classes::DxfClass> BlockPolarParameter::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKPOLARPARAMETER", "AcDbBlockPolarParameter");
}

std::shared_ptr<Classes::DxfClass> BlockRotationParameter::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKROTATIONPARAMETER", "AcDbBlockRotationParameter");
}

std::shared_ptr<Classes::DxfClass> BlockXYParameter::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKXYPARAMETER", "AcDbBlockXYParameter");
}

std::shared_ptr<Classes::DxfClass> BlockArrayAction::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKARRAYACTION", "AcDbBlockArrayAction");
}

std::shared_ptr<Classes::DxfClass> BlockFlipAction::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKFLIPACTION", "AcDbBlockFlipAction");
}

// Here the class name has "Lookup" with a small u, unlike the lookup grip and the lookup
// parameter.
std::shared_ptr<Classes::DxfClass> BlockLookupAction::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKLOOKUPACTION", "AcDbBlockLookupAction");
}

std::shared_ptr<Classes::DxfClass> BlockMoveAction::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKMOVEACTION", "AcDbBlockMoveAction");
}

// The DXF name says ROTATE while the class name says Rotation, so the pair cannot be built from
// one stem as it can for BLOCKMOVEACTION and AcDbBlockMoveAction.
std::shared_ptr<Classes::DxfClass> BlockRotationAction::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKROTATEACTION", "AcDbBlockRotationAction");
}

std::shared_ptr<Classes::DxfClass> BlockScaleAction::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKSCALEACTION", "AcDbBlockScaleAction");
}

std::shared_ptr<Classes::DxfClass> BlockStretchAction::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKSTRETCHACTION", "AcDbBlockStretchAction");
}

// Has its own record, separate from BLOCKSTRETCHACTION, so the two stretch actions stay distinct
// by both names.
std::shared_ptr<Classes::DxfClass> BlockPolarStretchAction::GetDxfClass() const {
    return MakeDynamicBlockClass("BLOCKPOLARSTRETCHACTION", "AcDbBlockPolarStretchAction");
}

}  // namespace Draftel::Objects::Evaluations
