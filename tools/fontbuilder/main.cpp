// fontbuilder: writes the program's stroke-font file from the Hershey Roman
// Simplex set. Not part of the program; run through the qmfont target.
//
//   fontbuilder [--source rowmans.jhf] --output qmfont.vlx

#include <cstdio>
#include <string>
#include <string_view>

#include "tools/fontbuilder/FontBuilder.h"

namespace {
constexpr const char* kDefaultSource = "/usr/share/hershey-fonts/rowmans.jhf";

int Usage() {
    std::fprintf(stderr, "usage: fontbuilder [--source FILE.jhf] --output FILE\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::string source = kDefaultSource;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--source" && i + 1 < argc)
            source = argv[++i];
        else if (arg == "--output" && i + 1 < argc)
            output = argv[++i];
        else
            return Usage();
    }
    if (output.empty()) return Usage();

    std::string error;
    if (!BuildFontFile(source, output, error)) {
        std::fprintf(stderr, "fontbuilder: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
