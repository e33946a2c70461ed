/*
 * Supplies the type descriptions of the table records and tables, and the adding rules of the two
 * tables that tolerate repeated names. Two macros generate one StaticTypeInfo() per class, each
 * returning a reference to a single static object. Block records and viewports get their own Add:
 * an anonymous block is renamed on a clash, and a viewport takes another path into the table.
 */
#include "draftel/Tables/Collections/AppIdsTable.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/Tables/Collections/UCSTable.h"
#include "draftel/Tables/Collections/VPortsTable.h"
#include "draftel/Tables/Collections/ViewsTable.h"

// The constant declarations of the records and tables: type name, base, DXF name, subclass marker.
namespace Draftel::Tables {

// The description is built on the first call and then shared. Type is a macro parameter, so it is
// replaced in ObjectKind::Type as well: for Layer the name becomes "Draftel.Tables.Layer" and the
// kind ObjectKind::Layer. A new record therefore needs an enumerator of exactly its class name.
#define DRAFTEL_RECORD_INFO(Type, dxfName, marker)                                                          \
    const ClassInfo& Type::StaticTypeInfo() {                                                               \
        static const ClassInfo info{"Draftel.Tables." #Type, &TableEntry::StaticTypeInfo(), dxfName, marker, \
                                    ObjectKind::Type};                                                      \
        return info;                                                                                        \
    }

// The DXF names and markers are fixed by the file format and can differ from the class name, as
// LTYPE does for LineType.
DRAFTEL_RECORD_INFO(BlockRecord, "BLOCK_RECORD", "AcDbBlockTableRecord")
DRAFTEL_RECORD_INFO(DimensionStyle, "DIMSTYLE", "AcDbDimStyleTableRecord")
DRAFTEL_RECORD_INFO(Layer, "LAYER", "AcDbLayerTableRecord")
DRAFTEL_RECORD_INFO(LineType, "LTYPE", "AcDbLinetypeTableRecord")
DRAFTEL_RECORD_INFO(TextStyle, "STYLE", "AcDbTextStyleTableRecord")
DRAFTEL_RECORD_INFO(UCS, "UCS", "AcDbUCSTableRecord")
DRAFTEL_RECORD_INFO(View, "VIEW", "AcDbViewTableRecord")
DRAFTEL_RECORD_INFO(VPort, "VPORT", "AcDbViewportTableRecord")

#undef DRAFTEL_RECORD_INFO

}  // namespace Draftel::Tables

namespace Draftel::Tables::Collections {

// Same scheme for the tables, but with the tables' common base and no subclass marker, hence the
// null.
#define DRAFTEL_TABLE_INFO(Type, dxfName)                                                                    \
    const ClassInfo& Type::StaticTypeInfo() {                                                                \
        static const ClassInfo info{"Draftel.Tables.Collections." #Type, &TableClassInfo(), dxfName, nullptr, \
                                    ObjectKind::Type};                                                       \
        return info;                                                                                         \
    }

// A table has the same DXF name as its records (LayersTable and Layer are both LAYER), so the
// kind, not this name, tells them apart.
DRAFTEL_TABLE_INFO(BlockRecordsTable, "BLOCK_RECORD")
DRAFTEL_TABLE_INFO(DimensionStylesTable, "DIMSTYLE")
DRAFTEL_TABLE_INFO(LayersTable, "LAYER")
DRAFTEL_TABLE_INFO(LineTypesTable, "LTYPE")
DRAFTEL_TABLE_INFO(TextStylesTable, "STYLE")
DRAFTEL_TABLE_INFO(UCSTable, "UCS")
DRAFTEL_TABLE_INFO(ViewsTable, "VIEW")
DRAFTEL_TABLE_INFO(VPortsTable, "VPORT")

#undef DRAFTEL_TABLE_INFO

void BlockRecordsTable::Add(const EntryPtr& entry) {
    if (!entry) throw ArgumentNullException("item");
    EntryPtr existing;
    // Just anonymous blocks are looked up here; a named block that clashes goes unchanged to the
    // base Add.
    if (entry->IsAnonymous() && TryGetValue(entry->Name(), existing)) {
        if (existing == entry) {
            throw ArgumentException("The BlockRecord with name " + entry->Name() + " has already been added.");
        }
        // The new name must be in place before the base Add receives the entry.
        entry->SetName(createName(BlockRecord::AnonymousPrefix));
    }
    Table<BlockRecord>::Add(entry);
}

void VPortsTable::Add(const EntryPtr& entry) {
    if (!entry) throw ArgumentNullException("item");
    // The first viewport of a name is stored under that name. Drawings can repeat a viewport name,
    // one entry for each tile of the screen, so later ones are not refused here.
    if (!Contains(entry->Name())) {
        add(entry->Name(), entry);
    } else {
        addHandlePrefix(entry);
    }
}

}  // namespace Draftel::Tables::Collections
