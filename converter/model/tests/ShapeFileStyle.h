#pragma once

#include <memory>
#include <string>

#include "draftel/Tables/TextStyle.h"

// A text style that names a shape file, as shapes need one.
inline std::shared_ptr<Draftel::Tables::TextStyle> ShapeFileStyle(const std::string& name) {
    auto style = std::make_shared<Draftel::Tables::TextStyle>(name);
    style->SetFlags(Draftel::Tables::StyleFlags::IsShape);
    return style;
}
