#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "draftel/dxf/DxfAsciiWriter.h"
#include "draftel/dxf/DxfSectionWriterBase.h"

namespace DxfTesting {

// CR LF after every part: the lines of an ASCII DXF snippet.
inline std::string lines(std::initializer_list<std::string> parts) {
    std::string out;
    for (const auto& part : parts) out += part + "\r\n";
    return out;
}

// A section writer whose body is given by the test, so that the shared operations can be called
// one at a time and their output read back.
class ProbeSection : public Draftel::IO::DXF::DxfSectionWriterBase {
public:
    using DxfSectionWriterBase::DxfSectionWriterBase;
    std::string SectionName() const override { return "PROBE"; }

protected:
    void writeSection() override {}
};

// A document of one version with an ASCII stream over memory, the notifications collected.
struct SectionFixture {
    explicit SectionFixture(Draftel::ACadVersion version = Draftel::ACadVersion::AC1018) {
        document.Header->SetVersion(version);
        section.OnNotification.Subscribe(this, [this](const void*, const Draftel::NotificationEventArgs& args) {
            notices.push_back(args.Message());
            noticeTypes.push_back(args.NotificationType());
        });
    }

    std::string Text() {
        writer.Flush();
        std::string text = output->str();
        output->str("");
        return text;
    }

    Draftel::CadDocument document;
    std::shared_ptr<std::ostringstream> output = std::make_shared<std::ostringstream>();
    Draftel::IO::DxfAsciiWriter writer{output, Vexutil::Text::TextEncoding::GetPlatformEncoding(65001)};
    Draftel::IO::CadObjectHolder holder;
    Draftel::IO::DxfWriterConfiguration configuration;
    ProbeSection section{writer, document, holder, configuration};
    std::vector<std::string> notices;
    std::vector<Draftel::NotificationType> noticeTypes;
};

}  // namespace DxfTesting
