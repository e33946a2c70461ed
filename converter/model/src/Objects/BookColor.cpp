/*
 * Joins and splits a colour name made of a book part and a colour part around '$'.
 */
#include "draftel/Objects/BookColor.h"

namespace Draftel::Objects {

std::string BookColor::Name() const {
    if (ColorName.empty()) return "";
    return BookName + "$" + ColorName;
}

// "Book$Red" gives BookName "Book" and ColorName "Red". Without a '$' only ColorName changes, and
// BookName and the base name stay.
void BookColor::SetName(const std::string& value) {
    const std::size_t first = value.find('$');
    if (first == std::string::npos) {
        ColorName = value;
        return;
    }
    NonGraphicalObject::SetName(value);
    BookName = value.substr(0, first);
    ColorName = value.substr(value.rfind('$') + 1);
}

std::shared_ptr<Classes::DxfClass> BookColor::GetDxfClass() const {
    return Classes::MakeDxfClass("DBCOLOR", "AcDbColor", nullptr, 0, false, 23, 14);
}

}  // namespace Draftel::Objects
