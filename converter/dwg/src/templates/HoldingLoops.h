#pragma once

#include "draftel/CadObject.h"

namespace Draftel::IO::Templates {

// Whether `holder` taking `held` would close a loop of shared ownership: `held` is `holder`, or it
// already leads back to `holder` through dictionary entries, default entries and extended
// dictionaries. Such a loop (a dictionary listing itself or one of its parents, an object whose
// extended dictionary lists the object) is never freed and sends every walk of the drawing round it
// for ever, so the reader leaves out the link that would close it.
bool WouldHoldItself(const CadObject& holder, const CadObject& held);

}  // namespace Draftel::IO::Templates
