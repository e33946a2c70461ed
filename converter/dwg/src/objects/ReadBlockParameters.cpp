// The parameters of a dynamic block and their grips: each record is the expression part, the
// element part, the parameter or grip part, then the fields of its kind.
#include "draftel/Objects/Evaluations/BlockGrips.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;
using namespace Objects::Evaluations;

namespace {
// A handle reference takes at least one byte of the handle stream.
constexpr std::int64_t paramHandleBits = 8;
// A bit-long of value 0 takes two bits.
constexpr std::int64_t paramBitLongBits = 2;

// Makes the object and the template that carries it, and returns both, so the caller can fill the
// fields through the concrete type and hand back the template. The visibility parameter does not
// use it, since it needs a template type of its own.
template <typename T>
std::pair<std::shared_ptr<T>, std::shared_ptr<CadEvaluationExpressionTemplate>> newParameterRecord() {
    auto object = std::make_shared<T>();
    return {object, NewTemplate<CadEvaluationExpressionTemplate>(object)};
}
}  // namespace

// Parameters and grips both start here: the expression part is read first, then the name and
// values of the element part. A caller must run this before it reads fields of its own, because
// each read starts where the last one ended.
void DwgObjectReader::readBlockElement(CadTemplate& cadTemplate, BlockElement& element) {
    readEvaluationExpression(cadTemplate, element);
    element.ElementName = _mergedReaders->ReadVariableText();
    // The element part repeats the expression's two values; the second reading stays.
    element.Value98 = _objectReader->ReadBitLong();
    element.Value99 = _objectReader->ReadBitLong();
    element.Value1071 = _objectReader->ReadBitLong();
}

// Adds two bits behind the element part. The one-point and two-point readers both begin with it,
// so a change here shifts every parameter kind but no grip.
void DwgObjectReader::readBlockParameter(CadTemplate& cadTemplate, BlockParameter& parameter) {
    readBlockElement(cadTemplate, parameter);
    parameter.ShowProperties = _objectReader->ReadBit();
    parameter.ChainActions = _objectReader->ReadBit();
}

// Common part of the base point, lookup, point and visibility parameters. The displacement
// properties are read X before Y, and the grip id closes the part, so a kind's own fields start
// right after it.
void DwgObjectReader::readBlock1PtParameter(CadTemplate& cadTemplate, Block1PtParameter& parameter) {
    readBlockParameter(cadTemplate, parameter);
    parameter.Location = _objectReader->Read3BitDouble();
    parameter.DisplacementX = readEvalParameterProperty();
    parameter.DisplacementY = readEvalParameterProperty();
    parameter.GripId = _objectReader->ReadBitLong();
}

// Common part of the alignment, flip, linear, polar, rotation and XY parameters. The displacement
// properties come point by point, X before Y, and not all X values first.
void DwgObjectReader::readBlock2PtParameter(CadTemplate& cadTemplate, Block2PtParameter& parameter) {
    readBlockParameter(cadTemplate, parameter);
    parameter.FirstPoint = _objectReader->Read3BitDouble();
    parameter.SecondPoint = _objectReader->Read3BitDouble();
    parameter.FirstPointDisplacementX = readEvalParameterProperty();
    parameter.FirstPointDisplacementY = readEvalParameterProperty();
    parameter.SecondPointDisplacementX = readEvalParameterProperty();
    parameter.SecondPointDisplacementY = readEvalParameterProperty();
    // The list is emptied first so that it ends with exactly the four ids of the record, even if
    // the new object started with some. No count is stored ahead of them; four is fixed by the
    // layout.
    parameter.GripIds.clear();
    for (int i = 0; i < 4; ++i) parameter.GripIds.push_back(_objectReader->ReadBitLong());
    parameter.BaseLocation = static_cast<LinearParameterBaseLocation>(_objectReader->ReadBitShort());
}

// Counterpart of readBlockParameter for grips: it stands on the element part too, but without the
// two parameter bits. The extra fields of alignment, flip and linear grips follow what is read
// here.
void DwgObjectReader::readBlockGrip(CadTemplate& cadTemplate, BlockGrip& grip) {
    readBlockElement(cadTemplate, grip);
    grip.ExpressionId1 = _objectReader->ReadBitLong();
    grip.ExpressionId2 = _objectReader->ReadBitLong();
    grip.Location = _objectReader->Read3BitDouble();
    grip.Cycling = _objectReader->ReadBit();
    grip.Value93 = _objectReader->ReadBitLong();
}

// Picks the reader by the record's DXF name, compared exactly and with case. Apart from
// visibility, which has its own method, a branch makes the pair, reads the one-point or two-point
// part and then the fields of its kind. The order of the reads is the stored layout, so swapping
// two lines spoils the values.
DwgObjectReader::TemplatePtr DwgObjectReader::readBlockParameterKind(const std::string& dxfName) {
    if (dxfName == "BLOCKVISIBILITYPARAMETER") return readBlockVisibilityParameter();
    if (dxfName == "BLOCKALIGNMENTPARAMETER") {
        auto [parameter, cadTemplate] = newParameterRecord<BlockAlignmentParameter>();
        readBlock2PtParameter(*cadTemplate, *parameter);
        parameter->IsPerpendicular = _objectReader->ReadBit();
        return cadTemplate;
    }
    if (dxfName == "BLOCKBASEPOINTPARAMETER") {
        auto [parameter, cadTemplate] = newParameterRecord<BlockBasePointParameter>();
        readBlock1PtParameter(*cadTemplate, *parameter);
        parameter->Point1011 = _objectReader->Read3BitDouble();
        parameter->Point1012 = _objectReader->Read3BitDouble();
        return cadTemplate;
    }
    if (dxfName == "BLOCKFLIPPARAMETER") {
        auto [parameter, cadTemplate] = newParameterRecord<BlockFlipParameter>();
        readBlock2PtParameter(*cadTemplate, *parameter);
        parameter->Label = _mergedReaders->ReadVariableText();
        parameter->Description = _mergedReaders->ReadVariableText();
        parameter->BaseStateName = _mergedReaders->ReadVariableText();
        parameter->FlippedStateName = _mergedReaders->ReadVariableText();
        parameter->LabelPosition = _objectReader->Read3BitDouble();
        parameter->UpdatedFlipConnection = readEvalConnection();
        return cadTemplate;
    }
    if (dxfName == "BLOCKLINEARPARAMETER") {
        auto [parameter, cadTemplate] = newParameterRecord<BlockLinearParameter>();
        readBlock2PtParameter(*cadTemplate, *parameter);
        parameter->Label = _mergedReaders->ReadVariableText();
        parameter->Description = _mergedReaders->ReadVariableText();
        parameter->LabelOffset = _objectReader->ReadBitDouble();
        parameter->ValueSet = readParameterValueSet();
        return cadTemplate;
    }
    if (dxfName == "BLOCKLOOKUPPARAMETER") {
        auto [parameter, cadTemplate] = newParameterRecord<BlockLookupParameter>();
        readBlock1PtParameter(*cadTemplate, *parameter);
        parameter->ActionId = _objectReader->ReadBitLong();
        parameter->Label = _mergedReaders->ReadVariableText();
        parameter->Description = _mergedReaders->ReadVariableText();
        return cadTemplate;
    }
    if (dxfName == "BLOCKPOINTPARAMETER") {
        auto [parameter, cadTemplate] = newParameterRecord<BlockPointParameter>();
        readBlock1PtParameter(*cadTemplate, *parameter);
        parameter->Label = _mergedReaders->ReadVariableText();
        parameter->Description = _mergedReaders->ReadVariableText();
        parameter->LabelPosition = _objectReader->Read3BitDouble();
        return cadTemplate;
    }
    if (dxfName == "BLOCKPOLARPARAMETER") {
        auto [parameter, cadTemplate] = newParameterRecord<BlockPolarParameter>();
        readBlock2PtParameter(*cadTemplate, *parameter);
        parameter->Label = _mergedReaders->ReadVariableText();
        parameter->Description = _mergedReaders->ReadVariableText();
        parameter->AngleName = _mergedReaders->ReadVariableText();
        parameter->AngleDescription = _mergedReaders->ReadVariableText();
        parameter->LabelOffset = _objectReader->ReadBitDouble();
        // Two value sets of the same form follow each other, distance first and angle second. Both
        // come from the same helper, so a swap would go unnoticed here.
        parameter->DistanceValueSet = readParameterValueSet();
        parameter->AngleValueSet = readParameterValueSet();
        return cadTemplate;
    }
    if (dxfName == "BLOCKROTATIONPARAMETER") {
        auto [parameter, cadTemplate] = newParameterRecord<BlockRotationParameter>();
        readBlock2PtParameter(*cadTemplate, *parameter);
        parameter->Point = _objectReader->Read3BitDouble();
        parameter->Label = _mergedReaders->ReadVariableText();
        parameter->Description = _mergedReaders->ReadVariableText();
        parameter->LabelOffset = _objectReader->ReadBitDouble();
        parameter->ValueSet = readParameterValueSet();
        return cadTemplate;
    }
    if (dxfName == "BLOCKXYPARAMETER") {
        auto [parameter, cadTemplate] = newParameterRecord<BlockXYParameter>();
        readBlock2PtParameter(*cadTemplate, *parameter);
        // The texts come with Y before X, while the offsets and value sets below come with X
        // before Y. This mix is the order the record is read in, so it must not be tidied.
        parameter->LabelY = _mergedReaders->ReadVariableText();
        parameter->LabelX = _mergedReaders->ReadVariableText();
        parameter->DescriptionY = _mergedReaders->ReadVariableText();
        parameter->DescriptionX = _mergedReaders->ReadVariableText();
        parameter->LabelOffsetX = _objectReader->ReadBitDouble();
        parameter->LabelOffsetY = _objectReader->ReadBitDouble();
        parameter->ValueSetX = readParameterValueSet();
        parameter->ValueSetY = readParameterValueSet();
        return cadTemplate;
    }
    // No name matched. Nothing has been read and no template was made, so the readers stand where
    // they did on entry.
    return nullptr;
}

// Uses a template of its own because entities and expressions are stored as handles, which the
// template keeps. Two streams advance side by side: the counts come from the object data, the
// handles from the handle stream, first the whole entity list and then, state by state, its
// entities and its expressions.
DwgObjectReader::TemplatePtr DwgObjectReader::readBlockVisibilityParameter() {
    auto parameter = std::make_shared<BlockVisibilityParameter>();
    auto cadTemplate = NewTemplate<CadBlockVisibilityParameterTemplate>(parameter);
    readBlock1PtParameter(*cadTemplate, *parameter);
    parameter->Value281 = _objectReader->ReadBit();
    parameter->Label = _mergedReaders->ReadVariableText();
    parameter->Description = _mergedReaders->ReadVariableText();
    parameter->Value91 = _objectReader->ReadBit();

    const std::int32_t entities = _objectReader->ReadBitLong();
    // The count is checked against the handle stream and not the object data, since the entries
    // lie there. With 8 bits as the least size, 100 entities need at least 800 bits.
    checkCount(entities, paramHandleBits, *_handlesReader, "visibility entities");
    for (std::int32_t i = 0; i < entities; ++i) cadTemplate->EntityHandles.push_back(handleReference());

    const std::int32_t states = _objectReader->ReadBitLong();
    // A state holds at least a name and two counts.
    checkCount(states, 3 * paramBitLongBits, *_objectReader, "visibility states");
    // A state is built in a local and moved into the template at the end of its pass, so an
    // exception midway leaves no half-read state in the list.
    for (std::int32_t i = 0; i < states; ++i) {
        CadBlockVisibilityParameterTemplate::StateTemplate state;
        state.State.Name = _mergedReaders->ReadVariableText();
        const std::int32_t stateEntities = _objectReader->ReadBitLong();
        checkCount(stateEntities, paramHandleBits, *_handlesReader, "state entities");
        // These handles must be taken before those of the expressions: a state with 2 entities and
        // 1 expression uses three handles in a row, the first two for entities and the third for
        // the expression.
        for (std::int32_t k = 0; k < stateEntities; ++k) state.EntityHandles.Add(handleReference());
        const std::int32_t expressions = _objectReader->ReadBitLong();
        checkCount(expressions, paramHandleBits, *_handlesReader, "state expressions");
        for (std::int32_t k = 0; k < expressions; ++k) state.ExpressionHandles.Add(handleReference());
        cadTemplate->StateTemplates.push_back(std::move(state));
    }
    return cadTemplate;
}

// Works in two steps: the name decides which grip class is made, then one shared path reads the
// common part and the extra fields. An unknown name returns null before a template is made or
// anything is read.
DwgObjectReader::TemplatePtr DwgObjectReader::readBlockGripKind(const std::string& dxfName) {
    std::shared_ptr<BlockGrip> grip;
    if (dxfName == "BLOCKALIGNMENTGRIP") {
        grip = std::make_shared<BlockAlignmentGrip>();
    } else if (dxfName == "BLOCKFLIPGRIP") {
        grip = std::make_shared<BlockFlipGrip>();
    } else if (dxfName == "BLOCKLINEARGRIP") {
        grip = std::make_shared<BlockLinearGrip>();
    } else if (dxfName == "BLOCKLOOKUPGRIP") {
        grip = std::make_shared<BlockLookupGrip>();
    } else if (dxfName == "BLOCKPOLARGRIP") {
        grip = std::make_shared<BlockPolarGrip>();
    } else if (dxfName == "BLOCKROTATIONGRIP") {
        grip = std::make_shared<BlockRotationGrip>();
    } else if (dxfName == "BLOCKVISIBILITYGRIP") {
        grip = std::make_shared<BlockVisibilityGrip>();
    } else if (dxfName == "BLOCKXYGRIP") {
        grip = std::make_shared<BlockXYGrip>();
    } else {
        return nullptr;
    }
    auto cadTemplate = NewTemplate<CadEvaluationExpressionTemplate>(grip);
    readBlockGrip(*cadTemplate, *grip);
    // The pointer has the base type by now, so the casts find the concrete kind again. A grip that
    // matches none of the three is complete after the common part.
    if (auto* alignment = dynamic_cast<BlockAlignmentGrip*>(grip.get())) {
        alignment->AlignmentX = _objectReader->ReadBitDouble();
        alignment->AlignmentY = _objectReader->ReadBitDouble();
        alignment->AlignmentZ = _objectReader->ReadBitDouble();
    } else if (auto* flip = dynamic_cast<BlockFlipGrip*>(grip.get())) {
        flip->FlipExpressionId = _objectReader->ReadBitLong();
        flip->DirectionX = _objectReader->ReadBitDouble();
        flip->DirectionY = _objectReader->ReadBitDouble();
        flip->DirectionZ = _objectReader->ReadBitDouble();
    } else if (auto* linear = dynamic_cast<BlockLinearGrip*>(grip.get())) {
        linear->DistanceX = _objectReader->ReadBitDouble();
        linear->DistanceY = _objectReader->ReadBitDouble();
        linear->DistanceZ = _objectReader->ReadBitDouble();
    }
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
