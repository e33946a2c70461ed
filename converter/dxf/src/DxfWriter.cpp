#include "draftel/dxf/DxfWriter.h"

#include "draftel/Objects/CadDictionary.h"
#include "draftel/DataStorage/CadFileDataStorage.h"
#include "draftel/dxf/DxfAcdsDataSectionWriter.h"
#include "draftel/dxf/DxfAsciiWriter.h"
#include "draftel/dxf/DxfBinaryWriter.h"
#include "draftel/dxf/DxfBlocksSectionWriter.h"
#include "draftel/dxf/DxfClassesSectionWriter.h"
#include "draftel/dxf/DxfHeaderSectionWriter.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"
#include "draftel/dxf/DxfTablesSectionWriter.h"

namespace Draftel::IO {

DxfWriter::DxfWriter(std::shared_ptr<std::ostream> stream, CadDocument& document, bool binary)
    : CadWriterBase(std::move(stream), document), isBinary_(binary) {}

DxfWriter::~DxfWriter() { Dispose(); }

void DxfWriter::Write(std::shared_ptr<std::ostream> stream, CadDocument& document, bool binary,
                      const DxfWriterConfiguration* configuration, NotificationEventHandler notification) {
    DxfWriter writer(std::move(stream), document, binary);
    if (configuration) writer.Configuration = *configuration;
    writer.OnNotification.Subscribe(&writer, std::move(notification));
    try {
        writer.Write();
    } catch (...) {
        writer.Dispose();
        throw;
    }
    writer.Dispose();
}

void DxfWriter::createStreamWriter() {
    std::unique_ptr<DxfStreamWriterBase> writer;
    if (isBinary_) {
        writer = std::make_unique<DxfBinaryWriter>(_stream, _encoding);
    } else {
        auto ascii = std::make_unique<DxfAsciiWriter>(_stream, _encoding);
        ascii->DecimalPrecision = Configuration.DecimalPrecision;
        writer = std::move(ascii);
    }
    writer->SetWriteOptional(Configuration.WriteOptionalValues);
    // A damaged drawing can carry NaN or infinite numbers; they are left out, never written.
    writer->SetNonFiniteHandler([this](int code, const std::string& record) {
        triggerNotification("Group code " + std::to_string(code) + " of a " + record +
                                " record is not a finite number; the value is left out",
                            NotificationType::Warning);
    });
    _writer = std::move(writer);
}

void DxfWriter::writeSection(DXF::DxfSectionWriterBase& section) {
    section.OnNotification.Subscribe(this, [this](const void* sender, const NotificationEventArgs& args) {
        triggerNotification(sender, args);
    });
    section.Write();
}

void DxfWriter::Write() {
    CadWriterBase::Write();
    createStreamWriter();

    if (const auto& root = _document.RootDictionary()) _objectHolder.Objects.push_back(root);

    DXF::DxfHeaderSectionWriter header(*_writer, _document, _objectHolder, Configuration);
    writeSection(header);
    DXF::DxfClassesSectionWriter classes(*_writer, _document, _objectHolder, Configuration);
    writeSection(classes);
    DXF::DxfTablesSectionWriter tables(*_writer, _document, _objectHolder, Configuration);
    writeSection(tables);
    DXF::DxfBlocksSectionWriter blocks(*_writer, _document, _objectHolder, Configuration);
    writeSection(blocks);
    DXF::DxfEntitiesSectionWriter entities(*_writer, _document, _objectHolder, Configuration);
    writeSection(entities);
    DXF::DxfObjectsSectionWriter objects(*_writer, _document, _objectHolder, Configuration);
    writeSection(objects);
    // From AC1027 on the modeler data of solids, regions and bodies lives in its own section.
    if (_document.Header->Version > ACadVersion::AC1024 && Configuration.WriteACISData) {
        if (const auto storage = _document.CreateDataStorage()) {
            DXF::DxfAcdsDataSectionWriter acdsData(*_writer, _document, _objectHolder, Configuration, *storage);
            writeSection(acdsData);
        }
    }

    _writer->Write(0, "EOF");
    _writer->Flush();
    if (Configuration.CloseStream) _writer->Close();
}

void DxfWriter::Dispose() {
    if (_writer) _writer->Dispose();
}

}  // namespace Draftel::IO
