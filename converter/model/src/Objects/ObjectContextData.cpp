/*
 * Ties annotation-scaled context data to a scale and guards the scale factors of block references.
 * The scale starts as the default, must not be null, and follows the object's document: assigned
 * after the base class on entry, released before it on exit, then replaced by a clone. A subclass
 * overriding these steps has to call the versions here, or the scale is left out.
 */
#include "draftel/Objects/ObjectContextData.h"

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Exceptions.h"
#include "draftel/NumberFormat.h"
#include "draftel/Objects/Collections/ScaleCollection.h"
#include "draftel/DocumentContainers.h"

namespace Draftel::Objects {

namespace {

void refuseZeroContextScale(double value, const char* property) {
    // Only zero is refused, and that includes -0.0; negative factors pass, and so does a value
    // that is not a number, since it compares unequal to 0.
    if (value == 0) {
        throw ArgumentOutOfRangeException(property, std::string(property) + " value must be none zero.",
                                          FormatNumber(value));
    }
}
}  // namespace

AnnotScaleObjectContextData::AnnotScaleObjectContextData() : scale_(DocumentContainers::scales, Scale::Default()) {}

void AnnotScaleObjectContextData::SetScale(std::shared_ptr<Objects::Scale> value) {
    // afterClone dereferences the scale, so null must not get in.
    if (!value) throw ArgumentNullException("value");
    scale_.Set(*this, std::move(value));
}

void AnnotScaleObjectContextData::AssignDocument(CadDocument& document) {
    ObjectContextData::AssignDocument(document);
    scale_.Assign(*this, document);
}

void AnnotScaleObjectContextData::UnassignDocument() {
    scale_.Release(*this);
    ObjectContextData::UnassignDocument();
    scale_.ReplaceByClone();
}

void AnnotScaleObjectContextData::afterClone(const CadObject& source) {
    ObjectContextData::afterClone(source);
    scale_.Store(CloneTyped(*static_cast<const AnnotScaleObjectContextData&>(source).Scale()));
}

void BlockReferenceObjectContextData::SetXScale(double value) {
    // The check precedes the store, so a refused zero leaves the old factor.
    refuseZeroContextScale(value, "XScale");
    xScale_ = value;
}

void BlockReferenceObjectContextData::SetYScale(double value) {
    refuseZeroContextScale(value, "YScale");
    yScale_ = value;
}

void BlockReferenceObjectContextData::SetZScale(double value) {
    refuseZeroContextScale(value, "ZScale");
    zScale_ = value;
}

std::shared_ptr<Classes::DxfClass> BlockReferenceObjectContextData::GetDxfClass() const {
    return Classes::MakeDxfClass("ACDB_BLKREFOBJECTCONTEXTDATA_CLASS", "AcDbBlkRefObjectContextData", nullptr, 1153,
                                 false, 27, 0);
}

std::shared_ptr<Classes::DxfClass> MTextAttributeObjectContextData::GetDxfClass() const {
    return Classes::MakeDxfClass("ACDB_MTEXTATTRIBUTEOBJECTCONTEXTDATA_CLASS", "AcDbMTextAttributeObjectContextData",
                                 nullptr, 1153, false, 27, 0);
}

}  // namespace Draftel::Objects
