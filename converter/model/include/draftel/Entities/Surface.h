/*
 * Declares a surface entity built on modeler geometry and stamps out its specific kinds from one
 * macro. The kinds add no data: they inherit the isoline counts and replace only GetDxfClass, so a
 * call through a Surface reference reaches the record of the actual kind.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Entities/ModelerGeometry.h"

namespace Draftel::Entities {

// A surface of modeler data; each kind has a class record of its own.
class Surface : public ModelerGeometry, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(Surface)

public:
    Surface() = default;
    Surface(const Surface&) = default;

    std::int16_t UIsolines = 0;
    std::int16_t VIsolines = 0;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
};

// A new kind needs one more use of this macro and its own definition of GetDxfClass, which is only
// declared here. The macro is undefined after the last kind so that it does not leak into
// including files.
#define DRAFTEL_SURFACE_KIND(Name)                                           \
    class Name : public Surface {                                            \
        DRAFTEL_DECLARE_CLASS()                                              \
        DRAFTEL_CLONEABLE(Name)                                              \
                                                                             \
    public:                                                                  \
        Name() = default;                                                    \
        Name(const Name&) = default;                                         \
        std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;     \
    };

DRAFTEL_SURFACE_KIND(ExtrudedSurface)
DRAFTEL_SURFACE_KIND(LoftedSurface)
DRAFTEL_SURFACE_KIND(NurbSurface)
DRAFTEL_SURFACE_KIND(PlaneSurface)
DRAFTEL_SURFACE_KIND(RevolvedSurface)
DRAFTEL_SURFACE_KIND(SweptSurface)
#undef DRAFTEL_SURFACE_KIND

}  // namespace Draftel::Entities
