/*
 * Drives the object reader over small hand-made R2000 streams. The tests add records under
 * handles, call read with the handles to start from, and compare objects, templates and the
 * complete list of notices. They cover how further handles enter the queue, how a type or class
 * number picks a reader, and how a failing record is reported while the others are still read. The
 * later tests look at single record kinds where a stored value is refused, replaced or split into
 * several properties.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectReaderFixture.h"
#include "ObjectRecordBuilder.h"
#include "draftel/CadDocument.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/ProxyEntity.h"
#include "draftel/Entities/Surface.h"
#include "draftel/Entities/UnknownEntity.h"
#include "draftel/Tables/Layer.h"
#include "draftel/Tables/VPort.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/dwg/builders/DwgDocumentBuilder.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"
#include "draftel/dwg/templates/CadDictionaryTemplates.h"

// The object reader on hand-made R2000 object streams: the queue, the dispatch by type and class, and
// what becomes of records that fail or have no reader.
namespace {

using namespace Draftel;
using namespace Draftel::IO;
using namespace Draftel::IO::DWG;
using objectreading::Notice;
using objectreading::ObjectReader;
using records::Bits;
using records::ObjectStream;

// Builds a line at y = 2 and z = 0 from startX to endX. With noLinks the entity stores no
// neighbours and the reader tries the handles next to it; without it, next is stored as the entity
// that follows.
records::Bytes line(std::uint64_t handle, double startX, double endX, bool noLinks = true, std::uint64_t next = 0) {
    return records::record(static_cast<std::int16_t>(ObjectType::LINE), handle, [&](Bits& main, Bits& handles) {
        records::entityCommon(main, handles, 0x10, noLinks, 0, next);
        main.bit(true);  // both z are 0
        main.rd(startX);
        // An end coordinate is stored relative to the start coordinate. The two-bit code 0 means
        // the same value, the code 3 means that a full double follows. Start and end y are both
        // 2.0, so the second is always the short form.
        if (endX == startX) {
            main.sameAsDefault();
        } else {
            main.bits(3, 2);
            main.rd(endX);
        }
        main.rd(2.0);
        main.sameAsDefault();
        main.bit(true);  // no thickness
        main.bit(true);  // normal along z
    });
}

TEST_F(ObjectReader, ReadsALineWithItsShortEndCoordinates) {
    // With equal x values both end coordinates take the short form, so the end point must be a
    // copy of the start point, (5, 2, 0).
    stream.add(0x2A, line(0x2A, 5.0, 5.0));
    read({0x2A});
    const auto read = object<Entities::Line>(0x2A);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->StartPoint, (Vexmath::XYZ{5, 2, 0}));
    EXPECT_EQ(read->EndPoint, (Vexmath::XYZ{5, 2, 0}));
    EXPECT_EQ(read->Normal, Vexmath::XYZ::AxisZ);
    EXPECT_EQ(notices, std::vector<Notice>{});
}

TEST_F(ObjectReader, EachHandleIsReadOnceAndUnmappedHandlesAreSkipped) {
    stream.add(0x2A, line(0x2A, 1.0, 3.0));
    // 0x77 is not in the map and 0x2A is asked for twice. Neither is worth a notice: the unknown
    // handle and the repeated one are passed over silently.
    read({0x2A, 0x77, 0x2A});
    EXPECT_TRUE(object<Entities::Line>(0x2A));
    EXPECT_EQ(notices, std::vector<Notice>{});
}

TEST_F(ObjectReader, AnEntityWithoutLinksPullsInItsNeighbours) {
    stream.add(0x29, line(0x29, 1.0, 2.0));
    stream.add(0x2A, line(0x2A, 1.0, 2.0));
    stream.add(0x2B, line(0x2B, 1.0, 2.0));
    // This one is there to be missed: it lies beyond the gap at 0x2C, and no record refers to it.
    stream.add(0x2D, line(0x2D, 1.0, 2.0, false));
    read({0x2A});
    EXPECT_TRUE(object<Entities::Line>(0x29));
    EXPECT_TRUE(object<Entities::Line>(0x2B));
    // 0x2C is not in the map: the walk of neighbours ends there.
    EXPECT_FALSE(object<Entities::Line>(0x2D));
}

TEST_F(ObjectReader, ALinkedEntityPullsInItsNextOneAndKeepsIt) {
    // Handle 0x40 is far from 0x2A, so it cannot be found by trying neighbours; the stored link is
    // the way to it.
    stream.add(0x2A, line(0x2A, 1.0, 2.0, false, 0x40));
    stream.add(0x40, line(0x40, 1.0, 2.0));
    read({0x2A});
    EXPECT_TRUE(object<Entities::Line>(0x40));
    std::shared_ptr<Templates::CadEntityTemplate> first;
    ASSERT_TRUE(builder->TryGetObjectTemplate(0x2A, first));
    EXPECT_EQ(first->NextEntity, 0x40u);
    EXPECT_EQ(first->LayerHandle, 0x10u);
}

TEST_F(ObjectReader, AFailingRecordIsAnErrorAndReadingGoesOn) {
    // Six bytes are cut off the end and the size is corrected to match. The size takes the first
    // two bytes, low byte first, and does not count itself, hence the 2; the record is short
    // enough for the low byte alone to hold it. The record can thus be located, and the failure
    // comes while its fields are read.
    auto broken = line(0x2A, 1.0, 2.0);
    broken.resize(broken.size() - 6);
    broken[0] = static_cast<std::uint8_t>(broken.size() - 2);
    stream.add(0x2A, broken);
    stream.add(0x2B, line(0x2B, 1.0, 2.0));
    read({0x2A, 0x2B});
    EXPECT_FALSE(object<Entities::Line>(0x2A));
    EXPECT_TRUE(object<Entities::Line>(0x2B));
    // The handle in the message is decimal: 42 is 0x2A.
    EXPECT_EQ(notices, (std::vector<Notice>{{NotificationType::Error, "Could not read LINE with handle: 42"}}));
}

TEST_F(ObjectReader, WithoutFailsafeAFailingRecordEndsTheRead) {
    auto broken = line(0x2A, 1.0, 2.0);
    broken.resize(broken.size() - 6);
    broken[0] = static_cast<std::uint8_t>(broken.size() - 2);
    stream.add(0x2A, broken);
    // The second argument switches the failsafe off, and the same broken record as above now
    // throws out of read instead of leaving a notice.
    EXPECT_THROW(read({0x2A}, false), Draftel::Exception);
}

TEST_F(ObjectReader, ARecordClaimingMoreThanTheStreamHoldsFailsAlone) {
    auto oversized = line(0x2A, 1.0, 2.0);
    // This is the high byte of the size. 0x7F makes the record claim at least 32512 bytes, while
    // the clear top bit keeps the size field at two bytes. The record fails before its type is
    // known, so the message says that it could not be located and names no LINE.
    oversized[1] = 0x7F;
    stream.add(0x2A, oversized);
    stream.add(0x2B, line(0x2B, 1.0, 2.0));
    read({0x2A, 0x2B});
    EXPECT_TRUE(object<Entities::Line>(0x2B));
    EXPECT_EQ(notices, (std::vector<Notice>{{NotificationType::Error, "Could not locate the record of handle: 42"}}));
}

// Four ways to have no reader. Type 9 and the unregistered class 600 leave a notice and no object;
// the fixed type 43 and the registered class 512 are entities and are kept as unknown entities
// with a warning.
TEST_F(ObjectReader, TypesAndClassesWithoutAReader) {
    struct Case {
        std::int16_t type;
        std::vector<Notice> expected;
        bool unknownEntity;
    };
    const std::vector<Case> cases{
        {9, {{NotificationType::NotImplemented, "Object type not implemented: UNKNOW_9"}}, false},
        {43, {{NotificationType::Warning, "Unlisted object with DXF name OLEFRAME has been read as an UnknownEntity"}}, true},
        {600, {{NotificationType::Warning, "Class number 600 not found in classes dictionary."}}, false},
        {512, {{NotificationType::Warning, "Unlisted object with DXF name ACMFCFRAME has been read as an UnknownEntity"}}, true},
    };
    // Class 600 is left out of the table on purpose, since its case needs a number that cannot be
    // looked up.
    addClass(512, "ACMFCFRAME", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Notices and stream belong to the fixture and would carry over from the case before,
        // which used the same handle.
        notices.clear();
        stream = {};
        stream.add(0x2A, records::record(c.type, 0x2A, [](Bits& main, Bits& handles) {
                       records::entityCommon(main, handles, 0x10);
                   }));
        read({0x2A});
        EXPECT_EQ(notices, c.expected);
        const auto unknown = object<Entities::UnknownEntity>(0x2A);
        EXPECT_EQ(unknown != nullptr, c.unknownEntity);
        // Type 43 is a fixed type, so the class behind the entity is checked just for the record
        // that came in through a class number.
        if (unknown && c.type == 512) {
            ASSERT_TRUE(unknown->DxfClass());
            EXPECT_EQ(unknown->DxfClass()->DxfName, "ACMFCFRAME");
        }
    }
}

// The seven surface classes are read as modeler geometry of their own kind.
TEST_F(ObjectReader, SurfaceClassesAreReadAsTheirSurfaceKinds) {
    const std::vector<std::pair<std::string, std::string>> kinds{
        {"SURFACE", "Draftel.Entities.Surface"},
        {"EXTRUDEDSURFACE", "Draftel.Entities.ExtrudedSurface"},
        {"LOFTEDSURFACE", "Draftel.Entities.LoftedSurface"},
        {"NURBSURFACE", "Draftel.Entities.NurbSurface"},
        {"PLANESURFACE", "Draftel.Entities.PlaneSurface"},
        {"REVOLVEDSURFACE", "Draftel.Entities.RevolvedSurface"},
        {"SWEPTSURFACE", "Draftel.Entities.SweptSurface"},
    };
    // The number goes up with each kind, so that no two names are registered under one class
    // number.
    std::int16_t number = 520;
    for (const auto& [name, type] : kinds) {
        SCOPED_TRACE(name);
        addClass(number, name, true);
        notices.clear();
        stream = {};
        stream.add(0x2A, records::record(number, 0x2A, [](Bits& main, Bits& handles) {
                       records::entityCommon(main, handles, 0x10);
                       main.bit(false);  // the modeler data follow at once
                       main.bit(false);
                       main.bs(1);  // text data in blocks
                       main.bl(0);  // no block: no data
                   }));
        read({0x2A});
        EXPECT_EQ(notices, std::vector<Notice>{});
        const auto surface = object<Entities::Surface>(0x2A);
        ASSERT_TRUE(surface);
        // The lookup as Surface also accepts the derived kinds, so the type name is needed to show
        // that the right one was made.
        EXPECT_EQ(surface->TypeInfo().FullName, type);
        EXPECT_EQ(surface->ObjectName(), name);
        ++number;
    }
}

// The viewport record stores the view's width; the ratio needs a height to divide by.
TEST_F(ObjectReader, AViewportRecordOfHeightZeroKeepsTheDefaultAspectRatio) {
    // The ratio is width divided by height: 5.0 / 2.0 = 2.5. For height 0 there is no quotient,
    // and the default of 1.0 must remain.
    for (const auto& heightAndRatio : std::vector<std::pair<double, double>>{{2.0, 2.5}, {0.0, 1.0}}) {
        const double height = heightAndRatio.first;
        const double ratio = heightAndRatio.second;
        SCOPED_TRACE(height);
        notices.clear();
        stream = {};
        stream.add(0x2A, records::record(static_cast<std::int16_t>(ObjectType::VPORT), 0x2A, [height](Bits& main, Bits& handles) {
                       records::objectCommon(main, handles, 0x08);
                       main.tv("*Active");
                       main.bit(false);  // referenced
                       main.bs(0);
                       main.bit(false);  // xref dependent
                       // The fields after height and width do not matter to the result, but they
                       // have to be present and in order: a record that ended early would leave a
                       // notice, and the test expects none.
                       main.bd(height);
                       main.bd(5.0);  // the view's width
                       main.rd(0);
                       main.rd(0);  // centre
                       main.point({0, 0, 0});
                       main.point({0, 0, 1});
                       for (int i = 0; i < 4; ++i) main.bd(0);  // twist, lens, front and back clipping
                       for (int i = 0; i < 4; ++i) main.bit(false);  // view mode
                       main.rc(0);  // render mode
                       // Gives the corners (0, 0) and (1, 1).
                       for (int i = 0; i < 4; ++i) main.rd(i < 2 ? 0 : 1);  // lower left, upper right
                       main.bit(false);  // follow
                       main.bs(100);  // circle zoom
                       for (int i = 0; i < 4; ++i) main.bit(false);  // fast zoom, icons, grid
                       main.rd(1);
                       main.rd(1);  // grid spacing
                       main.bit(false);
                       main.bit(false);  // snap, isometric snap
                       main.bs(0);
                       main.bd(0);  // snap rotation
                       for (int i = 0; i < 4; ++i) main.rd(i < 2 ? 0 : 1);  // snap base and spacing
                       main.bit(false);
                       main.bit(false);
                       main.point({0, 0, 0});
                       main.point({1, 0, 0});
                       main.point({0, 1, 0});
                       main.bd(0);  // elevation
                       main.bs(0);  // orthographic type
                       handles.h(4, 0x08);  // the viewport table
                       handles.h(5, 0);
                       handles.h(5, 0);
                   }));
        read({0x2A});
        EXPECT_EQ(notices, std::vector<Notice>{});
        const auto vport = object<Tables::VPort>(0x2A);
        ASSERT_TRUE(vport);
        EXPECT_EQ(vport->AspectRatio, ratio);
    }
}

TEST_F(ObjectReader, ADictionaryThatRepeatsANameKeepsItsFirstEntry) {
    stream.add(0x0C, records::record(static_cast<std::int16_t>(ObjectType::DICTIONARY), 0x0C, [](Bits& main, Bits& handles) {
                   records::objectCommon(main, handles, 0);
                   main.bl(3);
                   main.bs(0);  // cloning flags
                   main.rc(1);  // hard owner
                   for (const auto& [name, handle] :
                        std::vector<std::pair<std::string, std::uint64_t>>{{"ACAD_GROUP", 0x0D}, {"ACAD_GROUP", 0x0E}, {"", 0x0F}}) {
                       main.tv(name);
                       handles.h(2, handle);
                   }
               }));
    read({0x0C});
    std::shared_ptr<Templates::CadDictionaryTemplate> dictionary;
    ASSERT_TRUE(builder->TryGetObjectTemplate(0x0C, dictionary));
    using Entry = std::pair<std::string, std::optional<std::uint64_t>>;
    EXPECT_EQ(dictionary->Entries, (std::vector<Entry>{{"ACAD_GROUP", 0x0D}}));
    EXPECT_TRUE(dictionary->Object()->HardOwnerFlag);
    // Both numbers are decimal: the dictionary 0x0C is 12 and the dropped entry 0x0E is 14.
    EXPECT_EQ(notices, (std::vector<Notice>{{NotificationType::Warning,
                                             "Dictionary 12 lists the name ACAD_GROUP more than once; the entry with "
                                             "handle 14 is dropped"}}));
}

TEST_F(ObjectReader, AProxyEntityKeepsItsClassAndDrawingFormat) {
    addClass(512, "ACMWELDSYM", true);
    stream.add(0x2A, records::record(static_cast<std::int16_t>(ObjectType::ACAD_PROXY_ENTITY), 0x2A,
                                     [](Bits& main, Bits& handles) {
                                         records::entityCommon(main, handles, 0x10);
                                         // The proxy names its original class by number, and the
                                         // reader finds ACMWELDSYM through the class registered
                                         // above.
                                         main.bl(512);
                                         main.bl(0x00020019);  // drawing format: version 25, maintenance 2
                                         main.bit(true);       // original data was DXF
                                     }));
    read({0x2A});
    const auto proxy = object<Entities::ProxyEntity>(0x2A);
    ASSERT_TRUE(proxy);
    ASSERT_TRUE(proxy->DxfClass);
    EXPECT_EQ(proxy->DxfClass->DxfName, "ACMWELDSYM");
    // Low and high half of 0x00020019 are separate values: 0x0019 is 25, which stands for AC1018,
    // and 0x0002 is the maintenance version. The version is that of the proxy's own data, so it
    // can differ from the R2000 drawing around it.
    EXPECT_EQ(proxy->Version, ACadVersion::AC1018);
    EXPECT_EQ(proxy->MaintenanceVersion, 2);
    EXPECT_TRUE(proxy->OriginalDataFormatDxf);
    // Before AC1024 the start of the handle data is not kept as an offset: no object data.
    EXPECT_FALSE(proxy->Data.has_value());
}

// One 16-bit word holds several properties: bit 0 is frozen, bit 1 off, bit 2 frozen in new
// viewports, bit 3 locked, bit 4 plotted, and bits 5 to 9 are the line weight.
TEST_F(ObjectReader, ALayerRecordTakesItsFlagWordAndRefusesByLayerColour) {
    struct Case {
        std::int16_t flags;
        std::int16_t color;
        Tables::LayerFlags expectedFlags;
        bool on;
        bool plotted;
        LineWeightType lineWeight;
        std::int16_t expectedColor;
    };
    // 0x0003 sets bits 0 and 1: frozen and off, and not plotted as bit 4 is clear. 0x0010 sets bit
    // 4 alone. 0x03EC is 0x03E0 + 0x000C: bits 2 and 3 give the two flags, and 0x03E0 shifted
    // right by 5 is 31, the default line weight. Colours 256 (by layer) and 0 (by block) make no
    // sense for a layer itself, so index 7 stays; 3 is taken as it is.
    const std::vector<Case> cases{
        {0x0003, 256, Tables::LayerFlags::Frozen, false, false, static_cast<LineWeightType>(0), 7},
        {0x0010, 0, Tables::LayerFlags::None, true, true, static_cast<LineWeightType>(0), 7},
        {0x03EC, 3, Tables::LayerFlags::FrozenNewViewports | Tables::LayerFlags::Locked, true, false,
         LineWeightType::Default, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        stream = {};
        notices.clear();
        stream.add(0x30, records::record(static_cast<std::int16_t>(ObjectType::LAYER), 0x30, [&](Bits& main, Bits& handles) {
                       records::objectCommon(main, handles, 0x02);
                       main.tv("Walls");
                       main.bit(true);  // referenced
                       main.bs(0);
                       main.bit(false);
                       main.bs(c.flags);
                       main.bs(c.color);
                       handles.h(4, 0x02);  // layer control
                       handles.h(5, 0);     // plot style
                       handles.h(5, 0x14);  // line type
                   }));
        read({0x30});
        const auto layer = object<Tables::Layer>(0x30);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->Name(), "Walls");
        // Referenced comes from the separate bit after the name, not from the flag word, so it is
        // added to the expected flags of all three cases.
        EXPECT_EQ(static_cast<int>(layer->Flags()), static_cast<int>(c.expectedFlags | Tables::LayerFlags::Referenced));
        EXPECT_EQ(layer->IsOn, c.on);
        EXPECT_EQ(layer->PlotFlag(), c.plotted);
        EXPECT_EQ(layer->LineWeight, c.lineWeight);
        EXPECT_EQ(layer->Color().Index(), c.expectedColor);
    }
}

}  // namespace
