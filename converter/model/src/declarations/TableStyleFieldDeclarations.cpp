// The constant declarations of table styles, table contents, tables, fields and field lists.
#include "draftel/DxfDeclarations.h"
#include "draftel/Entities/TableEntity.h"
#include "draftel/Objects/Field.h"
#include "draftel/Objects/TableContent.h"
#include "draftel/Objects/TableStyle.h"

namespace Draftel::Objects {

namespace {
using namespace DeclarationShorthands;

// Each row gives a property name, its group codes, a reference kind, a getter and a setter.
// Description is optional in the object, so its getter returns an empty DxfValue when nothing is
// set instead of dereferencing it. FlowDirection goes out as a 16-bit integer but comes back in as
// TableFlowDirectionType, so the two sides differ in type.
const PropertyInfo tableStyleFieldStyleProperties[] = {
    {"Description", DxfCodes<3>, none,
     DRAFTEL_GETTER(TableStyle, self.Description ? DxfValue(*self.Description) : DxfValue()),
     DRAFTEL_SETTER(TableStyle, std::string, self.Description = value)},
    {"FlowDirection", DxfCodes<70>, none,
     DRAFTEL_GETTER(TableStyle, static_cast<std::int16_t>(self.FlowDirection)),
     DRAFTEL_SETTER(TableStyle, TableFlowDirectionType, self.FlowDirection = value)},
    {"Flags", DxfCodes<71>, none, DRAFTEL_GETTER(TableStyle, self.Flags),
     DRAFTEL_SETTER(TableStyle, std::int16_t, self.Flags = value)},
    {"HorizontalCellMargin", DxfCodes<40>, none, DRAFTEL_GETTER(TableStyle, self.HorizontalCellMargin),
     DRAFTEL_SETTER(TableStyle, double, self.HorizontalCellMargin = value)},
    {"VerticalCellMargin", DxfCodes<41>, none, DRAFTEL_GETTER(TableStyle, self.VerticalCellMargin),
     DRAFTEL_SETTER(TableStyle, double, self.VerticalCellMargin = value)},
    {"SuppressTitle", DxfCodes<280>, none, DRAFTEL_GETTER(TableStyle, self.SuppressTitle),
     DRAFTEL_SETTER(TableStyle, bool, self.SuppressTitle = value)},
    {"SuppressHeaderRow", DxfCodes<281>, none, DRAFTEL_GETTER(TableStyle, self.SuppressHeaderRow),
     DRAFTEL_SETTER(TableStyle, bool, self.SuppressHeaderRow = value)},
};

}  // namespace

// The record is a function-local static, built on the first call and then returned by reference.
// Calls from other source files therefore do not depend on the order in which global objects are
// initialised.
const ClassInfo& TableStyle::StaticTypeInfo() {
    // Building this record first calls the base class's StaticTypeInfo, so the parent record
    // exists before its address is stored here.
    static const ClassInfo info{"Draftel.Objects.TableStyle", &NonGraphicalObject::StaticTypeInfo(), "TABLESTYLE",
                                "AcDbTableStyle", ObjectKind::TableStyle, false, tableStyleFieldStyleProperties};
    return info;
}

// The root of the table data chain: TableContent leads to FormattedTableData, then
// LinkedTableData, then this class, then NonGraphicalObject. A wrong parent at any link would cut
// off what lies above it.
const ClassInfo& LinkedData::StaticTypeInfo() {
    // The null stands where concrete classes give their record name. This level has a subclass
    // marker but no name of its own, which goes with ObjectKind::Abstract.
    static const ClassInfo info{"Draftel.Objects.LinkedData", &NonGraphicalObject::StaticTypeInfo(), nullptr,
                                "AcDbLinkedData", ObjectKind::Abstract};
    return info;
}

const ClassInfo& LinkedTableData::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.LinkedTableData", &LinkedData::StaticTypeInfo(), nullptr,
                                "AcDbLinkedTableData", ObjectKind::Abstract};
    return info;
}

const ClassInfo& FormattedTableData::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.FormattedTableData", &LinkedTableData::StaticTypeInfo(), nullptr,
                                "AcDbFormattedTableData", ObjectKind::Abstract};
    return info;
}

// The concrete end of the chain, and the one class in it with both a record name and a kind of its
// own. It passes no property table.
const ClassInfo& TableContent::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.TableContent", &FormattedTableData::StaticTypeInfo(), "TABLECONTENT",
                                "AcDbTableContent", ObjectKind::TableContent};
    return info;
}

// Field derives straight from NonGraphicalObject and passes no property table, so this record
// alone describes none of its data.
const ClassInfo& Field::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.Field", &NonGraphicalObject::StaticTypeInfo(), "FIELD", "AcDbField",
                                ObjectKind::Field};
    return info;
}

const ClassInfo& FieldList::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Objects.FieldList", &NonGraphicalObject::StaticTypeInfo(), "FIELDLIST",
                                "AcDbFieldList", ObjectKind::FieldList};
    return info;
}

}  // namespace Draftel::Objects

namespace Draftel::Entities {

const ClassInfo& TableEntity::StaticTypeInfo() {
    // The parent is Insert, not Entity, so a table also carries what Insert declares. The record
    // name ACAD_TABLE and the marker AcDbTable differ, and neither can be derived from the other.
    static const ClassInfo info{"Draftel.Entities.TableEntity", &Insert::StaticTypeInfo(), "ACAD_TABLE", "AcDbTable",
                                ObjectKind::TableEntity};
    return info;
}

}  // namespace Draftel::Entities
