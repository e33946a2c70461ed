/*
 * Turns the handles stored for the drawing header into names: the object under a handle is looked
 * up through the builder and its name is written to the header. It needs the objects filed and the
 * tables filled beforehand, since a header setter may refuse a name that its table lacks. A
 * variable whose handle finds no object keeps the value the header already had.
 */
#include "draftel/dwg/builders/HeaderHandlesUpdate.h"

#include <functional>
#include <string>

#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/TableEntry.h"

namespace Draftel::IO::DWG {

namespace {

template <typename T>
void assignName(CadDocumentBuilder& builder, const std::string& variable, std::optional<std::uint64_t> handle,
                const std::function<void(const std::string&)>& set) {
    std::shared_ptr<T> found;
    if (!builder.TryGetCadObject(handle, found)) return;
    // The refusal is caught for one variable at a time, so a name missing from its table costs a
    // warning and the variables after it are still set.
    try {
        set(found->Name());
    } catch (const Draftel::Exception&) {
        builder.Notify("Header variable " + variable + " names " + found->Name() +
                           ", which its table does not hold; the header keeps its value",
                       NotificationType::Warning, std::current_exception());
    }
}

}  // namespace

void UpdateHeader(const DwgHeaderHandlesCollection& handles, CadHeader& header, CadDocumentBuilder& builder) {
    using Tables::BlockRecord;
    using Tables::TableEntry;
    assignName<TableEntry>(builder, "CLAYER", handles.CLAYER(), [&](const std::string& n) { header.SetCurrentLayerName(n); });
    assignName<TableEntry>(builder, "CELTYPE", handles.CELTYPE(),
                           [&](const std::string& n) { header.SetCurrentLineTypeName(n); });
    // Multiline styles have no model object yet, so CMLSTYLE keeps the header's own name.
    assignName<TableEntry>(builder, "TEXTSTYLE", handles.TEXTSTYLE(),
                           [&](const std::string& n) { header.SetCurrentTextStyleName(n); });
    assignName<TableEntry>(builder, "DIMTXSTY", handles.DIMTXSTY(),
                           [&](const std::string& n) { header.SetDimensionTextStyleName(n); });
    assignName<TableEntry>(builder, "DIMSTYLE", handles.DIMSTYLE(),
                           [&](const std::string& n) { header.SetCurrentDimensionStyleName(n); });
    // The block names are assigned directly, with no setter in between that could refuse them.
    assignName<BlockRecord>(builder, "DIMBLK", handles.DIMBLK(), [&](const std::string& n) { header.DimensionBlockName = n; });
    assignName<BlockRecord>(builder, "DIMLDRBLK", handles.DIMLDRBLK(), [&](const std::string& n) { header.ArrowBlockName = n; });
    assignName<BlockRecord>(builder, "DIMBLK1", handles.DIMBLK1(),
                            [&](const std::string& n) { header.DimensionBlockNameFirst = n; });
    assignName<BlockRecord>(builder, "DIMBLK2", handles.DIMBLK2(),
                            [&](const std::string& n) { header.DimensionBlockNameSecond = n; });
    // A dimension line type stored as no handle at all names no line type (the lines keep the
    // style's own), which a DXF header says with an empty name.
    const auto lineType = [&](const std::string& variable, std::optional<std::uint64_t> handle, std::string& name) {
        // A stored zero differs from an absent handle: an empty optional does not compare equal to
        // 0, so it goes on to assignName, while 0 clears whatever name the header held.
        if (handle == std::uint64_t{0}) {
            name.clear();
            return;
        }
        assignName<TableEntry>(builder, variable, handle, [&](const std::string& n) { name = n; });
    };
    lineType("DIMLTYPE", handles.DIMLTYPE(), header.DimensionLineType);
    lineType("DIMLTEX1", handles.DIMLTEX1(), header.DimensionTex1);
    lineType("DIMLTEX2", handles.DIMLTEX2(), header.DimensionTex2);
}

}  // namespace Draftel::IO::DWG
