/*
 * Covers solids, 3D faces, meshes and multilines: the state of a new entity, validation, class
 * records and how deep a clone goes. The multiline tests also follow the style an entity refers
 * to. Outside a document the multiline holds a style of its own; on joining one it takes the
 * document's style of that name, and on leaving it goes back to a private copy. Meanwhile,
 * removing the style it uses moves it to Standard.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/Face3D.h"
#include "draftel/Entities/MLine.h"
#include "draftel/Entities/Mesh.h"
#include "draftel/Entities/Solid.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/Collections/MLineStyleCollection.h"
#include "draftel/Tables/BlockRecord.h"

using namespace Draftel;
using namespace Draftel::Entities;
using Vexmath::XYZ;

namespace {

TEST(FaceTest, NewSolidAndFace) {
    const Solid solid;
    for (const XYZ& corner : {solid.FirstCorner, solid.SecondCorner, solid.ThirdCorner, solid.FourthCorner}) {
        EXPECT_EQ(corner, XYZ::Zero);
    }
    EXPECT_EQ(solid.Normal, XYZ(0, 0, 1));
    EXPECT_EQ(solid.Thickness, 0.0);
    EXPECT_EQ(solid.ObjectName(), "SOLID");
    // The marker does not follow from the object name: a SOLID is stored under the trace class.
    EXPECT_EQ(solid.SubclassMarker(), "AcDbTrace");

    const Face3D face;
    for (const XYZ& corner : {face.FirstCorner, face.SecondCorner, face.ThirdCorner, face.FourthCorner}) {
        EXPECT_EQ(corner, XYZ::Zero);
    }
    EXPECT_EQ(face.Flags, InvisibleEdgeFlags::None);
    EXPECT_EQ(face.ObjectName(), "3DFACE");
    EXPECT_EQ(face.SubclassMarker(), "AcDbFace");
}

TEST(FaceTest, ASolidWithoutNormalIsInvalid) {
    Solid solid;
    // One list serves both calls. The first must add nothing, because the comparison at the end
    // expects exactly one message.
    std::vector<std::string> errors;
    EXPECT_TRUE(solid.IsValid(CadFileFormat::DXF, ACadVersion::AC1032, errors));
    solid.Normal = XYZ::Zero;
    EXPECT_FALSE(solid.IsValid(CadFileFormat::DXF, ACadVersion::AC1032, errors));
    EXPECT_EQ(errors, std::vector<std::string>{"Normal vector cannot be zero."});
}

TEST(FaceTest, ClonesKeepGeometry) {
    Solid solid;
    solid.FirstCorner = XYZ(1, 2, 3);
    solid.FourthCorner = XYZ(4, 5, 6);
    solid.Thickness = 2;
    const auto solidCopy = CloneTyped(solid);
    EXPECT_EQ(solidCopy->FirstCorner, XYZ(1, 2, 3));
    EXPECT_EQ(solidCopy->FourthCorner, XYZ(4, 5, 6));
    EXPECT_EQ(solidCopy->Thickness, 2);

    Face3D face;
    face.ThirdCorner = XYZ(7, 8, 9);
    // Two flags are combined so that a clone keeping just one of them would be noticed.
    face.Flags = InvisibleEdgeFlags::First | InvisibleEdgeFlags::Fourth;
    const auto faceCopy = CloneTyped(face);
    EXPECT_EQ(faceCopy->ThirdCorner, XYZ(7, 8, 9));
    EXPECT_EQ(faceCopy->Flags, face.Flags);
}

TEST(MeshTest, NewMeshAndClassRecord) {
    const Mesh mesh;
    EXPECT_EQ(mesh.Version, 2);
    EXPECT_EQ(mesh.SubdivisionLevel, 0);
    EXPECT_FALSE(mesh.BlendCrease);
    EXPECT_TRUE(mesh.Vertices.empty());
    EXPECT_TRUE(mesh.Faces.empty());
    EXPECT_TRUE(mesh.Edges.empty());

    const auto r = mesh.GetDxfClass();
    EXPECT_EQ(r->DxfName, "MESH");
    EXPECT_EQ(r->CppClassName, "AcDbSubDMesh");
    EXPECT_EQ(r->ApplicationName, "ObjectDBX Classes");
    EXPECT_EQ(r->ItemClassId(), 498);
    EXPECT_TRUE(r->IsAnEntity);
    EXPECT_EQ(static_cast<int>(r->DwgVersion), 0);
    EXPECT_EQ(r->InstanceCount, 0);
    // Each call makes a new record, so changing one, its instance count for example, does not
    // reach the records handed out before or after.
    EXPECT_NE(r, mesh.GetDxfClass());
}

TEST(MeshTest, EdgeText) {
    // An edge without a crease has two parts, while a crease of 0.0 is a value and is written:
    // 0|12|0. Large numbers take the form 1E+20, and the negative index is printed unchecked.
    const std::pair<Mesh::Edge, const char*> cases[] = {
        {{3, 7, std::nullopt}, "3|7"},
        {{3, 7, 1.5}, "3|7|1.5"},
        {{0, 12, 0.0}, "0|12|0"},
        {{-1, 2, 1e20}, "-1|2|1E+20"},
    };
    for (const auto& [edge, text] : cases) EXPECT_EQ(edge.ToString(), text);
}

TEST(MeshTest, CloneHasListsOfItsOwn) {
    Mesh mesh;
    mesh.Vertices = {XYZ(0, 0, 0), XYZ(1, 0, 0), XYZ(0, 1, 0)};
    // A face is itself a list of vertex indexes, so the faces are nested lists and need copying at
    // both levels.
    mesh.Faces = {{0, 1, 2}};
    mesh.Edges = {{0, 1, std::nullopt}, {1, 2, 0.5}};
    const auto copy = CloneTyped(mesh);
    EXPECT_EQ(copy->Vertices, mesh.Vertices);
    EXPECT_EQ(copy->Faces, mesh.Faces);
    EXPECT_EQ(copy->Edges, mesh.Edges);
    copy->Vertices.push_back(XYZ(5, 5, 5));
    // Growing the inner list of the copy would change the original as well if only the outer list
    // had been copied.
    copy->Faces[0].push_back(3);
    copy->Edges.clear();
    EXPECT_EQ(mesh.Vertices.size(), 3u);
    EXPECT_EQ(mesh.Faces[0].size(), 3u);
    EXPECT_EQ(mesh.Edges.size(), 2u);
}

TEST(MLineTest, NewMultiline) {
    const MLine mline;
    EXPECT_EQ(mline.ScaleFactor, 1.0);
    EXPECT_EQ(mline.Justification, MLineJustification::Top);
    EXPECT_EQ(mline.Flags, MLineFlags::None);
    EXPECT_EQ(mline.Normal, XYZ(0, 0, 1));
    EXPECT_TRUE(mline.Vertices.empty());
    ASSERT_NE(mline.Style(), nullptr);
    EXPECT_EQ(mline.Style()->Name(), "Standard");
    EXPECT_EQ(mline.Style()->Elements().size(), 2u);
    EXPECT_EQ(mline.Style()->Document(), nullptr);
    // A new multiline brings its own Standard style and does not share one with others, so editing
    // it affects a single entity.
    EXPECT_NE(MLine().Style(), mline.Style());
}

TEST(MLineTest, StyleRefusesNone) {
    MLine mline;
    const auto style = mline.Style();
    EXPECT_RAISES(ArgumentNullException, mline.SetStyle(nullptr), "Multi line style cannot be null");
    // The null is refused before anything is assigned, so the multiline is never left without a
    // style.
    EXPECT_EQ(mline.Style(), style);
}

TEST(MLineTest, CloneCopiesVerticesAndSegmentsDeeply) {
    MLine mline;
    MLine::Vertex vertex;
    vertex.Position = XYZ(1, 1, 0);
    vertex.Direction = XYZ(1, 0, 0);
    // The two segments are filled differently, and only the second has area fill parameters, so
    // swapped segments or mixed-up lists would show.
    vertex.Segments.resize(2);
    vertex.Segments[0].Parameters = {0, 1};
    vertex.Segments[1].Parameters = {2};
    vertex.Segments[1].AreaFillParameters = {0.5};
    mline.Vertices.push_back(vertex);

    const auto copy = CloneTyped(mline);
    ASSERT_EQ(copy->Vertices.size(), 1u);
    const auto& copied = copy->Vertices[0];
    EXPECT_EQ(copied.Position, XYZ(1, 1, 0));
    EXPECT_EQ(copied.Direction, XYZ(1, 0, 0));
    ASSERT_EQ(copied.Segments.size(), 2u);
    EXPECT_EQ(copied.Segments[0].Parameters, (std::vector<double>{0, 1}));
    EXPECT_EQ(copied.Segments[1].Parameters, (std::vector<double>{2}));
    EXPECT_EQ(copied.Segments[1].AreaFillParameters, (std::vector<double>{0.5}));
    // The style is cloned along with the multiline: same name, different object.
    EXPECT_NE(copy->Style(), mline.Style());
    EXPECT_EQ(copy->Style()->Name(), "Standard");

    // Changes the copy at two depths, the parameters within a segment and the segment list, and
    // both must leave the original untouched.
    copy->Vertices[0].Segments[0].Parameters.push_back(3);
    copy->Vertices[0].Segments.pop_back();
    EXPECT_EQ(mline.Vertices[0].Segments.size(), 2u);
    EXPECT_EQ(mline.Vertices[0].Segments[0].Parameters, (std::vector<double>{0, 1}));
}

TEST(MLineTest, StyleFollowsTheDocument) {
    CadDocument document;
    // Taken before the multiline is added, so the checks below compare with the very object the
    // document owns.
    const auto standard = document.MLineStyles()->Dictionary()->GetEntry<Objects::MLineStyle>("Standard");
    auto mline = std::make_shared<MLine>();
    document.ModelSpace()->Entities().Add(mline);
    // The private Standard style was exchanged for the document's on joining; the match is made by
    // name.
    EXPECT_EQ(mline->Style(), standard);

    // A style of a new name joins the collection.
    auto rails = std::make_shared<Objects::MLineStyle>("Rails");
    mline->SetStyle(rails);
    EXPECT_EQ(mline->Style(), rails);
    EXPECT_EQ(rails->Document(), &document);

    // Removing the style from the collection moves its users to "Standard".
    document.MLineStyles()->Remove("Rails");
    EXPECT_EQ(mline->Style(), standard);

    document.ModelSpace()->Entities().Remove(mline);
    // On leaving, the multiline gets a copy that belongs to no document, while the document keeps
    // its own style. Otherwise a detached entity would still point into the document.
    EXPECT_NE(mline->Style(), standard);
    EXPECT_EQ(mline->Style()->Name(), "Standard");
    EXPECT_EQ(mline->Style()->Document(), nullptr);
    EXPECT_EQ(standard->Document(), &document);
}

TEST(MLineTest, RemovingAStyleNoLongerUsedLeavesTheMultiline) {
    CadDocument document;
    auto mline = std::make_shared<MLine>();
    // On joining, the multiline uses the document's Standard and moves to Rails afterwards. This
    // order matters: a tie to the first style that was not dropped would act when Standard is
    // removed.
    document.ModelSpace()->Entities().Add(mline);
    auto rails = std::make_shared<Objects::MLineStyle>("Rails");
    mline->SetStyle(rails);
    // The multiline left "Standard": its removal must not hand the multiline the (now missing) default.
    document.MLineStyles()->Remove("Standard");
    EXPECT_EQ(mline->Style(), rails);
}

TEST(MLineTest, ADetachedMultilineIsNoLongerRepointed) {
    CadDocument document;
    auto mline = std::make_shared<MLine>();
    document.ModelSpace()->Entities().Add(mline);
    mline->SetStyle(std::make_shared<Objects::MLineStyle>("Rails"));
    document.ModelSpace()->Entities().Remove(mline);
    // Read after the removal, because leaving the document replaces the style object; the pointer
    // passed to SetStyle would be the document's style.
    const auto privateCopy = mline->Style();
    // The copy has the same name as the style removed next, so a multiline still listening and
    // matching by name would be moved to Standard.
    ASSERT_EQ(privateCopy->Name(), "Rails");

    // The document's style goes: the detached multiline keeps its own copy.
    document.MLineStyles()->Remove("Rails");
    EXPECT_EQ(mline->Style(), privateCopy);
    EXPECT_EQ(mline->Style()->Document(), nullptr);
}

}  // namespace
