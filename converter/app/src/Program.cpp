/*
 * Carries one conversion from the command line to an exit code. The caller check comes first, then
 * the output path is tested, the drawing converted, and the output replaced only when the result
 * holds bytes. Refusals, warnings and failures go to the error stream as lines ending in CR LF. An
 * exception thrown once the caller is accepted ends here as a message and the Failure code.
 */
#include "plintor/Program.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "draftel/Exceptions.h"
#include "draftel/io/Utf8.h"
#include "plintor/DwgToDxf.h"
#include "plintor/MessageText.h"
#include "plintor/OutputFile.h"

namespace Plintor {

namespace {

constexpr const char* TokenVariable = "TARNVALE_CONVERT_TOKEN";
constexpr const char* DebugVariable = "PLINTOR_DEBUG";
constexpr std::size_t TokenLength = 32;

constexpr const char* RefusalMessage = "拒绝运行：请通过 Tarnvale 插入图纸。";
constexpr const char* EmptyResultMessage = "转换结果为空，请确认图纸是否有效。";
constexpr const char* FailurePrefix = "DWG 转换失败：";
constexpr const char* WarningPrefix = "图纸读取提示：";

void writeLine(std::ostream& error, const std::string& text) {
    error << text << "\r\n";
    error.flush();
}

// The caller check: three arguments, and the token in the environment present, 32 characters long
// and equal to the third argument byte for byte. It guards against a start by hand; it is not an
// authentication.
bool callerAccepted(const std::vector<std::string>& arguments, const Program::Environment& environment) {
    if (arguments.size() != 3) return false;
    const std::optional<std::string> token = environment(TokenVariable);
    if (!token || token->empty()) return false;
    // Counted in UTF-16 units rather than bytes, so a character outside the basic plane counts as
    // two.
    if (Vexutil::Text::Utf8::Utf16Length(*token) != TokenLength) return false;
    return arguments[2] == *token;
}

// __cxa_demangle allocates its result with malloc, hence std::free as the deleter. When it fails,
// the mangled name is used instead.
std::string typeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

// Recurses from the outermost exception inwards, so an Outer that nests an Inner reads "Outer: a",
// then " --> Inner: b" on the next line.
void describe(const std::exception_ptr& failure, std::string& out, int depth) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        if (depth > 0) out += "\r\n --> ";
        out += typeName(typeid(error)) + ": " + OneLineMessage(error.what());
        try {
            // Returns quietly when nothing is nested, which ends the recursion; otherwise it
            // throws the inner exception into the catch below.
            std::rethrow_if_nested(error);
        } catch (...) {
            describe(std::current_exception(), out, depth + 1);
        }
    } catch (...) {
        if (depth > 0) out += "\r\n --> ";
        out += "unknown failure";
    }
}

std::string messageOf(const std::exception_ptr& failure) {
    try {
        // bad_alloc derives from std::exception, so its handler has to stand first to be reached.
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return "内存不足";
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace

std::string Program::DiagnosticText(const std::exception_ptr& failure) {
    std::string out;
    describe(failure, out, 0);
    return out;
}

int Program::Run(const std::vector<std::string>& arguments, const Environment& environment, std::ostream& error) {
    if (!callerAccepted(arguments, environment)) {
        writeLine(error, RefusalMessage);
        return Failure;
    }
    try {
        const std::string& input = arguments[0];
        const std::string& output = arguments[1];
        // Refused before the work of converting, and checked again when writing.
        OutputFile::RequireReplaceable(output, input);
        const std::shared_ptr<ChunkedOutput> bytes = DwgToDxf::Convert(input, DwgToDxf::ExtensionOf(input), [&error](const std::string& message) {
            writeLine(error, WarningPrefix + OneLineMessage(message));
        });
        // Returning before Replace leaves an output file from an earlier run as it was.
        if (bytes->Size() == 0) {
            writeLine(error, EmptyResultMessage);
            return EmptyResult;
        }
        OutputFile::Replace(output, input, *bytes);
        return Success;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        const std::optional<std::string> debug = environment(DebugVariable);
        // Exactly "1" selects the whole exception chain over several lines; with another value or
        // none, the outermost message goes out on one line.
        if (debug && *debug == "1") {
            writeLine(error, DiagnosticText(failure));
        } else {
            writeLine(error, FailurePrefix + OneLineMessage(messageOf(failure)));
        }
        return Failure;
    }
}

}  // namespace Plintor
