#pragma once

#include <memory>
#include <ostream>
#include <type_traits>

#include "draftel/CadDocument.h"
#include "draftel/Entities/Dimension.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/util/CaseInsensitive.h"
#include "draftel/io/NotificationEvent.h"
#include "draftel/dxf/CadWriterConfiguration.h"
#include "draftel/dxf/DxfOutputEncoding.h"
#include "draftel/dxf/DynamicBlockClassCounts.h"

namespace Draftel::IO {

// What the drawing writers share: the options, the notification event, the document, the output and
// the text encoding, and the preparation of the document before anything is written.
template <typename T>
    requires std::is_base_of_v<CadWriterConfiguration, T> && std::is_default_constructible_v<T>
class CadWriterBase {
public:
    CadWriterBase(std::shared_ptr<std::ostream> stream, CadDocument& document)
        : _document(document), _stream(std::move(stream)) {}
    virtual ~CadWriterBase() = default;
    CadWriterBase(const CadWriterBase&) = delete;
    CadWriterBase& operator=(const CadWriterBase&) = delete;

    // Receivers of the writer's notifications and of those its parts raise.
    NotificationEvent OnNotification;
    // Replaceable before Write.
    T Configuration;

    // Releases what the concrete writer holds (closing the output); never fails.
    virtual void Dispose() = 0;

    // The preparation: image reactors rebuilt, class list recounted (or rebuilt), dimension blocks
    // rebuilt when the options ask for it, and the output's text encoding resolved.
    virtual void Write() {
        _document.UpdateImageReactors();
        _document.UpdateDxfClasses(Configuration.ResetDxfClasses);
        if (!Configuration.WriteDynamicBlockData) DXF::UncountUnwrittenDynamicBlockData(_document);
        if (Configuration.UpdateDimensionsInModel) updateDimensions(*_document.ModelSpace());
        if (Configuration.UpdateDimensionsInBlocks) {
            for (const auto& record : _document.BlockRecords()->Entries()) {
                if (Vexutil::Text::EqualsIgnoreCase(record->Name(), Tables::BlockRecord::ModelSpaceName)) continue;
                updateDimensions(*record);
            }
        }
        _encoding = DxfOutputEncoding::ForHeader(*_document.Header, [this](const NotificationEventArgs& args) {
            triggerNotification(args.Message(), args.NotificationType(), args.Exception());
        });
    }

protected:
    // Every dimension of the record rebuilds its block, in entity order. A dimension whose geometry
    // cannot be built keeps the block it has, with a Warning, and the others are still rebuilt.
    void updateDimensions(Tables::BlockRecord& record) {
        for (const auto& entity : record.Entities().Items()) {
            auto* dimension = dynamic_cast<Entities::Dimension*>(entity.get());
            if (!dimension) continue;
            try {
                dimension->UpdateBlock();
            } catch (const std::exception& error) {
                triggerNotification("The block of dimension " + std::to_string(dimension->Handle()) +
                                        " could not be rebuilt: " + error.what(),
                                    NotificationType::Warning);
            }
        }
    }

    void triggerNotification(const std::string& message, NotificationType type, std::exception_ptr failure = nullptr) {
        if (!OnNotification.HasHandlers()) return;
        OnNotification.Raise(this, NotificationEventArgs(message, type, std::move(failure)));
    }

    // Passes a part's notification on unchanged, sender included.
    void triggerNotification(const void* sender, const NotificationEventArgs& args) { OnNotification.Raise(sender, args); }

    CadDocument& _document;
    std::shared_ptr<std::ostream> _stream;
    Vexutil::Text::EncodingPtr _encoding;
};

}  // namespace Draftel::IO
