#include <cstdlib>
#include <iostream>

#include "plintor/Program.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto environment = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
    // Messages are UTF-8 text already; the stream passes the bytes through unchanged.
    return Plintor::Program::Run(arguments, environment, std::cerr);
}
