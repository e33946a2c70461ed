#pragma once

// The parts that hand-made dynamic-block records of an R2000 object stream are built of: each part
// writes the part below it first, as the records chain them.

#include <cstdint>
#include <string>
#include <vector>

#include "ObjectRecordBuilder.h"
#include "draftel/dwg/readers/ObjectType.h"
#include "draftel/math/XYZ.h"

namespace dynblockparts {

using records::Bits;

constexpr std::uint64_t LineHandle = 0x30;

// The expression part: unknown -1, 98 and 99, no value, then the id.
inline void expressionPart(Bits& main, Bits& handles, std::int32_t id, std::uint64_t owner = 0x40) {
    records::objectCommon(main, handles, owner);
    main.bl(-1);
    main.bl(98);
    main.bl(99);
    main.bs(0);
    main.bl(id);
}

// The element part with its name and the repeated 98 and 99 (33 and 329 as the files store them).
inline void elementPart(Bits& main, Bits& handles, std::int32_t id, const std::string& name) {
    expressionPart(main, handles, id);
    main.tv(name);
    main.bl(33);
    main.bl(329);
    main.bl(7);  // 1071
}

inline void connection(Bits& main, std::int32_t id, const std::string& name) {
    main.bl(id);
    main.tv(name);
}

// The grip part: its two expression ids, location, cycling and 93.
inline void gripPart(Bits& main, Bits& handles, std::int32_t id, const std::string& name, std::int32_t firstExpression,
                     std::int32_t secondExpression, const Vexmath::XYZ& location, bool cycling, std::int32_t value93) {
    elementPart(main, handles, id, name);
    main.bl(firstExpression);
    main.bl(secondExpression);
    main.point(location);
    main.bit(cycling);
    main.bl(value93);
}

inline void actionPart(Bits& main, Bits& handles, std::int32_t id, std::vector<std::uint64_t> entities) {
    elementPart(main, handles, id, "Action");
    main.point(Vexmath::XYZ(1, 2, 0));
    main.bl(static_cast<std::int32_t>(entities.size()));
    for (const std::uint64_t entity : entities) handles.h(5, entity);
    main.bl(2);
    main.bl(3);
    main.bl(9);
}

inline records::Bytes line(std::uint64_t handle) {
    return records::record(static_cast<std::int16_t>(Draftel::IO::DWG::ObjectType::LINE), handle, [](Bits& main, Bits& handles) {
        records::entityCommon(main, handles, 0x10);
        main.bit(true);
        main.rd(0.0);
        main.bits(3, 2);
        main.rd(4.0);
        main.rd(0.0);
        main.sameAsDefault();
        main.bit(true);
        main.bit(true);
    });
}

}  // namespace dynblockparts
