#pragma once

#include <string>

#include "draftel/CadObject.h"
#include "draftel/INamedCadObject.h"

namespace Draftel::Objects {

// Base of dictionaries, layouts, groups, styles and every other object that is neither entity nor record.
class NonGraphicalObject : public CadObject, public INamedCadObject {
    DRAFTEL_DECLARE_CLASS()

public:
    std::string Name() const override { return name_; }
    // Raises OnNameChanged first; a handler that throws keeps the old name.
    virtual void SetName(const std::string& value);

    // ObjectName:Name:Handle, or ObjectName:Handle without a name.
    std::string ToString() const override;

protected:
    NonGraphicalObject() = default;
    explicit NonGraphicalObject(const std::string& name) { SetName(name); }
    NonGraphicalObject(const NonGraphicalObject&) = default;

private:
    std::string name_;
};

}  // namespace Draftel::Objects
