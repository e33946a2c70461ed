#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draftel/NamedReference.h"
#include "draftel/Tables/TableEntry.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/math/XY.h"

namespace Draftel::Tables {

enum class LineTypeShapeFlags : std::int16_t { None = 0, RotationIsAbsolute = 1, Text = 2, Shape = 4 };

class LineType;

// One element of a line type pattern: a dash, gap, dot, text or shape.
class LineTypeSegment {
public:
    LineTypeSegment();
    LineTypeSegment(const LineTypeSegment& other);
    LineTypeSegment& operator=(const LineTypeSegment&) = delete;

    LineType* Owner() const { return owner_; }

    double Length = 0;
    LineTypeShapeFlags Flags = LineTypeShapeFlags::None;
    std::int16_t ShapeNumber = 0;
    double Scale = 1.0;
    double Rotation = 0;
    Vexmath::XY Offset;
    std::string Text;

    const std::shared_ptr<TextStyle>& Style() const { return style_.Get(); }
    // Inside a document the line type's text styles table keeps the style.
    void SetStyle(std::shared_ptr<TextStyle> style);

    // A copy without owner, with a clone of the style.
    std::shared_ptr<LineTypeSegment> Clone() const;

private:
    friend class LineType;
    void assignDocument(CadDocument& document);
    void unassignDocument();

    LineType* owner_ = nullptr;
    NamedReference<TextStyle> style_;
};

// A dash pattern.
class LineType : public TableEntry {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(LineType)

public:
    using Segment = LineTypeSegment;

    static constexpr const char* ByLayerName = "ByLayer";
    static constexpr const char* ByBlockName = "ByBlock";
    static constexpr const char* ContinuousName = "Continuous";

    LineType() = default;
    explicit LineType(const std::string& name) : TableEntry(StaticTypeInfo(), name) {}
    LineType(const LineType& other);
    ~LineType() override;

    static std::shared_ptr<LineType> ByLayer() { return std::make_shared<LineType>(ByLayerName); }
    static std::shared_ptr<LineType> ByBlock() { return std::make_shared<LineType>(ByBlockName); }
    static std::shared_ptr<LineType> Continuous() { return std::make_shared<LineType>(ContinuousName); }

    std::optional<std::string> Description;
    char16_t Alignment = u'A';

    const std::vector<std::shared_ptr<Segment>>& Segments() const { return segments_; }
    // Sum of the absolute segment lengths.
    double PatternLength() const;
    // Refuses a segment that belongs to a line type.
    void AddSegment(const std::shared_ptr<Segment>& segment);

    void AssignDocument(CadDocument& document) override;
    void UnassignDocument() override;

protected:
    void afterClone(const CadObject& source) override;

private:
    std::vector<std::shared_ptr<Segment>> segments_;
};

}  // namespace Draftel::Tables

template <>
struct Vexutil::EnableFlags<Draftel::Tables::LineTypeShapeFlags> : std::true_type {};
