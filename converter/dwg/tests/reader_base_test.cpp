/*
 * Exercises the services CadReaderBase gives its readers, through ProbeReader, a minimal reader
 * that opens them to the tests. Notifications reach a Recorder, which keeps what the handler
 * received so that sender, arguments and carried exception can be checked after the call. The
 * tests follow notifications and progress to the handler, the choice of a text encoding with its
 * fallback, and the release of the input stream by Dispose or by destruction.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <vector>

#include "draftel/Exceptions.h"
#include "draftel/dwg/readers/CadReaderBase.h"

namespace {

using Draftel::NotificationEventArgs;
using Draftel::NotificationType;
using Draftel::IO::CadReaderBase;
using Draftel::IO::ProgressEventArgs;

struct ProbeConfiguration {
    bool Failsafe = true;
    int Limit = 7;
};

// Read returns the base's own document unchanged, so a test can look at its initial state; the
// using declarations make the inherited members callable from outside the class.
class ProbeReader : public CadReaderBase<ProbeConfiguration> {
public:
    using CadReaderBase::CadReaderBase;

    std::shared_ptr<Draftel::CadDocument> Read() override { return _document; }
    std::shared_ptr<Draftel::CadHeader> ReadHeader() override { return std::make_shared<Draftel::CadHeader>(); }

    using CadReaderBase::getListedEncoding;
    using CadReaderBase::onNotificationEvent;
    using CadReaderBase::onProgressEvent;
    using CadReaderBase::triggerNotification;
    const Vexutil::Text::EncodingPtr& encoding() const { return _encoding; }
    // Takes over the caller's share of ownership, so after a std::move of the only pointer the
    // reader alone keeps the stream alive.
    void open(std::shared_ptr<std::iostream> stream) {
        _fileStream = std::make_unique<Vexutil::IO::StreamIO>(std::move(stream));
    }
};

// sender and args are raw addresses for identity checks; args may have been a temporary, so it
// must not be dereferenced after the call. The message is a copy and stays valid.
struct Received {
    const void* sender;
    const NotificationEventArgs* args;
    std::string message;
    NotificationType type;
    std::exception_ptr exception;
};

// The handler captures this, so a Recorder must stay in place and outlive the reader that calls
// it; the tests declare it first.
struct Recorder {
    std::vector<Received> calls;
    Draftel::NotificationEventHandler handler() {
        return [this](const void* sender, const NotificationEventArgs& args) {
            calls.push_back({sender, &args, args.Message(), args.NotificationType(), args.Exception()});
        };
    }
};

TEST(ReaderBase, StartsWithDefaultsAndTheGivenHandler) {
    Recorder recorder;
    ProbeReader reader(recorder.handler());
    EXPECT_TRUE(reader.Configuration.Failsafe);
    EXPECT_EQ(reader.Configuration.Limit, 7);
    ASSERT_NE(reader.Read(), nullptr);
    EXPECT_EQ(reader.Read()->ObjectCount(), 1u) << "a document without default entries holds only itself";
    // 65001 is the code page number of UTF-8.
    EXPECT_EQ(reader.encoding()->CodePageNumber(), 65001);
    reader.triggerNotification("hello", NotificationType::Warning);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].sender, &reader);
    EXPECT_EQ(recorder.calls[0].message, "hello");
    EXPECT_EQ(recorder.calls[0].type, NotificationType::Warning);
    EXPECT_EQ(recorder.calls[0].exception, nullptr);
}

// The calls must simply return: with nobody listening, neither a raised notification nor a relayed
// one with a null sender may fail.
TEST(ReaderBase, WithoutHandlerNotificationsAreDropped) {
    ProbeReader reader;
    reader.triggerNotification("dropped", NotificationType::Error,
                               std::make_exception_ptr(std::runtime_error("cause")));
    reader.onNotificationEvent(nullptr, NotificationEventArgs("relayed", NotificationType::None));
    EXPECT_FALSE(reader.OnNotification.HasHandlers());
}

TEST(ReaderBase, ListedEncodingOfAKnownCodePageWarnsNothing) {
    Recorder recorder;
    ProbeReader reader(recorder.handler());
    EXPECT_EQ(reader.getListedEncoding(1252)->EncodingName(), "Windows-1252");
    EXPECT_EQ(reader.getListedEncoding(936)->CodePageNumber(), 936);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST(ReaderBase, UnknownCodePageFallsBackToWindows1252WithAWarning) {
    Recorder recorder;
    ProbeReader reader(recorder.handler());
    const auto encoding = reader.getListedEncoding(31337);
    EXPECT_EQ(encoding->EncodingName(), "Windows-1252");
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].message, "Encoding with codee 31337 not found, using Windows-1252 as default");
    EXPECT_EQ(recorder.calls[0].type, NotificationType::Warning);
    ASSERT_NE(recorder.calls[0].exception, nullptr);
    // An exception_ptr can only be examined by rethrowing it.
    EXPECT_THROW(std::rethrow_exception(recorder.calls[0].exception), Draftel::NotSupportedException);
}

TEST(ReaderBase, RelaysNotificationsOfItsPartsAsItsOwn) {
    Recorder recorder;
    ProbeReader reader(recorder.handler());
    // Only the address is used: it plays a sender other than the reader, which the relay must
    // replace with the reader itself.
    int builder = 0;
    const NotificationEventArgs args("Table LAYER not found in the document", NotificationType::Warning);
    reader.onNotificationEvent(&builder, args);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].sender, &reader);
    EXPECT_EQ(recorder.calls[0].args, &args) << "the same arguments object is passed on";
}

TEST(ReaderBase, RelaysProgress) {
    ProbeReader reader;
    std::vector<std::pair<double, std::string>> seen;
    const void* seenSender = nullptr;
    reader.OnProgress.Subscribe(&seen, [&](const void* sender, const ProgressEventArgs& args) {
        seenSender = sender;
        seen.emplace_back(args.Current(), args.Stage());
    });
    int section = 0;
    reader.onProgressEvent(&section, ProgressEventArgs(0.5, "objects"));
    EXPECT_EQ(seenSender, &reader);
    EXPECT_EQ(seen, (std::vector<std::pair<double, std::string>>{{0.5, "objects"}}));
}

TEST(ReaderBase, AHandlerAddedTwiceIsCalledTwiceUntilRemoved) {
    Recorder recorder;
    ProbeReader reader;
    reader.OnNotification.Subscribe(&recorder, recorder.handler());
    reader.OnNotification.Subscribe(&recorder, recorder.handler());
    reader.triggerNotification("x", NotificationType::None);
    EXPECT_EQ(recorder.calls.size(), 2u);
    // Removes one registration, not both: two calls for "x" plus one for "y" make 3.
    reader.OnNotification.Unsubscribe(&recorder);
    reader.triggerNotification("y", NotificationType::None);
    EXPECT_EQ(recorder.calls.size(), 3u);
}

TEST(ReaderBase, DisposeReleasesTheInput) {
    auto stream = std::make_shared<std::stringstream>("AC1015");
    // A weak_ptr observes without owning, so it expires once the reader lets go of the stream.
    std::weak_ptr<std::stringstream> watch = stream;
    {
        ProbeReader reader;
        reader.open(std::move(stream));
        EXPECT_FALSE(watch.expired());
        reader.Dispose();
        // The reader still exists at this point, so Dispose alone must have released the stream.
        EXPECT_TRUE(watch.expired());
    }
    auto again = std::make_shared<std::stringstream>("AC1018");
    watch = again;
    {
        ProbeReader reader;
        reader.open(std::move(again));
    }
    EXPECT_TRUE(watch.expired()) << "destroying the reader releases its input too";
}

}  // namespace
