// Drawings made in code, written with the DXF writer and read back by an independent reader
// (Debian's python3-ezdxf): the file must load, its audit must find no errors, and the model space
// must hold what was put there.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include "draftel/CadDocument.h"
#include "draftel/Entities/Arc.h"
#include "draftel/Entities/AttributeBase.h"
#include "draftel/Entities/Ellipse.h"
#include "draftel/Entities/Face3D.h"
#include "draftel/Entities/Insert.h"
#include "draftel/Entities/Leader.h"
#include "draftel/Entities/MultiLeader.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/LwPolyline.h"
#include "draftel/Entities/MText.h"
#include "draftel/Entities/Point.h"
#include "draftel/Entities/PolyfaceMesh.h"
#include "draftel/Entities/PolygonMesh.h"
#include "draftel/Entities/Polyline.h"
#include "draftel/Entities/Ray.h"
#include "draftel/Entities/Solid.h"
#include "draftel/Entities/TextEntity.h"
#include "draftel/Entities/Tolerance.h"
#include "draftel/Entities/XLine.h"
#include "draftel/Objects/Group.h"
#include "draftel/Objects/Collections/GroupCollection.h"
#include "draftel/Objects/XRecord.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/dxf/DxfWriter.h"

using namespace Draftel;
using namespace Draftel::Entities;
using Vexmath::XY;
using Vexmath::XYZ;

namespace {

// The full path fixes the interpreter, whichever python3 comes first on the PATH.
constexpr const char* python = "/usr/bin/python3";

// Reads the file, audits it and prints "errors N", then "TYPE count" per model-space type and one
// "text ..." line per TEXT, MTEXT and ATTRIB value.
constexpr const char* checker = R"PY(
import sys, collections
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
for error in auditor.errors:
    print("error", error.message)
counts = collections.Counter(e.dxftype() for e in doc.modelspace())
for name, count in sorted(counts.items()):
    print(name, count)
for e in doc.modelspace():
    if e.dxftype() in ("TEXT", "MTEXT"):
        print("text", e.dxf.text if e.dxftype() == "TEXT" else e.text)
    if e.dxftype() == "INSERT":
        for attrib in e.attribs:
            print("text", attrib.dxf.tag + "=" + attrib.dxf.text)
    if e.dxftype() == "POLYLINE":
        print("vertices", len(e.vertices))
print("groups", len(doc.groups))
)PY";

// A missing interpreter and a missing package both give a nonzero status, so either one counts as
// absent. The output is discarded to keep the test log readable.
bool ezdxfPresent() {
    return std::system((std::string(python) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0;
}

// Puts the script and the drawing into a temporary folder, runs the interpreter on them and
// returns what it prints. Error output is merged in, so a Python traceback ends up in the report
// that failing checks display. If the process cannot be started the result is empty, and the check
// for "errors 0" then fails.
std::string runChecker(const std::string& dxf) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dxf-records-" + std::to_string(::getpid()));
    // The process id in the folder's name keeps test processes that run side by side from
    // overwriting each other's files.
    std::filesystem::create_directories(folder);
    const std::filesystem::path script = folder / "check.py";
    const std::filesystem::path file = folder / "drawing.dxf";
    // Both streams are temporaries that close at the end of their statement, so the files are
    // complete before the interpreter opens them.
    std::ofstream(script) << checker;
    // Binary mode leaves the bytes as the writer made them, whichever encoding and line ends they
    // use.
    std::ofstream(file, std::ios::binary) << dxf;
    std::string output;
    if (FILE* pipe = ::popen((std::string(python) + " " + script.string() + " " + file.string() + " 2>&1").c_str(), "r")) {
        // One read takes at most 511 characters; a longer line arrives in pieces that are joined
        // again in the output.
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        ::pclose(pipe);
    }
    std::filesystem::remove_all(folder);
    return output;
}

// Builds a block with a line and one attribute definition and adds it to the document. The
// definition matters to the caller: an insert of this block receives its attribute NO from it.
std::shared_ptr<Tables::BlockRecord> titleBlock(CadDocument& document) {
    auto block = std::make_shared<Tables::BlockRecord>("TITLE");
    document.BlockRecords()->Add(block);
    block->Entities().Add(std::make_shared<Line>(XYZ(0, 0, 0), XYZ(10, 0, 0)));
    auto definition = std::make_shared<AttributeDefinition>();
    definition->Tag = "NO";
    definition->Prompt = "Number";
    // Differs from the value the insert sets later, so the report shows which of the two was
    // written for the attribute.
    definition->Value = "?";
    block->Entities().Add(definition);
    return block;
}

// One entity of every kind the records cover, in model space.
void fill(CadDocument& document) {
    auto& space = document.ModelSpace()->Entities();
    space.Add(std::make_shared<Line>(XYZ(0, 0, 0), XYZ(100, 50, 0)));
    auto circle = std::make_shared<Circle>();
    circle->Center = XYZ(5, 5, 0);
    circle->SetRadius(2);
    space.Add(circle);
    auto arc = std::make_shared<Arc>();
    arc->SetRadius(3);
    // The arc runs from -90 to 90 degrees, so it starts at a negative angle and passes through
    // zero.
    arc->StartAngle = -std::numbers::pi / 2;
    arc->EndAngle = std::numbers::pi / 2;
    space.Add(arc);
    auto ellipse = std::make_shared<Ellipse>();
    ellipse->MajorAxisEndPoint = XYZ(4, 0, 0);
    // With a major axis of length 4 this gives a minor axis of length 2.
    ellipse->SetRadiusRatio(0.5);
    space.Add(ellipse);
    space.Add(std::make_shared<Point>(XYZ(1, 1, 0)));
    auto ray = std::make_shared<Ray>();
    ray->Direction = XYZ(1, 0, 0);
    space.Add(ray);
    auto xline = std::make_shared<XLine>();
    xline->Direction = XYZ(0, 1, 0);
    space.Add(xline);
    auto face = std::make_shared<Face3D>();
    face->SecondCorner = XYZ(1, 0, 0);
    face->ThirdCorner = XYZ(1, 1, 1);
    // Repeating the third corner makes the face a triangle, although its record has room for four
    // corners.
    face->FourthCorner = XYZ(1, 1, 1);
    face->Flags = InvisibleEdgeFlags::First | InvisibleEdgeFlags::Third;
    space.Add(face);
    auto solid = std::make_shared<Solid>();
    solid->SecondCorner = XYZ(2, 0, 0);
    // DXF orders the corners of a solid in a zigzag, so the third lies above the first and the
    // fourth above the second. These four points give a square; in outline order they would give a
    // bow tie.
    solid->ThirdCorner = XYZ(0, 2, 0);
    solid->FourthCorner = XYZ(2, 2, 0);
    space.Add(solid);

    auto lwpolyline = std::make_shared<LwPolyline>();
    lwpolyline->Vertices = {LwPolyline::Vertex(XY(0, 0)), LwPolyline::Vertex(XY(5, 0)), LwPolyline::Vertex(XY(5, 5))};
    // The bulge belongs to the segment that starts at this vertex, from (5, 0) to (5, 5). It is
    // the tangent of a quarter of the arc's angle, so 0.5 bends the segment by about 106 degrees.
    lwpolyline->Vertices[1].Bulge = 0.5;
    lwpolyline->Flags = LwPolylineFlags::Closed;
    space.Add(lwpolyline);
    auto polyline2d = std::make_shared<Polyline2D>();
    // From here on, vertices are entities of their own, added to a polyline that is already in
    // model space.
    space.Add(polyline2d);
    for (int i = 0; i < 3; ++i) {
        auto vertex = std::make_shared<Vertex2D>();
        vertex->Location = XYZ(i, i * i, 0);
        // Gives the widths 0, 0.1 and 0.2, so the vertices differ in more than their location.
        vertex->StartWidth = 0.1 * i;
        polyline2d->Vertices().Add(vertex);
    }
    auto polyline3d = std::make_shared<Polyline3D>();
    space.Add(polyline3d);
    for (int i = 0; i < 2; ++i) {
        auto vertex = std::make_shared<Vertex3D>();
        vertex->Location = XYZ(i, 0, i);
        polyline3d->Vertices().Add(vertex);
    }
    auto polyface = std::make_shared<PolyfaceMesh>();
    space.Add(polyface);
    for (const XYZ& corner : {XYZ(0, 0, 0), XYZ(1, 0, 0), XYZ(0, 1, 0)}) {
        auto vertex = std::make_shared<VertexFaceMesh>();
        vertex->Location = corner;
        polyface->Vertices().Add(vertex);
    }
    auto faceRecord = std::make_shared<VertexFaceRecord>();
    // Face indices count from 1, so 1, 2 and 3 mean the three corners in the order they were added
    // above.
    faceRecord->Index1 = 1;
    faceRecord->Index2 = 2;
    faceRecord->Index3 = 3;
    polyface->Faces().Add(faceRecord);
    auto mesh = std::make_shared<PolygonMesh>();
    // A mesh of 2 by 2 needs exactly four vertices, which the loop below supplies; changing one
    // count means changing the corners too.
    mesh->MVertexCount = 2;
    mesh->NVertexCount = 2;
    space.Add(mesh);
    for (const XYZ& corner : {XYZ(0, 0, 0), XYZ(1, 0, 0), XYZ(0, 1, 0), XYZ(1, 1, 1)}) {
        auto vertex = std::make_shared<PolygonMeshVertex>();
        vertex->Location = corner;
        mesh->Vertices().Add(vertex);
    }
    // A polyline that lost its vertices is left out instead of leaving its head open.
    space.Add(std::make_shared<Polyline2D>());

    auto text = std::make_shared<TextEntity>();
    // The Chinese characters exercise the encoding: code page bytes in the older versions, UTF-8
    // in the newest one tested.
    text->Value = "工艺 text";
    text->HorizontalAlignment = TextHorizontalAlignment::Center;
    // Centered text is placed by its alignment point, so this has to be set along with the
    // alignment.
    text->AlignmentPoint = XYZ(10, 0, 0);
    space.Add(text);
    auto mtext = std::make_shared<MText>();
    // At 300 + 5 = 305 characters the value exceeds the 250 that DXF puts into one MTEXT chunk, so
    // it has to be split on writing and come back whole.
    mtext->Value = std::string(300, 'm') + "\\Pend";
    mtext->RectangleWidth = 40;
    space.Add(mtext);
    auto tolerance = std::make_shared<Tolerance>();
    tolerance->Text = "{\\Fgdt;j}%%v0.1";
    tolerance->Direction = XYZ(1, 0, 0);
    space.Add(tolerance);

    auto leader = std::make_shared<Leader>();
    leader->Vertices = {XYZ(0, 0, 0), XYZ(5, 5, 0), XYZ(10, 5, 0)};
    leader->HorizontalDirection = XYZ(-1, 0, 0);
    space.Add(leader);
    auto multiLeader = std::make_shared<MultiLeader>();
    multiLeader->ContentType = LeaderContentType::MText;
    // A reference to the context the entity already has, so the settings below go straight into
    // the multileader.
    auto& context = *multiLeader->ContextData();
    context.HasTextContents = true;
    context.TextLabel = "Note";
    context.ScaleFactor = 1;
    context.TextHeight = 0.18;
    context.TextNormal = XYZ(0, 0, 1);
    context.Direction = XYZ(1, 0, 0);
    context.TextLocation = XYZ(12, 6, 0);
    // The geometry is nested: the context holds a leader root with its connection point, and the
    // root holds a line with its own points. Both levels are filled before the multileader enters
    // model space.
    auto root = std::make_shared<Objects::MultiLeaderObjectContextData::LeaderRoot>();
    root->ConnectionPoint = XYZ(11, 6, 0);
    root->Direction = XYZ(1, 0, 0);
    auto line = std::make_shared<Objects::MultiLeaderObjectContextData::LeaderLine>();
    line->Points = {XYZ(8, 2, 0)};
    root->Lines.push_back(line);
    context.LeaderRoots.push_back(root);
    space.Add(multiLeader);

    auto insert = std::make_shared<Insert>(titleBlock(document));
    space.Add(insert);
    insert->InsertPoint = XYZ(20, 20, 0);
    insert->Rotation = std::numbers::pi / 2;
    // The attribute came with the block's definition; giving it a value here is what makes the
    // report print NO=A-17.
    for (const auto& attribute : insert->Attributes().Items()) attribute->Value = "A-17";

    auto group = std::make_shared<Objects::Group>("OUTLINE");
    document.Groups()->Add(group);
    // Both members are already in model space, so the group refers to entities that are written
    // with the drawing.
    group->Add(circle);
    group->Add(arc);

    // Hangs an xrecord on an entity, which makes the writer carry an extension dictionary from the
    // entities section over to the objects section.
    auto extension = circle->CreateExtendedDictionary();
    auto record = std::make_shared<Objects::XRecord>("NOTE");
    record->CreateEntry(1, std::string("kept"));
    record->CreateEntry(10, XYZ(1, 2, 3));
    // Points at another entity of the drawing, so the file contains a handle that must lead to a
    // written record.
    record->CreateEntry(330, std::shared_ptr<CadObject>(arc));
    extension->Add(record);
}

// The result is a string of raw bytes whose encoding depends on the document's version, so it has
// to be saved without conversion.
std::string write(CadDocument& document) {
    auto output = std::make_shared<std::ostringstream>();
    std::vector<std::string> warnings;
    Draftel::IO::DxfWriter::Write(output, document, false, nullptr,
                                  [&](const void*, const NotificationEventArgs& args) { warnings.push_back(args.Message()); });
    return output->str();
}

}  // namespace

class DxfRecordsEzdxf : public ::testing::TestWithParam<ACadVersion> {};

TEST_P(DxfRecordsEzdxf, EveryRecordKindLoadsWithoutAuditErrors) {
    // A machine without the package skips the test instead of failing it, since the reader is an
    // outside tool.
    if (!ezdxfPresent()) GTEST_SKIP() << "python3-ezdxf is not installed for " << python;
    CadDocument document;
    // The version has to be set before writing, as it decides between the code page and UTF-8.
    document.Header->SetVersion(GetParam());
    // Before AC1021 the text is written in the drawing's code page, which must hold the Chinese text.
    document.Header->CodePage = "ANSI_936";
    fill(document);
    const std::string report = runChecker(write(document));

    std::map<std::string, std::string> values;
    std::vector<std::string> texts;
    // Holds one count for each polyline in model space order: 3 for the 2D and 2 for the 3D one, 3
    // corners plus 1 face record for the polyface, and 2 x 2 = 4 for the mesh.
    std::vector<std::string> vertexCounts;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        // Splitting at the first space keeps later spaces in the value: "text NO=A-17" gives the
        // key text and the value NO=A-17. A line without a space becomes a key with an empty
        // value.
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (key == "text") {
            texts.push_back(value);
        } else if (key == "vertices") {
            vertexCounts.push_back(value);
        } else {
            values[key] = value;
        }
    }
    // Stops here on failure, because counts from a drawing that did not load say nothing. If the
    // script broke off early the key is missing, reads as an empty string and fails as well.
    ASSERT_EQ(values["errors"], "0") << report;
    // The four polylines are the 2D, the 3D, the polyface and the mesh; the fifth one, without
    // vertices, must not be counted.
    const std::map<std::string, std::string> expectedCounts{
        {"3DFACE", "1"}, {"ARC", "1"},   {"CIRCLE", "1"}, {"ELLIPSE", "1"}, {"INSERT", "1"},  {"LINE", "1"},
        {"LEADER", "1"}, {"MULTILEADER", "1"},
        {"LWPOLYLINE", "1"}, {"MTEXT", "1"}, {"POINT", "1"}, {"POLYLINE", "4"}, {"RAY", "1"}, {"SOLID", "1"},
        {"TEXT", "1"},   {"TOLERANCE", "1"}, {"XLINE", "1"}};
    // A type that is absent from the report reads as an empty string, so it fails against "1" and
    // the message names it.
    for (const auto& [type, count] : expectedCounts) EXPECT_EQ(values[type], count) << type << "\n" << report;
    // The reader counts the face record of the polyface mesh among its vertices.
    EXPECT_EQ(vertexCounts, (std::vector<std::string>{"3", "2", "4", "4"})) << report;
    // The values must arrive in the order in which fill() added their entities, with the attribute
    // last because the insert comes after both texts.
    EXPECT_EQ(texts, (std::vector<std::string>{"工艺 text", std::string(300, 'm') + "\\Pend", "NO=A-17"}))
        << report;
    EXPECT_EQ(values["groups"], "1") << report;
}

// The versions lie on both sides of AC1021: the first two write text in the code page, the last
// one in UTF-8.
INSTANTIATE_TEST_SUITE_P(Versions, DxfRecordsEzdxf,
                         ::testing::Values(ACadVersion::AC1015, ACadVersion::AC1018, ACadVersion::AC1032),
                         [](const auto& info) { return std::string(ToString(info.param)); });
