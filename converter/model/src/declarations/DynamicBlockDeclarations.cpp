// The constant declarations of the dynamic-block evaluation graph and its expressions.
#include "draftel/Objects/Evaluations/BlockActions.h"
#include "draftel/Objects/Evaluations/BlockGrips.h"
#include "draftel/Objects/Evaluations/EvaluationGraph.h"

namespace Draftel::Objects::Evaluations {

// The descriptor is built on the first call and the same object is returned by later ones, so its
// address stays fixed for the whole run. Its initializer calls StaticTypeInfo() of the base, so a
// base descriptor is complete before a derived one points to it, whatever order the translation
// units start up in. The base links must not form a loop: a function-local static that is
// re-entered during its own initialization is undefined behaviour.
const ClassInfo& EvaluationExpression::StaticTypeInfo() {
    // The arguments are the full type name, the base descriptor, the DXF record name, the subclass
    // marker and the kind. The record name is null and the kind Abstract because objects are only
    // stored as a more derived type, but the marker is kept because it opens this level's section
    // inside their records.
    static const ClassInfo info{"Draftel.Objects.Evaluations.EvaluationExpression", &NonGraphicalObject::StaticTypeInfo(), nullptr, "AcDbEvalExpr",
                                ObjectKind::Abstract};
    // The static lives until program exit, so the returned reference and the base pointers taken
    // from it stay valid.
    return info;
}

// Parameters, grips and actions branch off from this level. A class that derives from
// EvaluationExpression directly, such as BlockGripLocationComponent, has no AcDbBlockElement level
// in its chain.
const ClassInfo& BlockElement::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockElement", &EvaluationExpression::StaticTypeInfo(), nullptr, "AcDbBlockElement",
                                ObjectKind::Abstract};
    return info;
}

// This level has no concrete class directly beneath it here: each parameter goes through the
// one-point or the two-point base, which adds a further marker.
const ClassInfo& BlockParameter::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockParameter", &BlockElement::StaticTypeInfo(), nullptr, "AcDbBlockParameter",
                                ObjectKind::Abstract};
    return info;
}

// Base of the base-point, lookup, point and visibility parameters. Moving one of them to the
// two-point base would swap the AcDbBlock1PtParameter level in its chain for
// AcDbBlock2PtParameter.
const ClassInfo& Block1PtParameter::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.Block1PtParameter", &BlockParameter::StaticTypeInfo(), nullptr, "AcDbBlock1PtParameter",
                                ObjectKind::Abstract};
    return info;
}

// Base of the alignment, flip, linear, polar, rotation and XY parameters. For a linear parameter
// the markers from the expression downwards are AcDbEvalExpr, AcDbBlockElement,
// AcDbBlockParameter, AcDbBlock2PtParameter and AcDbBlockLinearParameter.
const ClassInfo& Block2PtParameter::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.Block2PtParameter", &BlockParameter::StaticTypeInfo(), nullptr, "AcDbBlock2PtParameter",
                                ObjectKind::Abstract};
    return info;
}

// The eight grip classes below hang directly from this level, so they differ from one another only
// in their names, marker and kind.
const ClassInfo& BlockGrip::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockGrip", &BlockElement::StaticTypeInfo(), nullptr, "AcDbBlockGrip",
                                ObjectKind::Abstract};
    return info;
}

// Array, flip, lookup and move actions derive from this directly. Rotation and scale pass through
// BlockActionBasePt, and the two stretch actions through StretchActionBase.
const ClassInfo& BlockAction::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockAction", &BlockElement::StaticTypeInfo(), nullptr, "AcDbBlockAction",
                                ObjectKind::Abstract};
    return info;
}

// The marker says WithBasePt where the C++ name says BasePt. The marker is what appears in a
// drawing, so it must not be adjusted to match the class name.
const ClassInfo& BlockActionBasePt::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockActionBasePt", &BlockAction::StaticTypeInfo(), nullptr, "AcDbBlockActionWithBasePt",
                                ObjectKind::Abstract};
    return info;
}

// Both the record name and the marker are null: this base exists in the C++ hierarchy but has no
// section of its own in a drawing. The marker chain of a stretch action therefore steps from
// AcDbBlockAction straight to the concrete class.
const ClassInfo& StretchActionBase::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.StretchActionBase", &BlockAction::StaticTypeInfo(), nullptr, nullptr,
                                ObjectKind::Abstract};
    return info;
}

// The graph is not an expression itself, so it derives from NonGraphicalObject beside
// EvaluationExpression. It is concrete, hence the record name and a kind of its own, and its
// record name is spelled with underscores, unlike those of the expressions.
const ClassInfo& EvaluationGraph::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.EvaluationGraph", &NonGraphicalObject::StaticTypeInfo(), "ACAD_EVALUATION_GRAPH",
                                "AcDbEvalGraph", ObjectKind::EvaluationGraph};
    return info;
}

// It skips the BlockElement and BlockGrip levels, so its chain from the expression down is just
// AcDbEvalExpr and AcDbBlockGripExpr. The marker cannot be derived from the class name.
const ClassInfo& BlockGripLocationComponent::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockGripLocationComponent", &EvaluationExpression::StaticTypeInfo(), "BLOCKGRIPLOCATIONCOMPONENT",
                                "AcDbBlockGripExpr", ObjectKind::BlockGripLocationComponent};
    return info;
}

// A concrete class fills in all five arguments. With the base links followed upwards, the markers
// read AcDbBlockAlignmentGrip, AcDbBlockGrip, AcDbBlockElement, AcDbEvalExpr, which is the reverse
// of their order from base to derived.
const ClassInfo& BlockAlignmentGrip::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockAlignmentGrip", &BlockGrip::StaticTypeInfo(), "BLOCKALIGNMENTGRIP",
                                "AcDbBlockAlignmentGrip", ObjectKind::BlockAlignmentGrip};
    return info;
}

const ClassInfo& BlockFlipGrip::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockFlipGrip", &BlockGrip::StaticTypeInfo(), "BLOCKFLIPGRIP",
                                "AcDbBlockFlipGrip", ObjectKind::BlockFlipGrip};
    return info;
}

const ClassInfo& BlockLinearGrip::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockLinearGrip", &BlockGrip::StaticTypeInfo(), "BLOCKLINEARGRIP",
                                "AcDbBlockLinearGrip", ObjectKind::BlockLinearGrip};
    return info;
}

// The marker has a capital U in LookUp, as the lookup parameter's has, while the class name and
// the lookup action's marker do not. A case-sensitive comparison needs each one exactly as
// written.
const ClassInfo& BlockLookupGrip::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockLookupGrip", &BlockGrip::StaticTypeInfo(), "BLOCKLOOKUPGRIP",
                                "AcDbBlockLookUpGrip", ObjectKind::BlockLookupGrip};
    return info;
}

const ClassInfo& BlockPolarGrip::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockPolarGrip", &BlockGrip::StaticTypeInfo(), "BLOCKPOLARGRIP",
                                "AcDbBlockPolarGrip", ObjectKind::BlockPolarGrip};
    return info;
}

const ClassInfo& BlockRotationGrip::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockRotationGrip", &BlockGrip::StaticTypeInfo(), "BLOCKROTATIONGRIP",
                                "AcDbBlockRotationGrip", ObjectKind::BlockRotationGrip};
    return info;
}

const ClassInfo& BlockVisibilityGrip::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockVisibilityGrip", &BlockGrip::StaticTypeInfo(), "BLOCKVISIBILITYGRIP",
                                "AcDbBlockVisibilityGrip", ObjectKind::BlockVisibilityGrip};
    return info;
}

const ClassInfo& BlockXYGrip::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockXYGrip", &BlockGrip::StaticTypeInfo(), "BLOCKXYGRIP",
                                "AcDbBlockXYGrip", ObjectKind::BlockXYGrip};
    return info;
}

// The marker writes Basepoint with a small p, unlike the class name, so it has to be kept as a
// literal of its own.
const ClassInfo& BlockBasePointParameter::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockBasePointParameter", &Block1PtParameter::StaticTypeInfo(), "BLOCKBASEPOINTPARAMETER",
                                "AcDbBlockBasepointParameter", ObjectKind::BlockBasePointParameter};
    return info;
}

// The record name is all capitals, but the marker is in mixed case with LookUp, so neither string
// can be produced from the other.
const ClassInfo& BlockLookupParameter::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockLookupParameter", &Block1PtParameter::StaticTypeInfo(), "BLOCKLOOKUPPARAMETER",
                                "AcDbBlockLookUpParameter", ObjectKind::BlockLookupParameter};
    return info;
}

const ClassInfo& BlockPointParameter::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockPointParameter", &Block1PtParameter::StaticTypeInfo(), "BLOCKPOINTPARAMETER",
                                "AcDbBlockPointParameter", ObjectKind::BlockPointParameter};
    return info;
}

// Visibility is a one-point parameter although its grip, like the others, sits directly under
// BlockGrip: the parameter and grip branches meet only at BlockElement.
const ClassInfo& BlockVisibilityParameter::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockVisibilityParameter", &Block1PtParameter::StaticTypeInfo(), "BLOCKVISIBILITYPARAMETER",
                                "AcDbBlockVisibilityParameter", ObjectKind::BlockVisibilityParameter};
    return info;
}

const ClassInfo& BlockAlignmentParameter::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockAlignmentParameter", &Block2PtParameter::StaticTypeInfo(), "BLOCKALIGNMENTPARAMETER",
                                "AcDbBlockAlignmentParameter", ObjectKind::BlockAlignmentParameter};
    return info;
}

const ClassInfo& BlockFlipParameter::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockFlipParameter", &Block2PtParameter::StaticTypeInfo(), "BLOCKFLIPPARAMETER",
                                "AcDbBlockFlipParameter", ObjectKind::BlockFlipParameter};
    return info;
}

const ClassInfo& BlockLinearParameter::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockLinearParameter", &Block2PtParameter::StaticTypeInfo(), "BLOCKLINEARPARAMETER",
                                "AcDbBlockLinearParameter", ObjectKind::BlockLinearParameter};
    return info;
}

const ClassInfo& BlockPolarParameter::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockPolarParameter", &Block2PtParameter::StaticTypeInfo(), "BLOCKPOLARPARAMETER",
                                "AcDbBlockPolarParameter", ObjectKind::BlockPolarParameter};
    return info;
}

const ClassInfo& BlockRotationParameter::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockRotationParameter", &Block2PtParameter::StaticTypeInfo(), "BLOCKROTATIONPARAMETER",
                                "AcDbBlockRotationParameter", ObjectKind::BlockRotationParameter};
    return info;
}

const ClassInfo& BlockXYParameter::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockXYParameter", &Block2PtParameter::StaticTypeInfo(), "BLOCKXYPARAMETER",
                                "AcDbBlockXYParameter", ObjectKind::BlockXYParameter};
    return info;
}

// The chain is one level shorter than that of a scale action, because no base-point section comes
// between AcDbBlockAction and the class's own marker.
const ClassInfo& BlockArrayAction::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockArrayAction", &BlockAction::StaticTypeInfo(), "BLOCKARRAYACTION",
                                "AcDbBlockArrayAction", ObjectKind::BlockArrayAction};
    return info;
}

const ClassInfo& BlockFlipAction::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockFlipAction", &BlockAction::StaticTypeInfo(), "BLOCKFLIPACTION",
                                "AcDbBlockFlipAction", ObjectKind::BlockFlipAction};
    return info;
}

const ClassInfo& BlockLookupAction::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockLookupAction", &BlockAction::StaticTypeInfo(), "BLOCKLOOKUPACTION",
                                "AcDbBlockLookupAction", ObjectKind::BlockLookupAction};
    return info;
}

const ClassInfo& BlockMoveAction::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockMoveAction", &BlockAction::StaticTypeInfo(), "BLOCKMOVEACTION",
                                "AcDbBlockMoveAction", ObjectKind::BlockMoveAction};
    return info;
}

// The record name says ROTATE while the marker and the class say Rotation. A lookup by record name
// must use BLOCKROTATEACTION.
const ClassInfo& BlockRotationAction::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockRotationAction", &BlockActionBasePt::StaticTypeInfo(), "BLOCKROTATEACTION",
                                "AcDbBlockRotationAction", ObjectKind::BlockRotationAction};
    return info;
}

// Its markers below the element level are AcDbBlockAction, AcDbBlockActionWithBasePt and
// AcDbBlockScaleAction, in that order.
const ClassInfo& BlockScaleAction::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockScaleAction", &BlockActionBasePt::StaticTypeInfo(), "BLOCKSCALEACTION",
                                "AcDbBlockScaleAction", ObjectKind::BlockScaleAction};
    return info;
}

// The base pointer leads to a descriptor with a null marker, so code that walks the chain has to
// expect null in the middle and not only at its ends.
const ClassInfo& BlockStretchAction::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockStretchAction", &StretchActionBase::StaticTypeInfo(), "BLOCKSTRETCHACTION",
                                "AcDbBlockStretchAction", ObjectKind::BlockStretchAction};
    return info;
}

// It shares StretchActionBase with the plain stretch action and does not derive from it, so
// neither descriptor appears in the other's chain.
const ClassInfo& BlockPolarStretchAction::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Evaluations.BlockPolarStretchAction", &StretchActionBase::StaticTypeInfo(), "BLOCKPOLARSTRETCHACTION",
                                "AcDbBlockPolarStretchAction", ObjectKind::BlockPolarStretchAction};
    return info;
}

}  // namespace Draftel::Objects::Evaluations
