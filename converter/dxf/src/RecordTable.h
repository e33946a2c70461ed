#pragma once

#include <vector>

#include "draftel/ClassInfo.h"

namespace Draftel::IO::DXF {

// A table of record writers tested in order against an object's run-time type; the first row that
// matches writes the record. `Section` is the section writer a record writer takes, `Base` the
// type of the objects the table is asked about.
template <typename Section, typename Base>
class RecordTable {
public:
    using Writer = void (*)(Section& section, Base& object);

    // How a row's type is compared with the object's run-time type.
    enum class Match {
        Exact,   // the object's own type
        KindOf,  // the type or any type derived from it
    };

    struct Row {
        Match Test;
        const ClassInfo& (*Type)();
        Writer Write;
    };

    template <typename T, void (*RecordWriter)(Section&, T&)>
    static Row row(Match test) {
        return Row{test, &T::StaticTypeInfo, &adapt<T, RecordWriter>};
    }

    static Writer Find(const std::vector<Row>& rows, const ClassInfo& type) {
        for (const Row& candidate : rows) {
            const ClassInfo& rowType = candidate.Type();
            const bool matches = candidate.Test == Match::Exact ? &type == &rowType : type.DerivesFrom(rowType);
            if (matches) return candidate.Write;
        }
        return nullptr;
    }

private:
    // Adapts a record writer of one type to the table's signature.
    template <typename T, void (*RecordWriter)(Section&, T&)>
    static void adapt(Section& section, Base& object) {
        RecordWriter(section, dynamic_cast<T&>(object));
    }
};

}  // namespace Draftel::IO::DXF
