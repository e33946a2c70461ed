#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "draftel/CadDocument.h"
#include "draftel/CadHeader.h"
#include "draftel/Notification.h"
#include "draftel/io/NotificationEvent.h"
#include "draftel/dwg/readers/ProgressEventArgs.h"
#include "draftel/io/StreamIO.h"
#include "draftel/io/TextEncoding.h"

namespace Draftel::IO {

// The text encoding of a Windows code page for a reader; Windows-1252 with a Warning when the
// platform has none. `notify` receives the Warning's message and the error that caused it.
Vexutil::Text::EncodingPtr ListedEncodingOrWindows1252(
    int codePage, const std::function<void(const std::string&, std::exception_ptr)>& notify);

// What every drawing reader shares: its configuration, the document it fills, its input, the text
// encoding of the drawing, and the events through which it reports to its caller.
//
// TConfiguration is the reader's configuration type; it must have a default constructor.
template <typename TConfiguration>
class CadReaderBase {
public:
    // Creates the default configuration, an empty document without default entries and the UTF-8
    // encoding, in that order, then subscribes `notification` (when given) to OnNotification.
    explicit CadReaderBase(NotificationEventHandler notification = nullptr)
        : Configuration(), _document(std::make_shared<CadDocument>(false)), _encoding(utf8()) {
        OnNotification.Subscribe(this, std::move(notification));
    }

    virtual ~CadReaderBase() { Dispose(); }

    CadReaderBase(const CadReaderBase&) = delete;
    CadReaderBase& operator=(const CadReaderBase&) = delete;

    // Recoverable problems and remarks; the sender is always this reader.
    NotificationEvent OnNotification;
    ProgressEvent OnProgress;
    // May be replaced or edited before reading.
    TConfiguration Configuration;

    // Releases the input; the reader reads nothing afterwards.
    void Dispose() { _fileStream.reset(); }

    // Reads the whole drawing and returns the document.
    virtual std::shared_ptr<CadDocument> Read() = 0;
    // Reads the header only.
    virtual std::shared_ptr<CadHeader> ReadHeader() = 0;

protected:
    // The text encoding of a Windows code page number; an unavailable one gives Windows-1252 and the
    // Warning "Encoding with codee " + number + " not found, using Windows-1252 as default".
    Vexutil::Text::EncodingPtr getListedEncoding(int codePage) {
        return ListedEncodingOrWindows1252(codePage, [this](const std::string& message, std::exception_ptr error) {
            triggerNotification(message, NotificationType::Warning, std::move(error));
        });
    }

    // Relays a notification of one of the reader's parts (builder, section readers) with the reader
    // as sender and the same arguments.
    void onNotificationEvent(const void* /*sender*/, const NotificationEventArgs& args) {
        OnNotification.Raise(this, args);
    }

    void onProgressEvent(const void* /*sender*/, const ProgressEventArgs& args) { OnProgress.Raise(this, args); }

    // Raises a notification of the reader itself.
    void triggerNotification(const std::string& message, NotificationType type,
                             std::exception_ptr exception = nullptr) {
        if (!OnNotification.HasHandlers()) return;
        OnNotification.Raise(this, NotificationEventArgs(message, type, std::move(exception)));
    }

    std::unique_ptr<Vexutil::IO::StreamIO> _fileStream;
    std::shared_ptr<CadDocument> _document;
    Vexutil::Text::EncodingPtr _encoding;

private:
    static Vexutil::Text::EncodingPtr utf8() { return Vexutil::Text::TextEncoding::GetPlatformEncoding(65001); }
};

}  // namespace Draftel::IO
