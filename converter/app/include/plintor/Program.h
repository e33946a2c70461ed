#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Plintor {

// The converter's entry point: the caller check, the conversion, the output file, the messages on
// standard error (UTF-8, each line ending in CR LF) and the exit status. Nothing goes to standard
// output.
class Program {
public:
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;

    static constexpr int Success = 0;
    static constexpr int Failure = 1;
    static constexpr int EmptyResult = 3;

    // arguments: the command-line arguments without the program name.
    static int Run(const std::vector<std::string>& arguments, const Environment& environment, std::ostream& error);

    // The failure's kind, message and nested causes, for the diagnostic form of the failure line.
    static std::string DiagnosticText(const std::exception_ptr& failure);
};

}  // namespace Plintor
