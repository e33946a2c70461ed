#pragma once

#include <span>
#include <string>
#include <vector>

#include "draftel/DxfDeclarations.h"
#include "draftel/util/InsertionOrderedMap.h"

namespace Draftel {

class CadHeader;

// The declaration of one header variable: its name, the header property behind it and its codes.
struct HeaderVariableInfo {
    const char* Name;          // "$ACADVER"
    const char* PropertyName;  // "VersionString"
    std::span<const int> Codes;
    DxfReferenceType ReferenceType;
    // The value as the declarations carry it: enumerations as their integer, dates as Julian day
    // numbers, time spans in days, text that is none as no value.
    DxfValue (*Get)(const CadHeader& header);
    void (*Set)(CadHeader& header, const DxfValue& value);
};

// Reads and writes one header variable of a header given to it.
class CadSystemVariable {
public:
    explicit CadSystemVariable(const HeaderVariableInfo& info) : info_(&info) {}

    std::string Name() const { return info_->Name; }
    std::string PropertyName() const { return info_->PropertyName; }
    std::vector<int> DxfCodes() const { return {info_->Codes.begin(), info_->Codes.end()}; }
    DxfReferenceType ReferenceType() const { return info_->ReferenceType; }

    DxfValue GetValue(const CadHeader& header) const { return info_->Get(header); }
    // Through the property's setter, with its checks.
    void SetValue(CadHeader& header, const DxfValue& value) const { info_->Set(header, value); }
    // The group value for one code: a vector component (10, 20, 30 for X, Y, Z), a colour's index
    // (-1 for a true colour), or the value itself.
    DxfValue GetSystemValue(int code, const CadHeader& header) const;

private:
    const HeaderVariableInfo* info_;
};

// Every header variable in the header's declaration order (property names compared without regard to case).
std::span<const HeaderVariableInfo> HeaderVariables();

// A new map from variable name to its descriptor, in declaration order.
Vexutil::Collections::InsertionOrderedMap<std::string, CadSystemVariable> GetHeaderMap();

}  // namespace Draftel
