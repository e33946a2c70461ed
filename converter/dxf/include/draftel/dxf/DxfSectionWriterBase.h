#pragma once

#include <string>

#include "draftel/CadDocument.h"
#include "draftel/dwg/NotificationEvent.h"
#include "draftel/dxf/CadObjectHolder.h"
#include "draftel/dxf/CadWriterConfiguration.h"
#include "draftel/dxf/IDxfStreamWriter.h"

namespace Draftel::IO::DXF {

// One section of the output: "0"/"SECTION", "2"/its name, the body, "0"/"ENDSEC".
class DxfSectionWriterBase {
public:
    DxfSectionWriterBase(IDxfStreamWriter& writer, CadDocument& document, CadObjectHolder& holder,
                         const DxfWriterConfiguration& configuration)
        : _writer(writer), _document(document), _holder(holder), Configuration(configuration) {}
    virtual ~DxfSectionWriterBase() = default;

    virtual std::string SectionName() const = 0;

    // Recoverable problems of the section, with the section writer as sender.
    NotificationEvent OnNotification;

    void Write();

protected:
    virtual void writeSection() = 0;
    void notify(const std::string& message, NotificationType type, std::exception_ptr failure = nullptr) const;

    IDxfStreamWriter& _writer;
    CadDocument& _document;
    CadObjectHolder& _holder;
    const DxfWriterConfiguration& Configuration;
};

}  // namespace Draftel::IO::DXF
