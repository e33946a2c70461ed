#pragma once

#include <memory>
#include <ostream>
#include <type_traits>

#include "draftel/CadDocument.h"
#include "draftel/io/NotificationEvent.h"
#include "draftel/dxf/CadWriterConfiguration.h"
#include "draftel/dxf/DxfOutputEncoding.h"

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

    // The preparation: image reactors rebuilt, class list recounted (or rebuilt) and the output's
    // text encoding resolved.
    virtual void Write() {
        _document.UpdateImageReactors();
        _document.UpdateDxfClasses(Configuration.ResetDxfClasses);
        _encoding = DxfOutputEncoding::ForHeader(*_document.Header, [this](const NotificationEventArgs& args) {
            triggerNotification(args.Message(), args.NotificationType(), args.Exception());
        });
    }

protected:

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
