/*
 * Builds the inputs of the baker tests and checks what comes out. Small factories make single
 * proxy primitives, List gathers them in drawing order, and Proxy wraps such a list in an unknown
 * entity with its class record. On the result side, Kinds gives the sequence of entity types, As
 * fetches one entity under its expected type, and ExpectNear compares points. The factories share
 * no state, so each call yields fresh objects a test may change.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "draftel/Classes/DxfClass.h"
#include "draftel/Entities/Entity.h"
#include "draftel/Entities/UnknownEntity.h"
#include "plintor/Baking/DrawingProxyBaker.h"
#include "draftel/dxf/ProxyGraphics/ProxyPrimitives.h"
#include "draftel/math/Matrix4.h"
#include "draftel/math/XYZ.h"

// Primitives, proxies and checks shared by the baker tests.
namespace BakingFixtures {

using namespace Draftel::Entities::ProxyGraphics;
using Draftel::ProxyBaking::DrawingProxyBaker;
using Vexmath::Matrix4;
using Vexmath::XYZ;

inline constexpr double tolerance = 1e-9;
inline constexpr double pi = std::numbers::pi;

inline double degrees(double radians) { return radians * 180 / pi; }

// Compares each axis by itself with an absolute tolerance. EXPECT_NEAR does not end the test, so
// one run shows every axis that is off.
inline void ExpectNear(const XYZ& actual, const XYZ& expected, double within = tolerance) {
    EXPECT_NEAR(actual.X, expected.X, within);
    EXPECT_NEAR(actual.Y, expected.Y, within);
    EXPECT_NEAR(actual.Z, expected.Z, within);
}

// x' = scale * x + dx, y' = scale * y + dy.
inline Matrix4 ScaleAndMove(double scale, double dx, double dy) {
    Matrix4 m = Matrix4::Identity;
    m.M00 = scale;
    m.M11 = scale;
    // Z is scaled along with X and Y to keep the scaling uniform, under which a circle stays a
    // circle.
    m.M22 = scale;
    m.M30 = dx;
    m.M31 = dy;
    return m;
}

// x' = -x: a mirror about the Y axis.
inline Matrix4 MirrorX() {
    Matrix4 m = Matrix4::Identity;
    // The determinant becomes -1, so the turning direction is reversed: a counterclockwise arc
    // comes out clockwise.
    m.M00 = -1;
    return m;
}

// Works for any record type whose Points member can take the vector, such as ProxyPolyline or
// ProxyPolygon.
template <typename T>
std::unique_ptr<T> Points(std::vector<XYZ> points) {
    auto record = std::make_unique<T>();
    record->Points = std::move(points);
    return record;
}

inline std::unique_ptr<ProxyCircle> CirclePrimitive(XYZ center, double radius) {
    auto circle = std::make_unique<ProxyCircle>();
    circle->Center = center;
    circle->Radius = radius;
    return circle;
}

// The sweep is in radians and starts at startVector: from {1, 0, 0} a sweep of pi / 2 covers 0 to
// 90 degrees.
inline std::unique_ptr<ProxyCircularArc> ArcPrimitive(XYZ center, double radius, XYZ startVector, double sweep) {
    auto arc = std::make_unique<ProxyCircularArc>();
    arc->Center = center;
    arc->Radius = radius;
    arc->StartVectorDirection = startVector;
    arc->SweepAngle = sweep;
    return arc;
}

// For an arc the points go start, a point on the way, end: {16, 0, 0}, {15, 1, 0}, {14, 0, 0} is
// the upper half of a circle of radius 1 around (15, 0).
template <typename T>
std::unique_ptr<T> ThreePoints(XYZ p1, XYZ p2, XYZ p3) {
    auto record = std::make_unique<T>();
    record->Point1 = p1;
    record->Point2 = p2;
    record->Point3 = p3;
    return record;
}

// Without a template argument this makes a ProxyText running along the X axis; the other text
// records need T with the same four members.
template <typename T = ProxyText>
std::unique_ptr<T> Text(const std::string& value, XYZ start, double height, XYZ direction = {1, 0, 0}) {
    auto text = std::make_unique<T>();
    text->Text = value;
    text->StartPoint = start;
    text->Height = height;
    text->TextDirection = direction;
    return text;
}

template <typename T = ProxyPushModelTransform>
std::unique_ptr<T> Push(const Matrix4& matrix) {
    auto push = std::make_unique<T>();
    push->TransformationMatrix = matrix;
    return push;
}

inline std::unique_ptr<ProxySubentFillon> Fill(bool on) {
    auto fill = std::make_unique<ProxySubentFillon>();
    fill->IsOn = on;
    return fill;
}

// The C++ class name is derived by a plain prefix: "ACMWELDSYM" gives "AcDbACMWELDSYM".
inline std::shared_ptr<Draftel::Classes::DxfClass> ClassRecord(const std::string& dxfName) {
    auto record = std::make_shared<Draftel::Classes::DxfClass>();
    record->DxfName = dxfName;
    record->CppClassName = "AcDb" + dxfName;
    record->ApplicationName = "AcMechanical";
    record->SetItemClassId(498);
    return record;
}

// An unknown entity of the named class (none for an empty name) holding the primitives.
inline std::shared_ptr<Draftel::Entities::UnknownEntity> Proxy(const std::string& className,
                                                               Draftel::Entities::Entity::ProxyGeometryList primitives) {
    auto proxy = std::make_shared<Draftel::Entities::UnknownEntity>(className.empty() ? nullptr : ClassRecord(className));
    // The records are moved out of the by-value parameter, and their order is kept.
    for (auto& primitive : primitives) proxy->ProxyGeometries().push_back(std::move(primitive));
    return proxy;
}

// Builds a primitive list from move-only records.
template <typename... T>
Draftel::Entities::Entity::ProxyGeometryList List(std::unique_ptr<T>... records) {
    // The elements of a braced initializer list are const and cannot be moved from, so the records
    // are pushed one at a time. The fold runs left to right, which keeps a transform push ahead of
    // the primitives it applies to.
    Draftel::Entities::Entity::ProxyGeometryList list;
    (list.push_back(std::move(records)), ...);
    return list;
}

// Both failures are recorded without ending the test and give nullptr, so a test has to check the
// pointer before using it.
template <typename T>
std::shared_ptr<T> As(const DrawingProxyBaker::EntityList& entities, std::size_t index) {
    // Tested before indexing, so that a list that came out too short gives a readable failure
    // instead of a read past its end.
    if (index >= entities.size()) {
        ADD_FAILURE() << "no entity " << index << " among " << entities.size();
        return nullptr;
    }
    auto typed = std::dynamic_pointer_cast<T>(entities[index]);
    if (!typed) ADD_FAILURE() << "entity " << index << " is a " << entities[index]->TypeInfo().FullName;
    return typed;
}

// The full type names of the entities, in order.
inline std::vector<std::string> Kinds(const DrawingProxyBaker::EntityList& entities) {
    std::vector<std::string> kinds;
    for (const auto& entity : entities) kinds.push_back(entity->TypeInfo().FullName);
    return kinds;
}

}  // namespace BakingFixtures
