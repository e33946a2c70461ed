/*
 * Supplies a fixed list of header variable names, each with its leading dollar sign, in one order
 * for all callers.
 */
#include "draftel/dxf/CadWriterConfiguration.h"

namespace Draftel::IO {

const std::vector<std::string>& DxfWriterConfiguration::Variables() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and costs no copy.
    static const std::vector<std::string> names{
        "$ACADVER",   "$DWGCODEPAGE", "$LASTSAVEDBY", "$HANDSEED",  "$ANGBASE",    "$ANGDIR",     "$ATTMODE",
        "$AUNITS",    "$AUPREC",      "$CECOLOR",     "$CELTSCALE", "$CELTYPE",    "$CELWEIGHT",  "$CLAYER",
        "$CMLJUST",   "$CMLSCALE",    "$CMLSTYLE",    "$DIMSTYLE",  "$TEXTSIZE",   "$TEXTSTYLE",  "$LUNITS",
        "$LUPREC",    "$MIRRTEXT",    "$EXTNAMES",    "$INSBASE",   "$INSUNITS",   "$MEASUREMENT", "$LTSCALE",
        "$LWDISPLAY", "$PDMODE",      "$PDSIZE",      "$PLINEGEN",  "$PSLTSCALE",  "$SPLINESEGS", "$SURFU",
        "$SURFV",     "$TDCREATE",    "$TDUCREATE",   "$TDUPDATE",  "$TDUUPDATE",  "$TDINDWG",
    };
    return names;
}

}  // namespace Draftel::IO
