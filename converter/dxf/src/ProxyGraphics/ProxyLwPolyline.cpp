/*
 * Copies a polyline record so that the copy holds its own clone of the polyline instead of sharing
 * the source's pointer.
 */
#include "draftel/dxf/ProxyGraphics/ProxyLwPolyline.h"

namespace Draftel::Entities::ProxyGraphics {

// A null Entity stays null in the copy.
ProxyLwPolyine::ProxyLwPolyine(const ProxyLwPolyine& other)
    : ProxyRecord(other),
      Entity(other.Entity ? std::dynamic_pointer_cast<Entities::LwPolyline>(other.Entity->Clone()) : nullptr),
      Unknown1(other.Unknown1),
      Unknown2(other.Unknown2),
      Unknown3(other.Unknown3) {}

}  // namespace Draftel::Entities::ProxyGraphics
