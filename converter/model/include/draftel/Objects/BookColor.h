#pragma once

#include <memory>
#include <string>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Color.h"
#include "draftel/Objects/NonGraphicalObject.h"

namespace Draftel::Objects {

// A colour taken from a colour book. It is filed, and entities name it, as the book's name, "$" and
// the colour's name.
class BookColor : public NonGraphicalObject, public Classes::IDxfClassDefined {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(BookColor)

public:
    BookColor() = default;
    BookColor(const BookColor&) = default;

    // BookName + "$" + ColorName; "" while the colour has no name.
    std::string Name() const override;
    // A text without "$" only sets ColorName. Otherwise the object's name becomes the text, the first
    // "$"-separated piece the book name and the last one the colour name.
    void SetName(const std::string& value) override;

    std::string ColorName;
    std::string BookName;
    Draftel::Color Color = Draftel::Color::ByBlock;

    std::shared_ptr<Classes::DxfClass> GetDxfClass() const override;
};

}  // namespace Draftel::Objects
