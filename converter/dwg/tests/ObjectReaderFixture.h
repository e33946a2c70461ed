/*
 * Test fixture that runs the object reader over records composed in memory. A test first fills
 * `stream` and registers any classes, then calls the read method, and afterwards looks objects up
 * by handle or checks the collected notifications. The builder outlives the read because the
 * lookups go through it, while the reader itself is local to the call.
 */
#pragma once

// The object reader over a hand-made object stream of one version, with the notifications it gave.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ObjectRecordBuilder.h"
#include "draftel/CadDocument.h"
#include "draftel/dwg/builders/DwgDocumentBuilder.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"

namespace objectreading {

using namespace Draftel;
using namespace Draftel::IO;
using namespace Draftel::IO::DWG;
using records::Bits;
using records::ObjectStream;

struct Notice {
    // Equality covers both type and message, so a test can compare whole lists of notices.
    NotificationType type;
    std::string message;
    bool operator==(const Notice&) const = default;
};

// Lets the test framework print a notice in a failure message; the type appears as its number.
inline std::ostream& operator<<(std::ostream& out, const Notice& notice) {
    return out << static_cast<int>(notice.type) << " " << notice.message;
}

class ObjectReader : public ::testing::Test {
protected:
    explicit ObjectReader(ACadVersion version = ACadVersion::AC1015) : version(version), document(false) {
        document.Header = std::make_shared<CadHeader>(version);
    }

    // Builds a fresh builder on each call, but `notices`, `causes` and the document carry over, so
    // a second call in one test adds to what the first one left.
    void read(const std::vector<std::uint64_t>& queue, bool failsafe = true) {
        DwgReaderConfiguration configuration;
        configuration.Failsafe = failsafe;
        builder = std::make_unique<DwgDocumentBuilder>(version, document, configuration);
        builder->OnNotification.Subscribe(this, [this](const void*, const NotificationEventArgs& args) {
            notices.push_back({args.NotificationType(), args.Message()});
            // Filled only for notifications that carry an exception, so its indexes need not match
            // those of `notices`.
            if (args.Exception()) causes.push_back(causeOf(args.Exception()));
        });
        auto objects = DwgStreamReaders::DwgStreamReaderBase::GetStreamHandler(version,
                                                                               HugeMemoryStream(stream.bytes));
        // The map gives each handle its byte offset in the stream: the first record added sits at
        // 4, after the filler bytes.
        DwgObjectReader reader(version, *builder, std::move(objects), queue, ObjectMap(stream.map.begin(), stream.map.end()),
                               document.Classes());
        // The reader's own notifications join the builder's in one list, in order of arrival; both
        // subscriptions are in place before reading starts.
        reader.OnNotification.Subscribe(this, [this](const void*, const NotificationEventArgs& args) {
            notices.push_back({args.NotificationType(), args.Message()});
        });
        reader.Read();
    }

    // Gives null both for an unknown handle and for an object that is not a T. Call it only after
    // a read, since `builder` is null until then.
    template <typename T>
    std::shared_ptr<T> object(std::uint64_t handle) const {
        std::shared_ptr<Templates::CadTemplate> found;
        if (builder->TryGetObjectTemplate(handle, found)) return std::dynamic_pointer_cast<T>(found->CadObject());
        // Once the document is built, entity templates are gone and their entities stay filed.
        std::shared_ptr<Entities::Entity> entity;
        // Required by the lookup call; its result is not used here.
        std::optional<std::uint64_t> next;
        if (builder->TryGetEntityLink(handle, entity, next)) return std::dynamic_pointer_cast<T>(entity);
        return nullptr;
    }

    // Must run before the read, which hands the document's classes to the reader.
    void addClass(std::int16_t number, const std::string& name, bool isEntity) {
        auto dxfClass = std::make_shared<Classes::DxfClass>();
        dxfClass->ClassNumber = number;
        dxfClass->DxfName = name;
        dxfClass->IsAnEntity = isEntity;
        document.Classes().Add(dxfClass);
    }

    static std::string causeOf(const std::exception_ptr& error) {
        try {
            // An exception_ptr can only be inspected by rethrowing it, and it must not be null
            // here; anything not derived from std::exception gives "?".
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
            return "?";
        }
    }

    ACadVersion version;
    // Declared before `builder`, so it is still alive when the builder is destroyed.
    CadDocument document;
    ObjectStream stream;
    std::unique_ptr<DwgDocumentBuilder> builder;
    std::vector<Notice> notices;
    // The messages of the errors attached to the builder's notifications, in order.
    std::vector<std::string> causes;
};

}  // namespace objectreading
