#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF {

void DxfSectionWriterBase::Write() {
    _writer.Write(0, "SECTION");
    _writer.Write(2, SectionName());
    writeSection();
    _writer.Write(0, "ENDSEC");
}

void DxfSectionWriterBase::notify(const std::string& message, NotificationType type, std::exception_ptr failure) const {
    OnNotification.Raise(this, NotificationEventArgs(message, type, std::move(failure)));
}

}  // namespace Draftel::IO::DXF
