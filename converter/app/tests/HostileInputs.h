#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Damaged drawings rebuilt from the corpus with a fixed seed: the kinds of damage a disk, a transfer
// or a hostile sender leaves. The tests and the benchmark use the same table.
namespace PlintorTesting {

using HostileBytes = std::vector<std::uint8_t>;

struct HostileInput {
    std::string name;    // source drawing and kind of damage
    HostileBytes bytes;
    // A part of the failure line the case must end with; empty when it may convert or fail.
    std::string expectedFailure;
    // A part of a warning line of a case that must convert; empty for none.
    std::string expectedWarning;
};

inline std::filesystem::path CorpusFolder() {
    const char* configured = std::getenv("TARNVALE_CORPUS");
    return configured && *configured ? std::filesystem::path(configured) : std::filesystem::path("../shared/corpus");
}

inline HostileBytes ReadCorpusFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    return HostileBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// One small drawing of every version.
inline const std::vector<std::string>& HostileSources() {
    static const std::vector<std::string> sources = {
        "AC1012/synth_lrd__v.dwg",       "AC1014/lrd__v.dwg",          "AC1015/synth_gbk_R2000.dwg",
        "AC1018/ngs__ellipse_2004.dwg",  "AC1021/ngs__ellipse_2007.dwg", "AC1024/ngs__ellipse_2010.dwg",
        "AC1027/ngs__ellipse_2013.dwg",  "AC1032/lrd__sample_2018.dwg"};
    return sources;
}

namespace hostile_detail {

// Raw engine output only: the standard distributions differ between library implementations, and
// the table must be the same everywhere.
inline std::size_t below(std::mt19937& random, std::size_t bound) { return bound == 0 ? 0 : random() % bound; }

inline HostileBytes flipBits(HostileBytes bytes, std::mt19937& random) {
    for (int i = 0; i < 8; ++i) bytes[below(random, bytes.size())] ^= static_cast<std::uint8_t>(1u << below(random, 8));
    return bytes;
}

inline HostileBytes byteRun(HostileBytes bytes, std::mt19937& random) {
    const std::size_t length = 16 + below(random, 49);
    const std::size_t at = below(random, bytes.size() - std::min(bytes.size(), length));
    const std::uint8_t values[] = {0x00, 0xFF, static_cast<std::uint8_t>(random())};
    const std::uint8_t value = values[below(random, 3)];
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), std::min(length, bytes.size() - at), value);
    return bytes;
}

inline HostileBytes truncated(HostileBytes bytes, std::mt19937& random) {
    bytes.resize(bytes.size() / 10 + below(random, bytes.size() * 8 / 10));
    return bytes;
}

// A chunk copied over another place, as a bad sector remap or a botched edit leaves it.
inline HostileBytes movedChunk(HostileBytes bytes, std::mt19937& random) {
    const std::size_t length = std::min(bytes.size() / 4, 256 + below(random, 1793));
    const std::size_t from = below(random, bytes.size() - length);
    const std::size_t to = below(random, bytes.size() - length);
    const HostileBytes chunk(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                             bytes.begin() + static_cast<std::ptrdiff_t>(from + length));
    std::copy(chunk.begin(), chunk.end(), bytes.begin() + static_cast<std::ptrdiff_t>(to));
    return bytes;
}

// Four aligned words set to sizes and counts far beyond the file.
inline HostileBytes inflatedSizes(HostileBytes bytes, std::mt19937& random) {
    const std::uint32_t sizes[] = {0x7FFFFFF0u, 0xFFFFFFFFu, 0x01000000u, 0x00100000u};
    for (int i = 0; i < 4; ++i) {
        const std::size_t at = below(random, bytes.size() / 4) * 4;
        const std::uint32_t value = sizes[below(random, 4)];
        for (std::size_t k = 0; k < 4 && at + k < bytes.size(); ++k) bytes[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
    }
    return bytes;
}

}  // namespace hostile_detail

// The table; empty when the corpus is absent. Random damage of each kind to each source, then three
// placed cases: one changed byte of the AC1027 Constraints drawing, which makes a section of its
// paged container claim about a gigabyte of empty pages (refused by the bound of a section's pages
// by what the file holds), and NaN coordinates in an entity and in a table entry.
inline std::vector<HostileInput> BuildHostileInputs(const std::filesystem::path& corpus = CorpusFolder()) {
    using Mutation = HostileBytes (*)(HostileBytes, std::mt19937&);
    const std::pair<const char*, Mutation> mutations[] = {
        {"bit flips", hostile_detail::flipBits},     {"byte run", hostile_detail::byteRun},
        {"truncation", hostile_detail::truncated},   {"moved chunk", hostile_detail::movedChunk},
        {"inflated sizes", hostile_detail::inflatedSizes}};
    std::vector<HostileInput> table;
    std::mt19937 random(20261216u);
    for (const std::string& source : HostileSources()) {
        const HostileBytes original = ReadCorpusFile(corpus / source);
        if (original.size() < 2048) return {};
        for (const auto& [kind, mutate] : mutations) {
            table.push_back({source + ", " + kind, mutate(original, random), "", ""});
        }
    }
    HostileBytes constraints = ReadCorpusFile(corpus / "AC1027/lrd__Constraints.dwg");
    if (constraints.size() <= 0x8078) return {};
    constraints[0x8078] = 0x3F;
    table.push_back({"AC1027/lrd__Constraints.dwg, page count beyond the file", std::move(constraints),
                     "pages that the file holds", ""});

    // Twelve 0xFF bytes hold 64 set bits at every bit offset: a raw double read inside them is NaN.
    struct Run {
        const char* source;
        std::size_t at;
        const char* warning;
    };
    const Run runs[] = {
        {"AC1015/lrd__sample_2000.dwg", 0x49B0,
         "Entity Draftel.Entities.LwPolyline with handle 143 has a value (group code 10) that is not a finite "
         "number; the entity is left out"},
        {"AC1014/lrd__v.dwg", 0x10F0, "Group code 10 of a VPORT record is not a finite number; the value is left out"}};
    for (const Run& run : runs) {
        HostileBytes bytes = ReadCorpusFile(corpus / run.source);
        if (bytes.size() < run.at + 12) return {};
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(run.at), 12, std::uint8_t{0xFF});
        table.push_back({std::string(run.source) + ", NaN coordinates", std::move(bytes), "", run.warning});
    }
    return table;
}

// The drawings that corpus mutants are made from: every drawing the corpus lists except its
// benchmark drawings, in the list's order; empty when the corpus or its list is absent.
inline std::vector<std::string> MutantSources(const std::filesystem::path& corpus = CorpusFolder()) {
    std::ifstream manifest(corpus / "MANIFEST.tsv");
    std::vector<std::string> sources;
    std::string line;
    std::getline(manifest, line);  // the column names
    while (std::getline(manifest, line)) {
        std::vector<std::string> columns;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
            columns.push_back(line.substr(start, tab - start));
        }
        columns.push_back(line.substr(start));
        if (columns.size() < 7 || !columns[0].ends_with(".dwg") || columns[6].rfind("performance", 0) == 0) continue;
        sources.push_back(columns[0]);
    }
    return sources;
}

struct HostileMutant {
    std::string name;  // index, source drawing and kinds of damage
    HostileBytes bytes;
};

// Mutant number `index` of the fixed, seeded set: the same bytes for the same index, source bytes
// and seed on every machine, whatever else was made before. One to three kinds of damage each.
inline HostileMutant MutantOf(std::size_t index, const std::string& source, const HostileBytes& original,
                              std::uint32_t seed = 20261217u) {
    using Mutation = HostileBytes (*)(HostileBytes, std::mt19937&);
    const std::pair<const char*, Mutation> mutations[] = {
        {"bit flips", hostile_detail::flipBits},     {"byte run", hostile_detail::byteRun},
        {"truncation", hostile_detail::truncated},   {"moved chunk", hostile_detail::movedChunk},
        {"inflated sizes", hostile_detail::inflatedSizes}};
    std::seed_seq sequence{seed, static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(index >> 32)};
    std::mt19937 random(sequence);
    HostileMutant mutant{"mutant " + std::to_string(index) + ": " + source, original};
    const std::size_t kinds = 1 + hostile_detail::below(random, 3);
    for (std::size_t k = 0; k < kinds && mutant.bytes.size() >= 2048; ++k) {
        const auto& [kind, mutate] = mutations[hostile_detail::below(random, std::size(mutations))];
        mutant.name += k == 0 ? ", " : " + ";
        mutant.name += kind;
        mutant.bytes = mutate(std::move(mutant.bytes), random);
    }
    return mutant;
}

}  // namespace PlintorTesting
