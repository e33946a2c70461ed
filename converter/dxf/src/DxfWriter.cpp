/*
 * Writes a whole drawing as DXF, in text or binary form. The static Write builds a writer for each
 * attempt and, when the caller can supply a fresh stream, repeats the attempt after repairing
 * record handles. One attempt creates the stream writer, then runs the section writers in file
 * order over the same stream writer, document and object holder, and ends with the EOF pair.
 */
#include "draftel/dxf/DxfWriter.h"

#include <vector>

#include "draftel/Exceptions.h"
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
#include "draftel/dxf/RecordHandles.h"

namespace Draftel::IO {

DxfWriter::DxfWriter(std::shared_ptr<std::ostream> stream, CadDocument& document, bool binary)
    : CadWriterBase(std::move(stream), document), isBinary_(binary) {}

// The static Write has already called Dispose on its normal and failing paths, so Dispose runs
// twice there.
DxfWriter::~DxfWriter() { Dispose(); }

// With restart given, handles are checked and notifications held back until the outcome is known.
// Without it there is a single attempt, nothing is repaired and notifications go straight to the
// caller.
void DxfWriter::Write(std::shared_ptr<std::ostream> stream, CadDocument& document, bool binary,
                      const DxfWriterConfiguration* configuration, NotificationEventHandler notification,
                      const std::function<std::shared_ptr<std::ostream>()>& restart) {
    // A failed check is followed by a write that notes what to repair. A repair can bring objects
    // into the write that the one before left out (two objects under one handle), and they can need
    // a repair of their own: a few rounds at most.
    constexpr int MostWrites = 5;
    // Lives outside the loop, so what one attempt notes is there for the repair and for the next
    // attempt.
    DXF::RecordHandles handles(document.ObjectCount());
    for (int round = 1;; ++round) {
        // New for each round: the warnings of an attempt that is written again are dropped, and
        // the caller gets those of the last one. It is declared outside the writer's block because
        // the writer's handler keeps a reference to it.
        std::vector<NotificationEventArgs> held;
        {
            DxfWriter writer(std::move(stream), document, binary);
            if (configuration) writer.Configuration = *configuration;
            if (restart) {
                writer._objectHolder.Handles = &handles;
                writer.OnNotification.Subscribe(&writer, [&held](const void*, const NotificationEventArgs& args) {
                    held.push_back(args);
                });
            } else {
                writer.OnNotification.Subscribe(&writer, notification);
            }
            // Without restart nothing is held, so this does nothing. Held notifications are passed
            // on with a null sender.
            const auto release = [&held, &notification] {
                if (notification) {
                    for (const auto& args : held) notification(nullptr, args);
                }
            };
            try {
                writer.Write();
            } catch (...) {
                writer.Dispose();
                release();
                throw;
            }
            writer.Dispose();
            if (!restart || !handles.NeedRepair()) {
                release();
                return;
            }
            // The fifth attempt is not repaired any more: after four repairs that did not settle
            // the handles, the write fails, with its notifications passed on first.
            if (round == MostWrites) {
                release();
                throw InvalidOperationException("The handles of the drawing's records could not be made unique");
            }
        }
        // The writer is gone by now. The repair works on the document itself, then the next round
        // starts on a new stream, since the old one was moved into the writer.
        handles.Repair(document);
        handles.Restart();
        stream = restart();
    }
}

void DxfWriter::createStreamWriter() {
    std::unique_ptr<DxfStreamWriterBase> writer;
    if (isBinary_) {
        writer = std::make_unique<DxfBinaryWriter>(_stream, _encoding);
    } else {
        auto ascii = std::make_unique<DxfAsciiWriter>(_stream, _encoding);
        // The precision applies to numbers written as text, so the binary writer gets no such
        // setting.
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
    // Passes the section's notifications on through this writer's own event, keeping the section's
    // sender. This has to be in place before the section writes, or its warnings would be lost.
    section.OnNotification.Subscribe(this, [this](const void* sender, const NotificationEventArgs& args) {
        triggerNotification(sender, args);
    });
    section.Write();
}

void DxfWriter::Write() {
    CadWriterBase::Write();
    createStreamWriter();

    // Queued before the first section runs, in the holder that the section writers share. A
    // document without a root dictionary adds nothing.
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
        // No storage means no section. The storage stays in scope until the section that refers to
        // it is written.
        if (const auto storage = _document.CreateDataStorage()) {
            DXF::DxfAcdsDataSectionWriter acdsData(*_writer, _document, _objectHolder, Configuration, *storage);
            writeSection(acdsData);
        }
    }

    _writer->Write(0, "EOF");
    // The flush comes first and does not depend on CloseStream; with that setting off, Close is
    // not called.
    _writer->Flush();
    if (Configuration.CloseStream) _writer->Close();
}

void DxfWriter::Dispose() {
    // The stream writer does not exist until createStreamWriter has run, so a failure before that
    // leaves nothing to dispose of.
    if (_writer) _writer->Dispose();
}

}  // namespace Draftel::IO
