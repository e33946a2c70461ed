// The constant declarations of extended records, sort tables and spatial filters.
#include "draftel/DxfDeclarations.h"
#include "draftel/Objects/SortEntitiesTable.h"
#include "draftel/Objects/SpatialFilter.h"
#include "draftel/Objects/XRecord.h"
#include "draftel/Tables/BlockRecord.h"

namespace Draftel::Objects {

namespace {
using Vexmath::XYZ;

using namespace DeclarationShorthands;

// The member name doubles as the property name through #name, so renaming the member also renames
// the property. A list of several codes must come in parentheses, as in (DxfCodes<210, 220, 230>),
// or the preprocessor would split it at its commas.
#define DRAFTEL_VALUE(Type, name, codes, ValueType)                       \
    {#name, codes, none, DRAFTEL_GETTER(Type, ValueType(self.name)),       \
     DRAFTEL_SETTER(Type, ValueType, self.name = value)}

// The flags are read as a 16-bit integer but written as the enum, so the two directions use
// different types.
const PropertyInfo xrecordProperties[] = {
    {"CloningFlags", DxfCodes<280>, none, DRAFTEL_GETTER(XRecord, static_cast<std::int16_t>(self.CloningFlags)),
     DRAFTEL_SETTER(XRecord, DictionaryCloningFlags, self.CloningFlags = value)},
};

// The getter widens the block record to a CadObject pointer, a conversion that needs the full
// BlockRecord type and so its header.
const PropertyInfo sortEntitiesTableProperties[] = {
    {"BlockOwner", DxfCodes<330>, DxfReferenceType::Handle,
     DRAFTEL_GETTER(SortEntitiesTable, std::shared_ptr<CadObject>(self.BlockOwner())),
     DRAFTEL_SETTER(SortEntitiesTable, std::shared_ptr<Tables::BlockRecord>, self.SetBlockOwner(value))},
};

// BoundaryPoints yields only the number of points, 4 for a four-cornered boundary, and has no
// setter because the count follows from the list itself.
const PropertyInfo spatialFilterProperties[] = {
    {"BoundaryPoints", DxfCodes<70>, DxfReferenceType::Count,
     DRAFTEL_GETTER(SpatialFilter, static_cast<std::int32_t>(self.BoundaryPoints.size())), nullptr},
    DRAFTEL_VALUE(SpatialFilter, Normal, (DxfCodes<210, 220, 230>), XYZ),
    DRAFTEL_VALUE(SpatialFilter, Origin, (DxfCodes<11, 21, 31>), XYZ),
    DRAFTEL_VALUE(SpatialFilter, DisplayBoundary, DxfCodes<71>, bool),
    DRAFTEL_VALUE(SpatialFilter, ClipFrontPlane, DxfCodes<72>, bool),
    DRAFTEL_VALUE(SpatialFilter, FrontDistance, DxfCodes<40>, double),
    DRAFTEL_VALUE(SpatialFilter, ClipBackPlane, DxfCodes<73>, bool),
    DRAFTEL_VALUE(SpatialFilter, BackDistance, DxfCodes<41>, double),
};

#undef DRAFTEL_VALUE
}  // namespace

const ClassInfo& XRecord::StaticTypeInfo() {
    // Built on the first call; asking for the base's info here makes sure that the base is built
    // before it.
    static const ClassInfo info{"Draftel.Objects.XRecord", &NonGraphicalObject::StaticTypeInfo(), "XRECORD",
                                "AcDbXrecord", ObjectKind::XRecord, false, xrecordProperties};
    return info;
}

const ClassInfo& SortEntitiesTable::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.SortEntitiesTable", &NonGraphicalObject::StaticTypeInfo(),
                                "SORTENTSTABLE", "AcDbSortentsTable", ObjectKind::SortEntitiesTable, false,
                                sortEntitiesTableProperties};
    return info;
}

const ClassInfo& Filter::StaticTypeInfo() {
    // An abstract link in the chain: it has a subclass marker but no DXF name and no properties of
    // its own.
    static const ClassInfo info{"Draftel.Objects.Filter", &NonGraphicalObject::StaticTypeInfo(), nullptr, "AcDbFilter",
                                ObjectKind::Abstract};
    return info;
}

const ClassInfo& SpatialFilter::StaticTypeInfo() {
    // The base is Filter, so walking up from here passes the AcDbFilter level before
    // NonGraphicalObject.
    static const ClassInfo info{"Draftel.Objects.SpatialFilter", &Filter::StaticTypeInfo(), "SPATIAL_FILTER",
                                "AcDbSpatialFilter", ObjectKind::SpatialFilter, false, spatialFilterProperties};
    return info;
}

}  // namespace Draftel::Objects
