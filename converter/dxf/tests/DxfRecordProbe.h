#pragma once

// Writes single records through a real section writer over the ASCII stream and reads the output
// back as (code, value) groups, so that record tests compare groups rather than text layout.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "draftel/CadDocument.h"
#include "draftel/dxf/DxfAsciiWriter.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"

namespace DxfRecordProbe {

using Groups = std::vector<std::pair<int, std::string>>;

// The groups of ASCII DXF text: a code line (blanks trimmed) and a value line, each ending in CR LF.
inline Groups ParseGroups(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "output does not end in CR LF: " << text.substr(start);
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (lines.size() % 2 != 0) ADD_FAILURE() << "a code line without its value";
    Groups groups;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) groups.emplace_back(std::stoi(lines[i]), lines[i + 1]);
    return groups;
}

// The groups from the first (code, value) pair on, up to but not including the next group with
// code `until` (or to the end); empty when the pair is absent.
inline Groups Slice(const Groups& groups, int code, const std::string& value, int until = -1) {
    Groups out;
    bool inside = false;
    for (const auto& group : groups) {
        if (!inside && group.first == code && group.second == value) {
            inside = true;
        } else if (inside && group.first == until) {
            break;
        }
        if (inside) out.push_back(group);
    }
    return out;
}

inline int CountOf(const Groups& groups, int code, const std::string& value) {
    int count = 0;
    for (const auto& group : groups) count += group.first == code && group.second == value ? 1 : 0;
    return count;
}

// The names (group 0) of the records in the output, in order.
inline std::vector<std::string> RecordNames(const Groups& groups) {
    std::vector<std::string> names;
    for (const auto& group : groups) {
        if (group.first == 0) names.push_back(group.second);
    }
    return names;
}

inline bool HasCode(const Groups& groups, int code) {
    for (const auto& group : groups) {
        if (group.first == code) return true;
    }
    return false;
}

// A drawing with its defaults at the given version, and one OBJECTS section writer over it whose
// notifications are collected.
class Probe {
public:
    explicit Probe(Draftel::ACadVersion version = Draftel::ACadVersion::AC1015) {
        Document.Header->SetVersion(version);
    }

    Draftel::CadDocument Document;
    Draftel::IO::DxfWriterConfiguration Configuration;
    Draftel::IO::CadObjectHolder Holder;
    std::vector<std::pair<Draftel::NotificationType, std::string>> Notifications;
    bool WriteOptional = true;

    // Runs the body against a fresh section writer and returns what it wrote.
    template <typename Body>
    Groups Write(Body&& body) {
        auto output = std::make_shared<std::ostringstream>();
        Draftel::IO::DxfAsciiWriter writer(output, Vexutil::Text::TextEncoding::Windows1252());
        writer.SetWriteOptional(WriteOptional);
        Draftel::IO::DXF::DxfObjectsSectionWriter section(writer, Document, Holder, Configuration);
        section.OnNotification.Subscribe(this, [this](const void*, const Draftel::NotificationEventArgs& args) {
            Notifications.emplace_back(args.NotificationType(), args.Message());
        });
        body(section);
        writer.Flush();
        return ParseGroups(output->str());
    }

    // One complete entity record (name line, common groups, record, extended data) or nothing.
    Groups WriteEntity(Draftel::Entities::Entity& entity) {
        return Write([&](Draftel::IO::DXF::DxfSectionWriterBase& section) { section.writeEntity(entity); });
    }

    // The groups of an entity's record from its first subclass marker after "AcDbEntity" on.
    Groups WriteRecord(Draftel::Entities::Entity& entity) {
        const Groups all = WriteEntity(entity);
        Groups out;
        bool afterEntity = false;
        bool inside = false;
        for (const auto& group : all) {
            if (inside) {
                out.push_back(group);
            } else if (group.first == 100 && group.second == "AcDbEntity") {
                afterEntity = true;
            } else if (afterEntity && group.first == 100) {
                inside = true;
                out.push_back(group);
            }
        }
        return out;
    }
};

// A handle as the file writes it: upper-case hexadecimal.
inline std::string hex(std::uint64_t handle) {
    char text[32];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(handle));
    return text;
}

// The object's record from its first subclass marker on (the common groups left out).
inline Groups record(Probe& probe, Draftel::CadObject& object) {
    const Groups all =
        probe.Write([&](Draftel::IO::DXF::DxfObjectsSectionWriter& section) { section.writeObject(object); });
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].first == 100) return Groups(all.begin() + static_cast<std::ptrdiff_t>(i), all.end());
    }
    return {};
}

}  // namespace DxfRecordProbe
