#include "draftel/dxf/DxfEntityRecords.h"

#include <vector>

#include "draftel/ClassInfo.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF {

namespace {

// How a row's type is compared with the entity's run-time type.
enum class Match {
    Exact,   // the entity's own type
    KindOf,  // the type or any type derived from it
};

struct EntityRecordRow {
    Match Test;
    const ClassInfo& (*Type)();
    EntityRecordWriter Writer;
};

// Adapts a record writer of one entity type to the table's signature.
template <typename T, void (*Writer)(DxfSectionWriterBase&, T&)>
void adapt(DxfSectionWriterBase& section, Entities::Entity& entity) {
    Writer(section, dynamic_cast<T&>(entity));
}

template <typename T, void (*Writer)(DxfSectionWriterBase&, T&)>
EntityRecordRow row(Match test) {
    return EntityRecordRow{test, &T::StaticTypeInfo, &adapt<T, Writer>};
}

// Rows are tested in this order; the first that matches writes the record. A type listed as exact
// must come before a row that matches it as a kind (an arc before the circles).
const std::vector<EntityRecordRow>& table() {
    static const std::vector<EntityRecordRow> rows{
    };
    return rows;
}

}  // namespace

EntityRecordWriter FindEntityRecordWriter(const Entities::Entity& entity) {
    const ClassInfo& type = entity.TypeInfo();
    for (const EntityRecordRow& candidate : table()) {
        const ClassInfo& rowType = candidate.Type();
        const bool matches = candidate.Test == Match::Exact ? &type == &rowType : type.DerivesFrom(rowType);
        if (matches) return candidate.Writer;
    }
    return nullptr;
}

}  // namespace Draftel::IO::DXF
