/*
 * Places a block in a drawing: holds the block record, the attributes that belong to this
 * placement, and the transform from block to drawing coordinates. An insert outside a document
 * keeps a block of its own; on entering one it takes over the record of the same name or adds its
 * own, and on leaving it keeps a clone. The attribute collection is built for one owner, so each
 * insert makes a new one and copies fill it in afterClone.
 */
#include "draftel/Entities/Insert.h"

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Exceptions.h"
#include "draftel/NumberFormat.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/math/Matrix4.h"

namespace Draftel::Entities {

namespace {
void refuseZero(double value, const char* property) {
    // A zero scale would flatten the block and leave its transform without an inverse. Negative
    // values pass and mirror the block; -0.0 compares equal to 0 and is refused.
    if (value == 0) {
        throw ArgumentOutOfRangeException(property, std::string(property) + " value must be none zero.",
                                          FormatNumber(value));
    }
}
}  // namespace

Insert::Insert() : attributes_(std::make_unique<SeqendCollection<AttributeEntity>>(*this)) {}

Insert::Insert(const std::shared_ptr<Tables::BlockRecord>& block) : Insert() {
    if (!block) throw ArgumentNullException("block");
    // A block that already belongs to a document is cloned, while a free one is used as it is.
    // This must come before the loop, because GetTransform reads the base point from block_.
    block_ = block->Document() ? CloneTyped(*block) : block;
    for (const auto& entity : block->Entities().Items()) {
        const auto definition = std::dynamic_pointer_cast<AttributeDefinition>(entity);
        if (!definition) continue;
        auto attribute = std::make_shared<AttributeEntity>();
        attribute->MatchDefinition(*definition);
        attribute->ApplyTransform(GetTransform());
        attributes_->Add(attribute);
    }
}

// The copy gets its block and attributes in afterClone.
Insert::Insert(const Insert& other)
    : Entity(other), InsertPoint(other.InsertPoint), Rotation(other.Rotation), Normal(other.Normal),
      ColumnCount(other.ColumnCount), RowCount(other.RowCount), ColumnSpacing(other.ColumnSpacing),
      RowSpacing(other.RowSpacing), xScale_(other.xScale_), yScale_(other.yScale_), zScale_(other.zScale_),
      attributes_(std::make_unique<SeqendCollection<AttributeEntity>>(*this)) {}

Insert::~Insert() = default;

void Insert::SetXScale(double value) {
    refuseZero(value, "XScale");
    xScale_ = value;
}

void Insert::SetYScale(double value) {
    refuseZero(value, "YScale");
    yScale_ = value;
}

void Insert::SetZScale(double value) {
    refuseZero(value, "ZScale");
    zScale_ = value;
}

std::string Insert::SubclassMarker() const { return IsMultiple() ? "AcDbMInsertBlock" : "AcDbBlockReference"; }

Vexmath::Transform Insert::GetTransform() const {
    using Vexmath::Matrix4;
    const Vexmath::XYZ base = block_ && block_->BlockEntity() ? block_->BlockEntity()->BasePoint : Vexmath::XYZ::Zero;
    // Read from right to left: base point to the origin, scale, rotate, move to the insert point,
    // then into the plane of the normal. With base (1, 0, 0), scale 2, rotation pi/2, insert point
    // (10, 0, 0) and normal Z, the point (3, 0, 0) becomes (2, 0, 0), (4, 0, 0), (0, 4, 0) and
    // finally (10, 4, 0).
    const Matrix4 matrix = Matrix4::GetArbitraryAxis(Normal) * Matrix4::CreateTranslation(InsertPoint) *
                           Matrix4::CreateFromAxisAngle(Vexmath::XYZ::AxisZ, Rotation) *
                           Matrix4::CreateScale(Vexmath::XYZ(xScale_, yScale_, zScale_)) *
                           Matrix4::CreateTranslation(Vexmath::XYZ(-base.X, -base.Y, -base.Z));
    return Vexmath::Transform(matrix);
}

bool Insert::IsValid(CadFileFormat format, ACadVersion version, std::vector<std::string>& errors) const {
    // The base check runs first, so its errors are reported even when the block is missing.
    const bool valid = Entity::IsValid(format, version, errors);
    if (!block_) {
        errors.emplace_back("Insert entity has no block reference.");
        return false;
    }
    return valid;
}

void Insert::AssignDocument(CadDocument& document) {
    Entity::AssignDocument(document);
    document.RegisterCollection(*attributes_);
    const auto& records = document.BlockRecords();
    if (block_ && records) {
        std::shared_ptr<Tables::BlockRecord> existing;
        // The document's record wins over the insert's own of the same name, whose contents are
        // then no longer used here.
        if (records->TryGetValue(block_->Name(), existing)) {
            block_ = existing;
        } else {
            records->Add(block_);
        }
    }
}

void Insert::UnassignDocument() {
    if (block_) block_ = CloneTyped(*block_);
    // Document() is needed to unregister the attributes, so the base call that detaches the insert
    // comes after this.
    if (Document()) Document()->UnregisterCollection(*attributes_);
    Entity::UnassignDocument();
}

void Insert::afterClone(const CadObject& source) {
    Entity::afterClone(source);
    const auto& insert = static_cast<const Insert&>(source);
    block_ = CloneOrNull(insert.block_);
    for (const auto& attribute : insert.attributes_->Items()) attributes_->Add(CloneTyped(*attribute));
}

}  // namespace Draftel::Entities
