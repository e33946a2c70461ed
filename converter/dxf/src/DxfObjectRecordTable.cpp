#include <vector>

#include "draftel/ClassInfo.h"
#include "draftel/Objects/DictionaryVariable.h"
#include "draftel/Objects/Group.h"
#include "draftel/Objects/Layout.h"
#include "draftel/Objects/MLineStyle.h"
#include "draftel/Objects/MultiLeaderStyle.h"
#include "draftel/Objects/PlotSettings.h"
#include "draftel/Objects/Scale.h"
#include "draftel/Objects/SortEntitiesTable.h"
#include "draftel/Objects/SpatialFilter.h"
#include "draftel/Objects/XRecord.h"
#include "draftel/dxf/DxfObjectRecords.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"

namespace Draftel::IO::DXF {

namespace {

// How a row's type is compared with the object's run-time type.
enum class Match {
    Exact,   // the object's own type
    KindOf,  // the type or any type derived from it
};

struct ObjectRecordRow {
    Match Test;
    const ClassInfo& (*Type)();
    ObjectRecordWriter Writer;
};

// Adapts a record writer of one object type to the table's signature.
template <typename T, void (*Writer)(DxfObjectsSectionWriter&, T&)>
void adapt(DxfObjectsSectionWriter& section, CadObject& object) {
    Writer(section, dynamic_cast<T&>(object));
}

template <typename T, void (*Writer)(DxfObjectsSectionWriter&, T&)>
ObjectRecordRow row(Match test) {
    return ObjectRecordRow{test, &T::StaticTypeInfo, &adapt<T, Writer>};
}

// Rows are tested in this order; the first that matches writes the record (a layout's row must
// come before that of the plot settings it derives from).
const std::vector<ObjectRecordRow>& table() {
    static const std::vector<ObjectRecordRow> rows{
        row<Objects::CadDictionary, &Records::WriteDictionary>(Match::KindOf),
        row<Objects::DictionaryVariable, &Records::WriteDictionaryVariable>(Match::Exact),
        row<Objects::Group, &Records::WriteGroup>(Match::Exact),
        row<Objects::XRecord, &Records::WriteXRecord>(Match::Exact),
        row<Objects::SortEntitiesTable, &Records::WriteSortentsTable>(Match::Exact),
        row<Objects::SpatialFilter, &Records::WriteSpatialFilter>(Match::Exact),
        row<Objects::Scale, &Records::WriteScale>(Match::Exact),
        row<Objects::Layout, &Records::WriteLayout>(Match::Exact),
        row<Objects::PlotSettings, &Records::WritePlotSettings>(Match::KindOf),
        row<Objects::MLineStyle, &Records::WriteMLineStyle>(Match::Exact),
        row<Objects::MultiLeaderStyle, &Records::WriteMultiLeaderStyle>(Match::Exact),
    };
    return rows;
}

}  // namespace

ObjectRecordWriter FindObjectRecordWriter(const CadObject& object) {
    const ClassInfo& type = object.TypeInfo();
    for (const ObjectRecordRow& candidate : table()) {
        const ClassInfo& rowType = candidate.Type();
        const bool matches = candidate.Test == Match::Exact ? &type == &rowType : type.DerivesFrom(rowType);
        if (matches) return candidate.Writer;
    }
    return nullptr;
}

}  // namespace Draftel::IO::DXF
