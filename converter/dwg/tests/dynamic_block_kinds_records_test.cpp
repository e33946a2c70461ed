/*
 * Writes one record per entry of a table of kinds, reads them all in one pass and checks each
 * object that comes out. An entry joins a class name to the shared part its record starts with, a
 * writer for its own fields and a check of them. writePart() and checkPart() are two halves of the
 * same layout, so a value changed in one must be changed in the other. The test walks the table
 * twice, first to register classes and write records, then, after reading and building the
 * document, to find the objects again. The table index gives each entry its class number, handle
 * and id, so both loops must compute them alike.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DynamicBlockRecordParts.h"
#include "ObjectReaderFixture.h"
#include "ObjectRecordBuilder.h"
#include "draftel/Objects/Evaluations/BlockActions.h"
#include "draftel/Objects/Evaluations/BlockGrips.h"
#include "draftel/Objects/Evaluations/BlockParameters.h"

// One hand-made R2000 record of each parameter, grip and action kind whose layout the neighbouring
// record tests leave out: each is dispatched by its class name, reads its parts in order and then
// its own fields, down to the last one (a field read short or long shifts every value after it).
namespace dynamicblockkinds {

using namespace Draftel;
using namespace Draftel::Objects::Evaluations;
using namespace dynblockparts;
using objectreading::Notice;
using objectreading::ObjectReader;
using records::Bits;

// Selects the shared fields that a record starts with. ActionWithBasePoint is the Action layout
// with more fields behind it, which is why checkPart() handles the two under one branch.
enum class Part { OnePoint, TwoPoint, Grip, Action, ActionWithBasePoint };

// The two flags differ on purpose of the checks: checkPart() expects ChainActions true for
// one-point parameters and ShowProperties false for two-point ones, so swapped flags fail in
// either case.
void parameterPart(Bits& main, Bits& handles, std::int32_t id) {
    elementPart(main, handles, id, "Parameter");
    main.bit(false);  // show properties
    main.bit(true);   // chain actions
}

void onePointPart(Bits& main, Bits& handles, std::int32_t id) {
    parameterPart(main, handles, id);
    main.point(Vexmath::XYZ(1, 1, 0));
    // This is a count: one connection follows, and checkPart() expects exactly one in
    // DisplacementX. The zero written after it is an empty list, so the grip id comes next with
    // nothing in between.
    main.bs(1);
    connection(main, 2, "DisplacementX");
    main.bs(0);
    main.bl(17);  // grip id
}

void twoPointPart(Bits& main, Bits& handles, std::int32_t id) {
    parameterPart(main, handles, id);
    main.point(Vexmath::XYZ(1, 2, 3));
    main.point(Vexmath::XYZ(4, 5, 6));
    // Four connection lists follow each other, each led by its count. The first three are empty
    // and only the fourth has an entry, which must arrive in SecondPointDisplacementY; a reader
    // that took the lists in another order would put it elsewhere.
    for (int i = 0; i < 3; ++i) main.bs(0);
    main.bs(1);
    connection(main, 6, "SecondY");
    // The four grip ids have no count in front of them, so exactly four must be written. They are
    // written as 32-bit values and compared as 64-bit ones.
    for (std::int32_t gripId : {21, 22, 23, 24}) main.bl(gripId);
    // The value 1 must come back as LinearParameterBaseLocation::MiddlePoint.
    main.bs(1);  // base location
}

// Writes a value set whose second and third numbers are fixed, while the caller picks the type,
// the increment and the list. The list is led by its 16-bit count, so it may hold at most 32767
// values. For example, type 8, increment 0.5 and the list 1, 2 give 8, -1, 10, 0.5, 2, 1, 2.
void valueSet(Bits& main, std::int32_t type, double increment, const std::vector<double>& allowed) {
    main.bl(type);
    main.bd(-1.0);
    main.bd(10.0);
    main.bd(increment);
    main.bs(static_cast<std::int16_t>(allowed.size()));
    for (const double value : allowed) main.bd(value);
}

// Starts with the plain action fields and appends the base point group, the same order in which
// checkPart() goes from BlockAction to BlockActionBasePt. The two connections have different ids,
// 11 and 12, so one read in place of the other is noticed.
void basePointActionPart(Bits& main, Bits& handles, std::int32_t id) {
    actionPart(main, handles, id, {});
    main.point(Vexmath::XYZ(7, 8, 0));
    connection(main, 11, "UpdateBaseX");
    connection(main, 12, "UpdateBaseY");
    main.bit(true);
    main.point(Vexmath::XYZ(0, 0, 9));
}

void writePart(Part part, Bits& main, Bits& handles, std::int32_t id) {
    // Each branch returns, so no case runs into the next. There is no default, which lets a
    // compiler warn when a new Part value has no branch here.
    switch (part) {
        case Part::OnePoint: return onePointPart(main, handles, id);
        case Part::TwoPoint: return twoPointPart(main, handles, id);
        // checkPart() expects these back: 3 as ExpressionId2, the point as Location, false as
        // Cycling and 93 as Value93.
        case Part::Grip: return gripPart(main, handles, id, "Grip", 2, 3, Vexmath::XYZ(5, 6, 0), false, 93);
        case Part::Action: return actionPart(main, handles, id, {});
        case Part::ActionWithBasePoint: return basePointActionPart(main, handles, id);
    }
}

// What every record of the part holds, read before the kind's own fields.
void checkPart(Part part, const CadObject& object) {
    switch (part) {
        case Part::OnePoint: {
            // A cast to a reference throws std::bad_cast when the object is of another type, so a
            // wrongly dispatched record fails the test here instead of being read through a wrong
            // type.
            const auto& parameter = dynamic_cast<const Block1PtParameter&>(object);
            EXPECT_TRUE(parameter.ChainActions);
            EXPECT_EQ(parameter.Location, Vexmath::XYZ(1, 1, 0));
            // The size is asserted, not just expected, because the next line indexes the first
            // connection, which an empty list would not have.
            ASSERT_EQ(parameter.DisplacementX.Connections.size(), 1u);
            EXPECT_EQ(parameter.DisplacementX.Connections[0].Name, "DisplacementX");
            EXPECT_EQ(parameter.GripId, 17);
            return;
        }
        case Part::TwoPoint: {
            const auto& parameter = dynamic_cast<const Block2PtParameter&>(object);
            EXPECT_FALSE(parameter.ShowProperties);
            EXPECT_EQ(parameter.SecondPoint, Vexmath::XYZ(4, 5, 6));
            ASSERT_EQ(parameter.SecondPointDisplacementY.Connections.size(), 1u);
            EXPECT_EQ(parameter.SecondPointDisplacementY.Connections[0].Id, 6);
            EXPECT_EQ(parameter.GripIds, (std::vector<std::int64_t>{21, 22, 23, 24}));
            EXPECT_EQ(parameter.BaseLocation, LinearParameterBaseLocation::MiddlePoint);
            return;
        }
        case Part::Grip: {
            const auto& grip = dynamic_cast<const BlockGrip&>(object);
            EXPECT_EQ(grip.ExpressionId2, 3);
            EXPECT_EQ(grip.Location, Vexmath::XYZ(5, 6, 0));
            EXPECT_FALSE(grip.Cycling);
            EXPECT_EQ(grip.Value93, 93);
            return;
        }
        case Part::Action:
        case Part::ActionWithBasePoint: {
            const auto& action = dynamic_cast<const BlockAction&>(object);
            // The ids 3 and 9 are not passed in by writePart(); they come from the shared
            // actionPart() helper, so a change there has to be followed here.
            EXPECT_EQ(action.ParametersIds, (std::vector<std::int32_t>{3, 9}));
            // Plain actions are done at this point. Going on would throw for them, since the cast
            // below needs a BlockActionBasePt.
            if (part == Part::Action) return;
            const auto& withBase = dynamic_cast<const BlockActionBasePt&>(object);
            EXPECT_EQ(withBase.BasePoint, Vexmath::XYZ(7, 8, 0));
            // ToString() joins the id and the name with a colon, so one comparison covers both
            // values of the connection.
            EXPECT_EQ(withBase.UpdateBaseYConnection.ToString(), "12:UpdateBaseY");
            EXPECT_TRUE(withBase.Value280);
            EXPECT_EQ(withBase.Value1012, Vexmath::XYZ(0, 0, 9));
            return;
        }
    }
}

// One row of the table. Both functions work on general types, so kinds of different classes fit
// into one vector; the concrete class is known only inside the check that kind() wraps.
struct KindCase {
    const char* dxfName;
    Part part;
    std::function<void(Bits& main, Bits& handles)> ownFields;
    std::function<void(const CadObject& object)> check;
};

// Wraps a check for a concrete type T into one that takes any CadObject. T has to be named at each
// call, because it cannot be deduced from a lambda; once named, the lambda converts to the
// std::function parameter.
template <typename T>
KindCase kind(const char* dxfName, Part part, std::function<void(Bits&, Bits&)> ownFields,
              std::function<void(const T&)> check) {
    return {dxfName, part, std::move(ownFields), [check](const CadObject& object) {
                // The pointer form of the cast gives null for a wrong type. The assertion then
                // reports the type actually found and leaves the wrapper before the pointer is
                // dereferenced.
                const auto* typed = dynamic_cast<const T*>(&object);
                ASSERT_NE(typed, nullptr) << object.TypeInfo().FullName;
                check(*typed);
            }};
}

// For grips whose record ends with the shared part. Their own checks are empty too, so what is
// tested for them is the type, the name, the id and the values in checkPart().
void noOwnFields(Bits&, Bits&) {}

const std::vector<KindCase>& kindCases() {
    // Built on the first call and kept until the program ends, so the references that the test
    // takes to the table and its rows stay valid.
    static const std::vector<KindCase> cases{
        kind<BlockAlignmentParameter>("BLOCKALIGNMENTPARAMETER", Part::TwoPoint,
                                      [](Bits& m, Bits&) { m.bit(true); },
                                      [](const BlockAlignmentParameter& p) { EXPECT_TRUE(p.IsPerpendicular); }),
        kind<BlockBasePointParameter>("BLOCKBASEPOINTPARAMETER", Part::OnePoint,
                                      [](Bits& m, Bits&) {
                                          // The two points lie on different axes, so reading them
                                          // in the wrong order fails both checks.
                                          m.point(Vexmath::XYZ(3, 0, 0));
                                          m.point(Vexmath::XYZ(0, 4, 0));
                                      },
                                      [](const BlockBasePointParameter& p) {
                                          EXPECT_EQ(p.Point1011, Vexmath::XYZ(3, 0, 0));
                                          EXPECT_EQ(p.Point1012, Vexmath::XYZ(0, 4, 0));
                                      }),
        kind<BlockFlipParameter>("BLOCKFLIPPARAMETER", Part::TwoPoint,
                                 [](Bits& m, Bits&) {
                                     // The texts differ from each other, so their order is tested:
                                     // the second must arrive as Description, the third as
                                     // BaseStateName and the fourth as FlippedStateName.
                                     for (const char* text : {"Flip", "about flipping", "Not flipped", "Flipped"}) m.tv(text);
                                     m.point(Vexmath::XYZ(2, 2, 0));
                                     connection(m, 4, "UpdatedFlip");
                                 },
                                 [](const BlockFlipParameter& p) {
                                     EXPECT_EQ(p.Description, "about flipping");
                                     EXPECT_EQ(p.BaseStateName, "Not flipped");
                                     EXPECT_EQ(p.FlippedStateName, "Flipped");
                                     EXPECT_EQ(p.LabelPosition, Vexmath::XYZ(2, 2, 0));
                                     EXPECT_EQ(p.UpdatedFlipConnection.ToString(), "4:UpdatedFlip");
                                 }),
        kind<BlockLinearParameter>("BLOCKLINEARPARAMETER", Part::TwoPoint,
                                   [](Bits& m, Bits&) {
                                       m.tv("Distance");
                                       m.tv("");
                                       m.bd(0.75);
                                       // Type 8 must come back as List, and the two allowed values
                                       // must both arrive in order.
                                       valueSet(m, 8, 0.5, {1.0, 2.0});
                                   },
                                   [](const BlockLinearParameter& p) {
                                       EXPECT_EQ(p.Label, "Distance");
                                       EXPECT_EQ(p.LabelOffset, 0.75);
                                       EXPECT_EQ(p.ValueSet.Type, ParameterValueSetType::List);
                                       EXPECT_EQ(p.ValueSet.Minimum, -1.0);
                                       EXPECT_EQ(p.ValueSet.Increment, 0.5);
                                       EXPECT_EQ(p.ValueSet.AllowedValues, (std::vector<double>{1.0, 2.0}));
                                   }),
        kind<BlockLookupParameter>("BLOCKLOOKUPPARAMETER", Part::OnePoint,
                                   [](Bits& m, Bits&) {
                                       // The action id stands before the texts. If it were
                                       // skipped, both texts and the id would be read from the
                                       // wrong place.
                                       m.bl(94);
                                       m.tv("Lookup");
                                       m.tv("pick a size");
                                   },
                                   [](const BlockLookupParameter& p) {
                                       EXPECT_EQ(p.ActionId, 94);
                                       EXPECT_EQ(p.Label, "Lookup");
                                       EXPECT_EQ(p.Description, "pick a size");
                                   }),
        kind<BlockPointParameter>("BLOCKPOINTPARAMETER", Part::OnePoint,
                                  [](Bits& m, Bits&) {
                                      m.tv("Position");
                                      m.tv("");
                                      m.point(Vexmath::XYZ(0, 3, 0));
                                  },
                                  [](const BlockPointParameter& p) {
                                      EXPECT_EQ(p.Label, "Position");
                                      EXPECT_EQ(p.LabelPosition, Vexmath::XYZ(0, 3, 0));
                                  }),
        kind<BlockPolarParameter>("BLOCKPOLARPARAMETER", Part::TwoPoint,
                                  [](Bits& m, Bits&) {
                                      for (const char* text : {"Distance", "how far", "Angle", "which way"}) m.tv(text);
                                      m.bd(0.25);
                                      // Two value sets stand back to back. The first has an empty
                                      // list, so it ends with its zero count and the type of the
                                      // second follows at once: 4, -1, 10, 2, 0, then 8, -1, 10,
                                      // 15, 1, 30.
                                      valueSet(m, 4, 2.0, {});
                                      valueSet(m, 8, 15.0, {30.0});
                                  },
                                  [](const BlockPolarParameter& p) {
                                      EXPECT_EQ(p.AngleName, "Angle");
                                      EXPECT_EQ(p.AngleDescription, "which way");
                                      EXPECT_EQ(p.LabelOffset, 0.25);
                                      EXPECT_EQ(p.DistanceValueSet.Increment, 2.0);
                                      EXPECT_TRUE(p.DistanceValueSet.AllowedValues.empty());
                                      EXPECT_EQ(p.AngleValueSet.Increment, 15.0);
                                      EXPECT_EQ(p.AngleValueSet.AllowedValues, std::vector<double>{30.0});
                                  }),
        kind<BlockRotationParameter>("BLOCKROTATIONPARAMETER", Part::TwoPoint,
                                     [](Bits& m, Bits&) {
                                         m.point(Vexmath::XYZ(9, 0, 0));
                                         m.tv("Angle");
                                         m.tv("turns");
                                         m.bd(1.5);
                                         // Type 2 must come back as Unknown, yet the rest of the
                                         // set still has to be read: the single allowed value 90
                                         // is expected even though the type is not recognised.
                                         valueSet(m, 2, 45.0, {90.0});
                                     },
                                     [](const BlockRotationParameter& p) {
                                         EXPECT_EQ(p.Point, Vexmath::XYZ(9, 0, 0));
                                         EXPECT_EQ(p.Description, "turns");
                                         EXPECT_EQ(p.LabelOffset, 1.5);
                                         EXPECT_EQ(p.ValueSet.Type, ParameterValueSetType::Unknown);
                                         EXPECT_EQ(p.ValueSet.AllowedValues, std::vector<double>{90.0});
                                     }),
        kind<BlockAlignmentGrip>("BLOCKALIGNMENTGRIP", Part::Grip,
                                 [](Bits& m, Bits&) {
                                     m.bd(0.5);
                                     // This middle value is not checked itself, but it holds its
                                     // place: without it the -1 would not arrive as AlignmentZ.
                                     m.bd(0.0);
                                     m.bd(-1.0);
                                 },
                                 [](const BlockAlignmentGrip& g) {
                                     EXPECT_EQ(g.AlignmentX, 0.5);
                                     EXPECT_EQ(g.AlignmentZ, -1.0);
                                 }),
        kind<BlockLinearGrip>("BLOCKLINEARGRIP", Part::Grip,
                              [](Bits& m, Bits&) {
                                  // Three different values, so two swapped axes cannot go
                                  // unnoticed.
                                  m.bd(1.0);
                                  m.bd(2.0);
                                  m.bd(3.0);
                              },
                              [](const BlockLinearGrip& g) {
                                  EXPECT_EQ(g.DistanceX, 1.0);
                                  EXPECT_EQ(g.DistanceY, 2.0);
                                  EXPECT_EQ(g.DistanceZ, 3.0);
                              }),
        kind<BlockLookupGrip>("BLOCKLOOKUPGRIP", Part::Grip, noOwnFields, [](const BlockLookupGrip&) {}),
        kind<BlockPolarGrip>("BLOCKPOLARGRIP", Part::Grip, noOwnFields, [](const BlockPolarGrip&) {}),
        kind<BlockRotationGrip>("BLOCKROTATIONGRIP", Part::Grip, noOwnFields, [](const BlockRotationGrip&) {}),
        kind<BlockVisibilityGrip>("BLOCKVISIBILITYGRIP", Part::Grip, noOwnFields, [](const BlockVisibilityGrip&) {}),
        kind<BlockArrayAction>("BLOCKARRAYACTION", Part::Action,
                               [](Bits& m, Bits&) {
                                   // The four connections share the id 30, so only their names
                                   // tell them apart. The checks on the first and the last name
                                   // show that all four were consumed, and the offsets behind them
                                   // must still line up.
                                   for (const char* name : {"Base", "End", "UpdatedBase", "UpdatedEnd"}) connection(m, 30, name);
                                   m.bd(2.5);
                                   m.bd(4.0);
                               },
                               [](const BlockArrayAction& a) {
                                   EXPECT_EQ(a.BaseConnection.Name, "Base");
                                   EXPECT_EQ(a.UpdatedEndConnection.Name, "UpdatedEnd");
                                   EXPECT_EQ(a.RowOffset, 2.5);
                                   EXPECT_EQ(a.ColumnOffset, 4.0);
                               }),
        kind<BlockFlipAction>("BLOCKFLIPACTION", Part::Action,
                              [](Bits& m, Bits&) {
                                  // Here too the id is the same for all four, and each name is
                                  // checked against the member it belongs in.
                                  for (const char* name : {"Flip", "UpdatedFlip", "UpdatedBase", "UpdatedEnd"}) connection(m, 31, name);
                              },
                              [](const BlockFlipAction& a) {
                                  EXPECT_EQ(a.FlipConnection.Name, "Flip");
                                  EXPECT_EQ(a.UpdatedFlipConnection.Name, "UpdatedFlip");
                                  EXPECT_EQ(a.UpdatedBaseConnection.Name, "UpdatedBase");
                                  EXPECT_EQ(a.UpdatedEndConnection.Name, "UpdatedEnd");
                              }),
        kind<BlockRotationAction>("BLOCKROTATEACTION", Part::ActionWithBasePoint,
                                  [](Bits& m, Bits&) { connection(m, 32, "AngleDelta"); },
                                  [](const BlockRotationAction& a) {
                                      // This connection comes after the whole base point group, so
                                      // it also shows that the group was read to its end.
                                      EXPECT_EQ(a.AngleDeltaConnection.ToString(), "32:AngleDelta");
                                  }),
        kind<BlockScaleAction>("BLOCKSCALEACTION", Part::ActionWithBasePoint,
                               [](Bits& m, Bits&) {
                                   for (const char* name : {"Scale", "XScale", "YScale"}) connection(m, 33, name);
                                   // 0xA5 is 165, which does not fit into a signed byte. A reader
                                   // that took the byte as signed would give -91 and fail the
                                   // check.
                                   m.rc(0xA5);  // a raw byte
                               },
                               [](const BlockScaleAction& a) {
                                   EXPECT_EQ(a.ScaleConnection.Name, "Scale");
                                   EXPECT_EQ(a.YScaleConnection.Name, "YScale");
                                   EXPECT_EQ(a.ScaleType, 0xA5);
                               }),
        kind<BlockStretchAction>("BLOCKSTRETCHACTION", Part::Action,
                                 [](Bits& m, Bits& h) {
                                     connection(m, 34, "EndXDelta");
                                     connection(m, 35, "EndYDelta");
                                     // A count of two boundary points, followed by their
                                     // coordinates as plain doubles in the order x, y. The values
                                     // 0, 1, 2, 3 therefore become the points (0, 1) and (2, 3).
                                     // They are written with rd, unlike the bd doubles further
                                     // down, and the reader must make the same distinction.
                                     m.bl(2);
                                     m.rd(0.0);
                                     m.rd(1.0);
                                     m.rd(2.0);
                                     m.rd(3.0);
                                     // One binding follows. Its entity goes into the handle data,
                                     // while the main data continues with a count of 2 and the
                                     // point indexes 0 and 1.
                                     m.bl(1);
                                     h.h(5, LineHandle);
                                     m.bl(2);
                                     m.bl(0);
                                     m.bl(1);
                                     // One node follows, with id 6 and a count of 0, so its list
                                     // of point indexes is empty and the next value is already the
                                     // distance multiplier.
                                     m.bl(1);
                                     m.bl(6);
                                     m.bl(0);
                                     m.bd(1.25);
                                     m.bd(0.125);
                                     // The last value of the record; it only comes out as 0x7E if
                                     // every count and list before it was consumed exactly.
                                     m.rc(0x7E);
                                 },
                                 [](const BlockStretchAction& a) {
                                     EXPECT_EQ(a.EndYDeltaConnection.ToString(), "35:EndYDelta");
                                     EXPECT_EQ(a.Boundary, (std::vector<Vexmath::XY>{Vexmath::XY(0, 1), Vexmath::XY(2, 3)}));
                                     ASSERT_EQ(a.StretchBindings.size(), 1u);
                                     // The binding holds an entity, not just a handle, so it can
                                     // only be filled if the line itself was read. The assertion
                                     // guards the dereference on the next line.
                                     ASSERT_TRUE(a.StretchBindings[0].Entity);
                                     EXPECT_EQ(a.StretchBindings[0].Entity->Handle(), LineHandle);
                                     EXPECT_EQ(a.StretchBindings[0].PointIndexes, (std::vector<std::int32_t>{0, 1}));
                                     ASSERT_EQ(a.StretchNodes.size(), 1u);
                                     EXPECT_EQ(a.StretchNodes[0].NodeId, 6);
                                     EXPECT_TRUE(a.StretchNodes[0].PointIndexes.empty());
                                     EXPECT_EQ(a.DistanceMultiplier, 1.25);
                                     EXPECT_EQ(a.AngleOffset, 0.125);
                                     EXPECT_EQ(a.UnknownFlag, 0x7E);
                                 }),
    };
    return cases;
}

// Adds nothing to the reader fixture; it gives the test a suite name of its own.
class DynamicBlockKindRecords : public ObjectReader {};

TEST_F(DynamicBlockKindRecords, EachKindReadsItsPartsThenItsOwnFieldsToTheLast) {
    // The stretch action refers to this line by its handle, so the line has to be in the stream
    // and in the queue along with the records of the table.
    stream.add(LineHandle, line(LineHandle));
    std::vector<std::uint64_t> queue{LineHandle};
    const auto& cases = kindCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const KindCase& c = cases[i];
        // Class number, handle and id all derive from the index. BLOCKALIGNMENTGRIP at index 8,
        // for instance, gets class 508, handle 0x108 and id 8. The table's 19 entries take the
        // handles 0x100 to 0x112, so LineHandle must lie outside that range.
        const auto classNumber = static_cast<std::int16_t>(500 + i);
        const std::uint64_t handle = 0x100 + i;
        addClass(classNumber, c.dxfName, false);
        // The lambda refers to the loop's variables, which works because the record is complete
        // before this pass of the loop ends. The shared part is written before the kind's own
        // fields, the order in which they are read.
        stream.add(handle, records::record(classNumber, handle, [&](Bits& main, Bits& handles) {
            writePart(c.part, main, handles, static_cast<std::int32_t>(i));
            c.ownFields(main, handles);
        }));
        queue.push_back(handle);
    }
    read(queue);
    // Building comes after all records are read and before the objects are inspected, so that
    // references between them can be resolved.
    builder->BuildDocument();
    std::vector<Notice> errors;
    for (const auto& n : notices) {
        // Only errors count here; a warning raised while reading or building does not fail the
        // test.
        if (n.type == NotificationType::Error) errors.push_back(n);
    }
    EXPECT_EQ(errors, std::vector<Notice>{});

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const KindCase& c = cases[i];
        // Adds the class name to each failure message of this pass, including those raised inside
        // checkPart() and the kind's own check, which otherwise would not tell which entry failed.
        SCOPED_TRACE(c.dxfName);
        const auto object = this->object<EvaluationExpression>(0x100 + i);
        // A missing object ends the whole test, so the entries after it are not checked. An
        // assertion that fails inside checkPart() or the kind's check leaves only that function,
        // and the loop goes on.
        ASSERT_TRUE(object);
        EXPECT_EQ(object->ObjectName(), c.dxfName);
        EXPECT_EQ(object->Id, static_cast<std::int32_t>(i));
        checkPart(c.part, *object);
        c.check(*object);
    }
}

}  // namespace dynamicblockkinds
