// DBCOLOR and ACDBPLACEHOLDER.
#include "draftel/Objects/AcdbPlaceHolder.h"
#include "draftel/Objects/BookColor.h"
#include "draftel/dxf/DxfObjectRecords.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"

namespace Draftel::IO::DXF::Records {

// 430 is the name the colour is filed and named by: the book's name, "$" and the colour's name.
void WriteBookColor(DxfObjectsSectionWriter& section, Objects::BookColor& color) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Objects::BookColor>();
    writer.Write(100, "AcDbColor");
    writer.Write(62, color.Color.NearestIndex(), &map);
    writer.WriteTrueColor(420, color.Color, &map);
    writer.Write(430, color.Name(), &map);
}

void WritePlaceHolder(DxfObjectsSectionWriter&, Objects::AcdbPlaceHolder&) {}

}  // namespace Draftel::IO::DXF::Records
