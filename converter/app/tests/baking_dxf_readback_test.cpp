/*
 * Bakes the mechanical drawing fixture, writes it as DXF and has a Python script built on ezdxf
 * compare the file with expected kinds and extents for each layer. The reader shares no code with
 * the writer, so a mistake made on both sides of this program cannot hide. Without Python or ezdxf
 * the test skips instead of failing.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BakedDrawing.h"
#include "draftel/CadHeader.h"
#include "draftel/dxf/DxfWriter.h"

using namespace BakingFixtures;
namespace fs = std::filesystem;

namespace {

bool independentReaderAvailable() {
    if (!fs::exists(TARNVALE_PYTHON)) return false;
    // The import is tried because an interpreter alone is not enough; its exit status is 0 only
    // when ezdxf loads.
    const std::string command = std::string(TARNVALE_PYTHON) + " -c 'import ezdxf' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// Runs the checker; empty when the file matches, else what it found (or why it could not run).
std::string differencesFrom(const std::string& path, const std::string& expectedJson) {
    // Single quotes keep the shell from touching the JSON's double quotes and braces, so neither
    // argument may contain a single quote itself.
    const std::string command = std::string(TARNVALE_PYTHON) + " " + TARNVALE_BAKED_DXF_CHECK_SCRIPT + " '" + path +
                                "' '" + expectedJson + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return "cannot start " + command;
    std::string out;
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
    // Released first so that the pipe is closed once, here, where its status can be read.
    const int status = pclose(pipe.release());
    // An empty result means a match, so a silent failure needs a text of its own.
    if (status != 0 && out.empty()) out = "the checker failed with status " + std::to_string(status);
    return out;
}

// Model space of the baked mechanical drawing, layer by layer: kinds in order, and the extents of
// everything but the texts.
constexpr const char* expectedLayers = R"({
  "0": {"kinds": ["LINE"], "extents": [-10, -10, -9, -10]},
  "Mech": {"kinds": ["CIRCLE", "CIRCLE", "ARC", "ARC", "LWPOLYLINE", "LWPOLYLINE", "SOLID", "SOLID", "LWPOLYLINE",
                     "LWPOLYLINE", "TEXT", "TEXT", "TEXT", "TEXT", "CIRCLE"], "extents": [-1, -6, 132, 24]},
  "Frames": {"kinds": ["LWPOLYLINE", "LWPOLYLINE", "CIRCLE", "LINE", "LINE", "TEXT"], "extents": [0, 0, 30, 10]},
  "Welds": {"kinds": ["LWPOLYLINE", "ARC", "ARC"], "extents": [0, 3, 20, 8]}
})";

TEST(BakedDrawingReadBack, IndependentReaderFindsThePlainEntities) {
    if (!independentReaderAvailable()) GTEST_SKIP() << "the independent DXF reader (python3-ezdxf) is not installed";
    for (const Draftel::ACadVersion version : {Draftel::ACadVersion::AC1015, Draftel::ACadVersion::AC1032}) {
        SCOPED_TRACE(Draftel::ToString(version));
        MechanicalDrawing drawing;
        drawing.Document.Header->SetVersion(version);
        ASSERT_EQ(DrawingProxyBaker::Bake(drawing.Document), 24);

        auto stream = std::make_shared<std::ostringstream>();
        Draftel::IO::DxfWriter::Write(stream, drawing.Document, false, nullptr, nullptr);
        const fs::path path = fs::temp_directory_path() / ("plintor-baked-" + std::to_string(getpid()) + "-" +
                                                           Draftel::ToString(version) + ".dxf");
        // The unnamed stream closes at the end of this statement, so the checker reads a complete
        // file.
        std::ofstream(path, std::ios::binary) << stream->str();
        EXPECT_EQ(differencesFrom(path.string(), expectedLayers), "");
        fs::remove(path);
    }
}

}  // namespace
