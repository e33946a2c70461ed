#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/Color.h"
#include "draftel/NamedReference.h"
#include "draftel/Objects/NonGraphicalObject.h"
#include "draftel/Tables/LineType.h"
#include "draftel/util/Flags.h"

namespace Draftel::Objects {

enum class MLineStyleFlags : std::int32_t {
    None = 0,
    FillOn = 1,
    DisplayJoints = 2,
    StartSquareCap = 16,
    StartInnerArcsCap = 32,
    StartRoundCap = 64,
    EndSquareCap = 256,
    EndInnerArcsCap = 512,
    EndRoundCap = 1024,
};

class MLineStyle;

// One line of a multiline style. Inside a document its line type is the document's record of that
// name, registered under the owning style.
class MLineStyleElement {
public:
    MLineStyleElement();
    MLineStyleElement(const MLineStyleElement&) = delete;
    MLineStyleElement& operator=(const MLineStyleElement&) = delete;

    Draftel::Color Color = Draftel::Color::ByLayer;
    double Offset = 0.0;

    MLineStyle* Owner() const { return owner_; }

    const std::shared_ptr<Tables::LineType>& LineType() const { return lineType_.Get(); }
    void SetLineType(std::shared_ptr<Tables::LineType> value);

    // A copy without owner, holding a clone of the line type.
    std::shared_ptr<MLineStyleElement> Clone() const;

private:
    friend class MLineStyle;

    MLineStyle* owner_ = nullptr;
    NamedReference<Tables::LineType> lineType_;
};

// The parallel lines, fill and caps of multilines.
class MLineStyle : public NonGraphicalObject {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(MLineStyle)

public:
    using Element = MLineStyleElement;

    static constexpr const char* DefaultName = "Standard";

    // Unnamed: for the reader.
    MLineStyle() = default;
    explicit MLineStyle(const std::string& name) : NonGraphicalObject(name) {}
    // Elements are not shared: Clone gives the copy its own.
    MLineStyle(const MLineStyle& other);
    // Elements that outlive the style lose their back link.
    ~MLineStyle() override;

    // A new "Standard" style with the two elements at offsets 0.5 and -0.5.
    static std::shared_ptr<MLineStyle> Default();

    std::optional<std::string> Description;
    // Radians.
    double StartAngle = 1.5707963267948966;
    double EndAngle = 1.5707963267948966;
    Draftel::Color FillColor = Draftel::Color::ByLayer;
    MLineStyleFlags Flags = MLineStyleFlags::None;

    const std::vector<std::shared_ptr<Element>>& Elements() const { return elements_; }
    // Refuses an element that already belongs to a style; inside a document the element's line type
    // becomes the document's record of its name.
    void AddElement(const std::shared_ptr<Element>& element);

    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    void afterClone(const CadObject& source) override;

private:
    std::vector<std::shared_ptr<Element>> elements_;
};

}  // namespace Draftel::Objects

template <>
struct Vexutil::EnableFlags<Draftel::Objects::MLineStyleFlags> : std::true_type {};
