#pragma once

#include "draftel/Entities/Entity.h"

namespace Draftel::IO::DXF {

class DxfSectionWriterBase;

// Writes the type-specific groups of one entity record: after the name line and the common object
// and entity groups, before the extended data.
using EntityRecordWriter = void (*)(DxfSectionWriterBase& section, Entities::Entity& entity);

// The record writer of the first row of the dispatch table (DxfEntityRecordTable.cpp) that the
// entity's run-time type matches; null when no row does.
EntityRecordWriter FindEntityRecordWriter(const Entities::Entity& entity);

// The record writers, one per entity type, each in its own file under src/Records/ and listed in the
// dispatch table. Declare new ones here.
namespace Records {
}  // namespace Records

}  // namespace Draftel::IO::DXF
