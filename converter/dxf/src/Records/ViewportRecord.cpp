// VIEWPORT: the window on the sheet, the view it shows, its frozen layers, clip boundary and UCS.
#include "draftel/Entities/Viewport.h"
#include "draftel/dxf/DxfEntityRecords.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF::Records {

// The groups go through the viewport's class map in a fixed sequence; only the frozen layers and
// the clip boundary vary in whether they appear.
void WriteViewport(DxfSectionWriterBase& section, Entities::Viewport& viewport) {
    IDxfStreamWriter& writer = section.Stream();
    const DxfClassMap& map = DxfSectionWriterBase::ClassMap<Entities::Viewport>();
    writer.Write(100, "AcDbViewport");
    writer.Write(10, viewport.Center, &map);
    writer.Write(40, viewport.Width, &map);
    writer.Write(41, viewport.Height, &map);
    writer.Write(68, viewport.ActiveStatus, &map);
    writer.Write(69, viewport.Id(), &map);
    writer.Write(12, viewport.ViewCenter, &map);
    writer.Write(13, viewport.SnapBase, &map);
    writer.Write(14, viewport.SnapSpacing, &map);
    writer.Write(15, viewport.GridSpacing, &map);
    writer.Write(16, viewport.ViewDirection, &map);
    writer.Write(17, viewport.ViewTarget, &map);
    writer.Write(42, viewport.LensLength, &map);
    writer.Write(43, viewport.FrontClipPlane, &map);
    writer.Write(44, viewport.BackClipPlane, &map);
    // This is the height of the view, while group 41 is the height of the window on the sheet, so
    // their ratio gives the scale: a window of 200 showing a view of 1000 is 1:5.
    writer.Write(45, viewport.ViewHeight, &map);
    writer.Write(50, viewport.SnapAngle, &map);
    writer.Write(51, viewport.TwistAngle, &map);
    writer.Write(72, viewport.CircleZoomPercent, &map);
    // One handle goes out per layer under the same code, with no count ahead of them, so an empty
    // list leaves no trace.
    for (const auto& layer : viewport.FrozenLayers) writer.WriteHandle(331, layer.get(), &map);
    writer.Write(90, static_cast<std::int32_t>(viewport.Status), &map);
    // Without a clip boundary group 340 is absent altogether.
    if (viewport.Boundary) writer.WriteHandle(340, viewport.Boundary.get(), &map);
    // Origin, X axis and Y axis are enough: the Z axis follows from their cross product.
    writer.Write(110, viewport.UcsOrigin, &map);
    writer.Write(111, viewport.UcsXAxis, &map);
    writer.Write(112, viewport.UcsYAxis, &map);
}

}  // namespace Draftel::IO::DXF::Records
