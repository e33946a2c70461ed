/*
 * Sets the instance count to zero on those class records of a document whose DXF name belongs to a
 * fixed set of dynamic-block names. The records stay in the class collection, and nothing else in
 * them changes here.
 */
#include "draftel/dxf/DynamicBlockClassCounts.h"

#include <set>
#include <string>

namespace Draftel::IO::DXF {

void UncountUnwrittenDynamicBlockData(CadDocument& document) {
    static const std::set<std::string> familyNames{
        "ACAD_EVALUATION_GRAPH",     "BLOCKGRIPLOCATIONCOMPONENT", "BLOCKALIGNMENTGRIP",     "BLOCKFLIPGRIP",
        "BLOCKLINEARGRIP",           "BLOCKLOOKUPGRIP",            "BLOCKPOLARGRIP",         "BLOCKROTATIONGRIP",
        "BLOCKVISIBILITYGRIP",       "BLOCKXYGRIP",                "BLOCKBASEPOINTPARAMETER", "BLOCKLOOKUPPARAMETER",
        "BLOCKPOINTPARAMETER",       "BLOCKVISIBILITYPARAMETER",   "BLOCKALIGNMENTPARAMETER", "BLOCKFLIPPARAMETER",
        "BLOCKLINEARPARAMETER",      "BLOCKPOLARPARAMETER",        "BLOCKROTATIONPARAMETER", "BLOCKXYPARAMETER",
        "BLOCKARRAYACTION",          "BLOCKFLIPACTION",            "BLOCKLOOKUPACTION",      "BLOCKMOVEACTION",
        "BLOCKROTATEACTION",         "BLOCKSCALEACTION",           "BLOCKSTRETCHACTION",     "BLOCKPOLARSTRETCHACTION",
        "ACDB_BLOCKREPRESENTATION_DATA", "ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION"};
    for (const auto& record : document.Classes().Values()) {
        // The match is exact and case-sensitive. The count is overwritten rather than reduced, so
        // a second call changes nothing more.
        if (familyNames.count(record->DxfName) != 0) record->InstanceCount = 0;
    }
}

}  // namespace Draftel::IO::DXF
