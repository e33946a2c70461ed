/*
 * Gathers the class declarations of the model into one fixed list that other code can walk. The
 * list holds pointers to infos that the classes own, obtained by calling their StaticTypeInfo
 * functions, so building the list also builds those infos and the bases they link to. It is made
 * at the first call and shared by later ones. The headers are needed because a class must be fully
 * declared before its static function can be called; Circle and CadDictionary have no include line
 * of their own and arrive through another header.
 */
#include "draftel/RegisteredClasses.h"

#include "draftel/Blocks/Block.h"
#include "draftel/Entities/AecEntities/Wall.h"
#include "draftel/Entities/Arc.h"
#include "draftel/Entities/DimensionKinds.h"
#include "draftel/Entities/Ellipse.h"
#include "draftel/Entities/Face3D.h"
#include "draftel/Entities/Hatch.h"
#include "draftel/Entities/Insert.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/LwPolyline.h"
#include "draftel/Entities/MLine.h"
#include "draftel/Entities/MText.h"
#include "draftel/Entities/Mechanical/MechanicalEntity.h"
#include "draftel/Entities/Mesh.h"
#include "draftel/Entities/ModelerGeometry.h"
#include "draftel/Entities/Ole2Frame.h"
#include "draftel/Entities/Point.h"
#include "draftel/Entities/PolyfaceMesh.h"
#include "draftel/Entities/PolygonMesh.h"
#include "draftel/Entities/Polyline.h"
#include "draftel/Entities/ProxyEntity.h"
#include "draftel/Entities/Ray.h"
#include "draftel/Entities/Seqend.h"
#include "draftel/Entities/Shape.h"
#include "draftel/Entities/Solid.h"
#include "draftel/Entities/Spline.h"
#include "draftel/Entities/Surface.h"
#include "draftel/Entities/TextEntity.h"
#include "draftel/Entities/Tolerance.h"
#include "draftel/Entities/Viewport.h"
#include "draftel/Entities/XLine.h"
#include "draftel/Entities/Leader.h"
#include "draftel/Entities/MultiLeader.h"
#include "draftel/Objects/MultiLeaderObjectContextData.h"
#include "draftel/Objects/ObjectContextData.h"
#include "draftel/Objects/AEC/AecBinRecord.h"
#include "draftel/Objects/CadDictionaryWithDefault.h"
#include "draftel/Objects/DictionaryVariable.h"
#include "draftel/Objects/DimensionAssociation.h"
#include "draftel/Objects/DynamicBlockPurgePreventer.h"
#include "draftel/Objects/Layout.h"
#include "draftel/Objects/ProxyObject.h"
#include "draftel/Objects/Scale.h"
#include "draftel/Objects/VisualStyle.h"
#include "draftel/Objects/Group.h"
#include "draftel/Objects/MLineStyle.h"
#include "draftel/Objects/MultiLeaderStyle.h"
#include "draftel/Objects/SortEntitiesTable.h"
#include "draftel/Objects/SpatialFilter.h"
#include "draftel/Objects/XRecord.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/AppIdsTable.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/Tables/Collections/UCSTable.h"
#include "draftel/Tables/Collections/VPortsTable.h"
#include "draftel/Tables/Collections/ViewsTable.h"
#include "draftel/Tables/ViewportEntityHeader.h"
#include "draftel/Entities/CadWipeoutBase.h"
#include "draftel/Entities/PdfUnderlay.h"
#include "draftel/Objects/ImageDefinition.h"
#include "draftel/Objects/RasterVariables.h"
#include "draftel/Objects/UnderlayDefinition.h"
#include "draftel/Objects/AcdbPlaceHolder.h"
#include "draftel/Objects/AecObjects.h"
#include "draftel/Objects/BlockRepresentationData.h"
#include "draftel/Objects/BookColor.h"
#include "draftel/Objects/GeoData.h"
#include "draftel/Objects/Material.h"
#include "draftel/Entities/TableEntity.h"
#include "draftel/Objects/Field.h"
#include "draftel/Objects/TableContent.h"
#include "draftel/Objects/TableStyle.h"
#include "draftel/Objects/Evaluations/BlockActions.h"
#include "draftel/Objects/Evaluations/BlockGrips.h"
#include "draftel/Objects/Evaluations/EvaluationGraph.h"

namespace Draftel {

// Returns the same vector at each call, by reference to const, so callers can walk it but not add
// to it. The first call does the work of building; if several threads arrive at once, the language
// makes the others wait until the list is complete. A StaticTypeInfo function must not call this
// one: entering the initialization of a local static again from within itself is undefined
// behaviour. The two using directives are confined to this function and let the table entries
// further down appear without their namespaces.
const std::vector<const ClassInfo*>& RegisteredClasses() {
    using namespace Tables;
    using namespace Tables::Collections;
    // A new class has to be added by hand along with its header; nothing here finds it otherwise,
    // and nothing removes a class listed twice. Abstract bases are listed too, for example
    // CadObject and ModelerGeometry, whose DXF names are null, so whoever builds an index by name
    // has to skip those. A derived class may stand before its base without harm to the links, as
    // its info fetches the base itself. The underlay entry names one instantiation of a template;
    // another definition type would need its own entry. TableClassInfo is a plain function, not a
    // class's StaticTypeInfo.
    static const std::vector<const ClassInfo*> classes{
        &CadObject::StaticTypeInfo(),
        &Entities::Entity::StaticTypeInfo(),
        &Entities::Seqend::StaticTypeInfo(),
        &Entities::Line::StaticTypeInfo(),
        &Entities::Point::StaticTypeInfo(),
        &Entities::Circle::StaticTypeInfo(),
        &Entities::Arc::StaticTypeInfo(),
        &Entities::Ellipse::StaticTypeInfo(),
        &Entities::Ray::StaticTypeInfo(),
        &Entities::XLine::StaticTypeInfo(),
        &Entities::Spline::StaticTypeInfo(),
        &Entities::TextEntity::StaticTypeInfo(),
        &Entities::MText::StaticTypeInfo(),
        &Entities::Insert::StaticTypeInfo(),
        &Entities::AttributeBase::StaticTypeInfo(),
        &Entities::AttributeDefinition::StaticTypeInfo(),
        &Entities::AttributeEntity::StaticTypeInfo(),
        &Entities::PolylineBase::StaticTypeInfo(),
        &Entities::Polyline2D::StaticTypeInfo(),
        &Entities::Polyline3D::StaticTypeInfo(),
        &Entities::Vertex::StaticTypeInfo(),
        &Entities::Vertex2D::StaticTypeInfo(),
        &Entities::Vertex3D::StaticTypeInfo(),
        &Entities::PolygonMeshVertex::StaticTypeInfo(),
        &Entities::VertexFaceMesh::StaticTypeInfo(),
        &Entities::VertexFaceRecord::StaticTypeInfo(),
        &Entities::PolygonMesh::StaticTypeInfo(),
        &Entities::PolyfaceMesh::StaticTypeInfo(),
        &Entities::LwPolyline::StaticTypeInfo(),
        &Entities::Shape::StaticTypeInfo(),
        &Entities::Tolerance::StaticTypeInfo(),
        &Entities::ProxyEntity::StaticTypeInfo(),
        &Entities::Ole2Frame::StaticTypeInfo(),
        &Entities::ModelerGeometry::StaticTypeInfo(),
        &Entities::Solid3D::StaticTypeInfo(),
        &Entities::Region::StaticTypeInfo(),
        &Entities::CadBody::StaticTypeInfo(),
        &Entities::Surface::StaticTypeInfo(),
        &Entities::ExtrudedSurface::StaticTypeInfo(),
        &Entities::LoftedSurface::StaticTypeInfo(),
        &Entities::NurbSurface::StaticTypeInfo(),
        &Entities::PlaneSurface::StaticTypeInfo(),
        &Entities::RevolvedSurface::StaticTypeInfo(),
        &Entities::SweptSurface::StaticTypeInfo(),
        &Entities::AecEntities::AecEntity::StaticTypeInfo(),
        &Entities::AecEntities::Wall::StaticTypeInfo(),
        &Entities::Mechanical::MechanicalEntity::StaticTypeInfo(),
        &Entities::Mechanical::AcmBalloon::StaticTypeInfo(),
        &Entities::Mechanical::AcmPartList::StaticTypeInfo(),
        &Entities::Mechanical::AcmPartRef::StaticTypeInfo(),
        &Entities::Solid::StaticTypeInfo(),
        &Entities::Face3D::StaticTypeInfo(),
        &Entities::Mesh::StaticTypeInfo(),
        &Entities::MLine::StaticTypeInfo(),
        &Entities::Viewport::StaticTypeInfo(),
        &Entities::Leader::StaticTypeInfo(),
        &Entities::MultiLeader::StaticTypeInfo(),
        &Objects::ObjectContextData::StaticTypeInfo(),
        &Objects::AnnotScaleObjectContextData::StaticTypeInfo(),
        &Objects::BlockReferenceObjectContextData::StaticTypeInfo(),
        &Objects::MTextAttributeObjectContextData::StaticTypeInfo(),
        &Objects::MultiLeaderObjectContextData::StaticTypeInfo(),
        &Entities::Hatch::StaticTypeInfo(),
        &Entities::Dimension::StaticTypeInfo(),
        &Entities::DimensionAligned::StaticTypeInfo(),
        &Entities::DimensionLinear::StaticTypeInfo(),
        &Entities::DimensionAngular2Line::StaticTypeInfo(),
        &Entities::DimensionAngular3Pt::StaticTypeInfo(),
        &Entities::DimensionArc::StaticTypeInfo(),
        &Entities::DimensionDiameter::StaticTypeInfo(),
        &Entities::DimensionRadius::StaticTypeInfo(),
        &Entities::DimensionOrdinate::StaticTypeInfo(),
        &Objects::DimensionAssociation::StaticTypeInfo(),
        &Blocks::Block::StaticTypeInfo(),
        &Blocks::BlockEnd::StaticTypeInfo(),
        &Objects::NonGraphicalObject::StaticTypeInfo(),
        &Objects::CadDictionary::StaticTypeInfo(),
        &Objects::CadDictionaryWithDefault::StaticTypeInfo(),
        &Objects::DictionaryVariable::StaticTypeInfo(),
        &Objects::ProxyObject::StaticTypeInfo(),
        &Objects::AEC::AecBinRecord::StaticTypeInfo(),
        &Objects::PlotSettings::StaticTypeInfo(),
        &Objects::Layout::StaticTypeInfo(),
        &Objects::Scale::StaticTypeInfo(),
        &Objects::VisualStyle::StaticTypeInfo(),
        &Objects::Group::StaticTypeInfo(),
        &Objects::MLineStyle::StaticTypeInfo(),
        &Objects::MultiLeaderStyle::StaticTypeInfo(),
        &Objects::XRecord::StaticTypeInfo(),
        &Objects::SortEntitiesTable::StaticTypeInfo(),
        &Objects::Filter::StaticTypeInfo(),
        &Objects::SpatialFilter::StaticTypeInfo(),
        &Entities::CadWipeoutBase::StaticTypeInfo(),
        &Entities::RasterImage::StaticTypeInfo(),
        &Entities::Wipeout::StaticTypeInfo(),
        &Entities::UnderlayEntity<Objects::PdfUnderlayDefinition>::StaticTypeInfo(),
        &Entities::PdfUnderlay::StaticTypeInfo(),
        &Objects::ImageDefinition::StaticTypeInfo(),
        &Objects::ImageDefinitionReactor::StaticTypeInfo(),
        &Objects::UnderlayDefinition::StaticTypeInfo(),
        &Objects::PdfUnderlayDefinition::StaticTypeInfo(),
        &Objects::RasterVariables::StaticTypeInfo(),
        &Objects::WipeoutVariables::StaticTypeInfo(),
        &TableEntry::StaticTypeInfo(),
        &AppId::StaticTypeInfo(),
        &BlockRecord::StaticTypeInfo(),
        &DimensionStyle::StaticTypeInfo(),
        &Layer::StaticTypeInfo(),
        &LineType::StaticTypeInfo(),
        &TextStyle::StaticTypeInfo(),
        &UCS::StaticTypeInfo(),
        &View::StaticTypeInfo(),
        &VPort::StaticTypeInfo(),
        &ViewportEntityHeader::StaticTypeInfo(),
        &TableClassInfo(),
        &AppIdsTable::StaticTypeInfo(),
        &BlockRecordsTable::StaticTypeInfo(),
        &DimensionStylesTable::StaticTypeInfo(),
        &LayersTable::StaticTypeInfo(),
        &LineTypesTable::StaticTypeInfo(),
        &TextStylesTable::StaticTypeInfo(),
        &UCSTable::StaticTypeInfo(),
        &ViewsTable::StaticTypeInfo(),
        &VPortsTable::StaticTypeInfo(),
        &Objects::BookColor::StaticTypeInfo(),
        &Objects::Material::StaticTypeInfo(),
        &Objects::GeoData::StaticTypeInfo(),
        &Objects::AcdbPlaceHolder::StaticTypeInfo(),
        &Objects::BlockRepresentationData::StaticTypeInfo(),
        &Objects::DynamicBlockPurgePreventer::StaticTypeInfo(),
        &Objects::AecCleanupGroup::StaticTypeInfo(),
        &Objects::AecWallStyle::StaticTypeInfo(),
        &Objects::TableStyle::StaticTypeInfo(),
        &Objects::LinkedData::StaticTypeInfo(),
        &Objects::LinkedTableData::StaticTypeInfo(),
        &Objects::FormattedTableData::StaticTypeInfo(),
        &Objects::TableContent::StaticTypeInfo(),
        &Entities::TableEntity::StaticTypeInfo(),
        &Objects::Field::StaticTypeInfo(),
        &Objects::FieldList::StaticTypeInfo(),
        &Objects::Evaluations::EvaluationExpression::StaticTypeInfo(),
        &Objects::Evaluations::BlockElement::StaticTypeInfo(),
        &Objects::Evaluations::BlockParameter::StaticTypeInfo(),
        &Objects::Evaluations::Block1PtParameter::StaticTypeInfo(),
        &Objects::Evaluations::Block2PtParameter::StaticTypeInfo(),
        &Objects::Evaluations::BlockGrip::StaticTypeInfo(),
        &Objects::Evaluations::BlockAction::StaticTypeInfo(),
        &Objects::Evaluations::BlockActionBasePt::StaticTypeInfo(),
        &Objects::Evaluations::StretchActionBase::StaticTypeInfo(),
        &Objects::Evaluations::EvaluationGraph::StaticTypeInfo(),
        &Objects::Evaluations::BlockGripLocationComponent::StaticTypeInfo(),
        &Objects::Evaluations::BlockAlignmentGrip::StaticTypeInfo(),
        &Objects::Evaluations::BlockFlipGrip::StaticTypeInfo(),
        &Objects::Evaluations::BlockLinearGrip::StaticTypeInfo(),
        &Objects::Evaluations::BlockLookupGrip::StaticTypeInfo(),
        &Objects::Evaluations::BlockPolarGrip::StaticTypeInfo(),
        &Objects::Evaluations::BlockRotationGrip::StaticTypeInfo(),
        &Objects::Evaluations::BlockVisibilityGrip::StaticTypeInfo(),
        &Objects::Evaluations::BlockXYGrip::StaticTypeInfo(),
        &Objects::Evaluations::BlockBasePointParameter::StaticTypeInfo(),
        &Objects::Evaluations::BlockLookupParameter::StaticTypeInfo(),
        &Objects::Evaluations::BlockPointParameter::StaticTypeInfo(),
        &Objects::Evaluations::BlockVisibilityParameter::StaticTypeInfo(),
        &Objects::Evaluations::BlockAlignmentParameter::StaticTypeInfo(),
        &Objects::Evaluations::BlockFlipParameter::StaticTypeInfo(),
        &Objects::Evaluations::BlockLinearParameter::StaticTypeInfo(),
        &Objects::Evaluations::BlockPolarParameter::StaticTypeInfo(),
        &Objects::Evaluations::BlockRotationParameter::StaticTypeInfo(),
        &Objects::Evaluations::BlockXYParameter::StaticTypeInfo(),
        &Objects::Evaluations::BlockArrayAction::StaticTypeInfo(),
        &Objects::Evaluations::BlockFlipAction::StaticTypeInfo(),
        &Objects::Evaluations::BlockLookupAction::StaticTypeInfo(),
        &Objects::Evaluations::BlockMoveAction::StaticTypeInfo(),
        &Objects::Evaluations::BlockRotationAction::StaticTypeInfo(),
        &Objects::Evaluations::BlockScaleAction::StaticTypeInfo(),
        &Objects::Evaluations::BlockStretchAction::StaticTypeInfo(),
        &Objects::Evaluations::BlockPolarStretchAction::StaticTypeInfo(),
    };
    // No copy is made, so callers can keep the reference for as long as the program runs normally.
    // An info held in a function-local static, as in the neighbouring declarations, is complete
    // before the vector is and therefore destroyed after it, so the vector's pointers to such
    // infos do not outlive them.
    return classes;
}

}  // namespace Draftel
