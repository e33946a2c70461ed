#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Draftel {

// Stable ids for switch dispatch on hot paths; one per concrete class of the model.
enum class ObjectKind : std::uint16_t {
    Abstract = 0,
    AppId,
    AppIdsTable,
    Seqend,
    CadDictionary,
    BlockRecordsTable,
    DimensionStylesTable,
    LayersTable,
    LineTypesTable,
    TextStylesTable,
    UCSTable,
    ViewsTable,
    VPortsTable,
    BlockRecord,
    DimensionStyle,
    Layer,
    LineType,
    TextStyle,
    UCS,
    View,
    VPort,
    ViewportEntityHeader,
    Block,
    BlockEnd,
    DictionaryVariable,
    CadDictionaryWithDefault,
    Line,
    Point,
    Circle,
    Arc,
    Ellipse,
    Ray,
    XLine,
    Spline,
    TextEntity,
    MText,
    Insert,
    AttributeDefinition,
    AttributeEntity,
    Polyline2D,
    Polyline3D,
    Vertex2D,
    Vertex3D,
    PolygonMeshVertex,
    VertexFaceMesh,
    VertexFaceRecord,
    UnknownEntity,
    UnknownNonGraphicalObject,
    LwPolyline,
    PolygonMesh,
    PolyfaceMesh,
    Shape,
    Tolerance,
    ProxyEntity,
    ProxyObject,
    PlotSettings,
    Layout,
    Scale,
    VisualStyle,
    AecBinRecord,
    Wall,
    AcmBalloon,
    AcmPartList,
    AcmPartRef,
    Ole2Frame,
    Solid3D,
    Region,
    CadBody,
    Surface,
    ExtrudedSurface,
    LoftedSurface,
    NurbSurface,
    PlaneSurface,
    RevolvedSurface,
    SweptSurface,
    Solid,
    Face3D,
    Mesh,
    MLine,
    Group,
    MLineStyle,
    MultiLeaderStyle,
    XRecord,
    SortEntitiesTable,
    SpatialFilter,
    Viewport,
    Leader,
    MultiLeader,
    BlockReferenceObjectContextData,
    MTextAttributeObjectContextData,
    MultiLeaderObjectContextData,
    Hatch,
    DimensionAligned,
    DimensionLinear,
    DimensionAngular2Line,
    DimensionAngular3Pt,
    DimensionArc,
    DimensionDiameter,
    DimensionRadius,
    DimensionOrdinate,
    DimensionAssociation,
    RasterImage,
    Wipeout,
    ImageDefinition,
    ImageDefinitionReactor,
    PdfUnderlay,
    PdfUnderlayDefinition,
    RasterVariables,
    WipeoutVariables,
    BookColor,
    Material,
    GeoData,
    AcdbPlaceHolder,
    AecCleanupGroup,
    AecWallStyle,
    TableStyle,
    TableContent,
    TableEntity,
    Field,
    FieldList,
    EvaluationGraph,
    BlockGripLocationComponent,
    BlockAlignmentGrip,
    BlockFlipGrip,
    BlockLinearGrip,
    BlockLookupGrip,
    BlockPolarGrip,
    BlockRotationGrip,
    BlockVisibilityGrip,
    BlockXYGrip,
    BlockBasePointParameter,
    BlockLookupParameter,
    BlockPointParameter,
    BlockVisibilityParameter,
    BlockAlignmentParameter,
    BlockFlipParameter,
    BlockLinearParameter,
    BlockPolarParameter,
    BlockRotationParameter,
    BlockXYParameter,
    BlockArrayAction,
    BlockFlipAction,
    BlockLookupAction,
    BlockMoveAction,
    BlockRotationAction,
    BlockScaleAction,
    BlockStretchAction,
    BlockPolarStretchAction,
    BlockRepresentationData,
    DynamicBlockPurgePreventer,
};

struct PropertyInfo;

// The constant declaration of one class: what the format calls it and where it sits in the tree.
struct ClassInfo {
    const char* FullName;        // dotted type name as messages print it, e.g. "Draftel.Tables.Layer"
    const ClassInfo* Base;       // null for the root
    const char* DxfName;         // the DXF object name, null for abstract classes
    const char* SubclassMarker;  // marker of the class's own properties, null when it has none
    ObjectKind Kind;
    // The class declares a subclass section that adds no marker section of its own: its properties go
    // to the nearest derived class's section.
    bool SubclassIsEmpty = false;
    // The class's own properties in declaration order (not inherited ones).
    std::span<const PropertyInfo> Properties = {};

    // Whether the class carries a subclass declaration of its own.
    bool HasSubclassDeclaration() const { return SubclassMarker != nullptr || SubclassIsEmpty; }
    // The DXF name, falling back to the base classes.
    const char* ResolvedDxfName() const;

    // The type name without its namespace ("Layer").
    std::string ShortName() const;
    // True when this is other or derives from it.
    bool DerivesFrom(const ClassInfo& other) const;
};

}  // namespace Draftel

// Declares the class's constant ClassInfo and its virtual accessor.
#define DRAFTEL_DECLARE_CLASS()                              \
public:                                                      \
    static const ::Draftel::ClassInfo& StaticTypeInfo();     \
    const ::Draftel::ClassInfo& TypeInfo() const override {  \
        return StaticTypeInfo();                             \
    }

// Declares the copy step of Clone for a concrete class.
#define DRAFTEL_CLONEABLE(Type)                                  \
protected:                                                       \
    std::shared_ptr<::Draftel::CadObject> copySelf() const override { \
        return std::make_shared<Type>(*this);                    \
    }                                                            \
public:
