// Typed values of table cells, custom data and fields, read from the current record.
#include "draftel/dwg/readers/DwgCadValueReader.h"
#include "draftel/dwg/readers/DwgObjectReader.h"

namespace Draftel::IO::DWG {

Templates::CadValueTemplate DwgObjectReader::readCadValue(CadValue& value) {
    return DwgCadValueReader(*_mergedReaders, R2007Plus, [this] { return handleReference(); }).ReadCadValue(value);
}

}  // namespace Draftel::IO::DWG
