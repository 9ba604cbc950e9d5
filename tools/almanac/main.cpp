// almanac --output <file>: writes the declination tables.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/FileSystem.h"
#include "tools/almanac/Almanac.h"

int main(int argc, char** argv) {
    std::string output;
    // Stops one short of the last argument, so argv[i + 1] is a real value; if the option is
    // repeated, the last one wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--output") == 0) output = argv[i + 1];
    // Exit code 2 means wrong usage, 1 a table file that could not be written.
    if (output.empty()) {
        std::fprintf(stderr, "usage: almanac --output <file>\n");
        return 2;
    }
    std::string error;
    if (!ReplaceFileContents(output, almanac::GenerateTables(), &error)) {
        std::fprintf(stderr, "almanac: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
