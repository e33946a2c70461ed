#include "draftel/Blocks/Block.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadBlockRecordTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

// Until the build, each block entity belongs to a temporary record; its real record finds it by
// handle and takes over the name the temporary record carries.
DwgObjectReader::TemplatePtr DwgObjectReader::readBlock() {
    auto temporary = std::make_shared<Tables::BlockRecord>();
    auto block = std::make_shared<Blocks::Block>(*temporary);
    auto cadTemplate = NewTemplate<CadBlockEntityTemplate>(block, temporary);
    readCommonEntityData(*cadTemplate);
    const std::string name = _textReader->ReadVariableText();
    if (name.find_first_not_of(" \t\r\n\v\f") != std::string::npos) temporary->SetName(name);
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readEndBlock() {
    auto temporary = std::make_shared<Tables::BlockRecord>();
    auto blockEnd = std::make_shared<Blocks::BlockEnd>(*temporary);
    auto cadTemplate = NewTemplate<CadBlockEntityTemplate>(blockEnd, temporary);
    readCommonEntityData(*cadTemplate);
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
