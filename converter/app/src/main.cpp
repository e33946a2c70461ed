#include <cstdlib>
#include <iostream>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "plintor/Program.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // The reader's large buffers (the file, each decompressed section, the object map's index) live a
    // short while each, a few megabytes in all. Above glibc's starting threshold each would be mapped
    // apart and unmapped when freed, and the next faulted in anew; from the heap, later blocks reuse
    // the pages an earlier one left.
    mallopt(M_MMAP_THRESHOLD, 2 << 20);
#endif
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto environment = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
    // Messages are UTF-8 text already; the stream passes the bytes through unchanged.
    return Plintor::Program::Run(arguments, environment, std::cerr);
}
