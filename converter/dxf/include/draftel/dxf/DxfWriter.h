#pragma once

#include <functional>
#include <memory>
#include <ostream>

#include "draftel/dxf/CadObjectHolder.h"
#include "draftel/dxf/CadWriterBase.h"
#include "draftel/dxf/IDxfStreamWriter.h"

namespace Draftel::IO {

namespace DXF {
class DxfSectionWriterBase;
}

// Writes a document as DXF: HEADER, CLASSES, TABLES, BLOCKS, ENTITIES and OBJECTS, then "0"/"EOF".
// Text is UTF-8 from AC1021 on and in the drawing's code page before.
class DxfWriter : public CadWriterBase<DxfWriterConfiguration> {
public:
    DxfWriter(std::shared_ptr<std::ostream> stream, CadDocument& document, bool binary);
    ~DxfWriter() override;

    // Writes the document with the given options (defaults when null) and handler, then disposes
    // the writer, also when writing failed; failures propagate. With `restart`, a write that gave
    // records handles that are zero, repeated or not below $HANDSEED (a damaged drawing) is thrown
    // away: the handles are repaired (see RecordHandles) and the document is written again into the
    // stream that `restart` returns, which then holds the result (a write that only found the fault
    // is followed by one that notes what to repair). A sound drawing is written once. Only the
    // notifications of the write that is kept are raised, after it.
    static void Write(std::shared_ptr<std::ostream> stream, CadDocument& document, bool binary,
                      const DxfWriterConfiguration* configuration, NotificationEventHandler notification,
                      const std::function<std::shared_ptr<std::ostream>()>& restart = nullptr);

    bool IsBinary() const { return isBinary_; }

    void Write() override;
    void Dispose() override;

private:
    void createStreamWriter();
    void writeSection(DXF::DxfSectionWriterBase& section);

    bool isBinary_;
    CadObjectHolder _objectHolder;
    std::unique_ptr<IDxfStreamWriter> _writer;
};

}  // namespace Draftel::IO
