#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Draftel::IO {

// Options every drawing writer shares.
class CadWriterConfiguration {
public:
    virtual ~CadWriterConfiguration() = default;

    // Close the output when the file is complete.
    bool CloseStream = true;
    // Rebuild the class list from nothing instead of recounting the present classes.
    bool ResetDxfClasses = false;
    bool UpdateDimensionsInBlocks = false;
    bool UpdateDimensionsInModel = false;
    bool WriteACISData = true;
    bool WriteDynamicBlockData = false;
    bool WriteShapes = false;
    bool WriteXData = true;
    bool WriteXRecords = true;
};

// Options of the DXF writer, with the header variables that the HEADER section writes.
class DxfWriterConfiguration : public CadWriterConfiguration {
public:
    // The default header variables, in this order.
    static const std::vector<std::string>& Variables();

    DxfWriterConfiguration() : HeaderVariables(Variables().begin(), Variables().end()) {}

    // With a value, reals are written with at most that many decimals.
    std::optional<int> DecimalPrecision;
    bool WriteAllHeaderVariables = false;
    bool WriteOptionalValues = true;
    // Exact, case-sensitive names; each configuration owns its own set.
    std::set<std::string> HeaderVariables;

    // Adding a name already present and removing one that is absent change nothing.
    void AddHeaderVariable(const std::string& name) { HeaderVariables.insert(name); }
    void RemoveHeaderVariable(const std::string& name) { HeaderVariables.erase(name); }
};

}  // namespace Draftel::IO
