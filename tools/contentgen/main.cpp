// contentgen --content DIR --out DIR [--only STEP]
#include <cstring>
#include <exception>
#include <iostream>

#include "contentgen/Generator.h"
#include "contentgen/clips/Clips.h"
#include "contentgen/packs/Packs.h"
#include "contentgen/pictures/Pictures.h"
#include "contentgen/sheet/Sheet.h"
#include "contentgen/sounds/SynthCatalog.h"

namespace {

// The name serves twice: --only is compared with it, and it prefixes the error message when the
// step throws.
struct Step {
    const char* name;
    void (*run)(const contentgen::Context&);
};

// Every step of the application folder, in the order they run.
constexpr Step kSteps[] = {
    {"clips", contentgen::generateClips},   {"packs", contentgen::generatePacks},
    {"pictures", contentgen::writePictures}, {"sheet", contentgen::writeSheets},
    {"sounds", contentgen::writeSounds},
};

}  // namespace

int main(int argc, char** argv) {
    contentgen::Context ctx;
    std::string only;
    // Options come in pairs of name and value, and the bound keeps argv[i + 1] inside the array. A
    // repeated option takes its last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--content")) ctx.content = argv[i + 1];
        else if (!std::strcmp(argv[i], "--out")) ctx.out = argv[i + 1];
        else if (!std::strcmp(argv[i], "--only")) only = argv[i + 1];
        else {
            std::cerr << "contentgen: unknown option " << argv[i] << "\n";
            return 2;
        }
    }
    if (ctx.content.empty() || ctx.out.empty()) {
        std::cerr << "usage: contentgen --content DIR --out DIR [--only STEP]\n";
        return 2;
    }
    bool ran = false;
    for (const auto& s : kSteps) {
        if (!only.empty() && only != s.name) continue;
        ran = true;
        // A failing step ends the run with exit code 1, so later steps never start, while whatever
        // earlier steps wrote stays on disk. Exit code 2 is kept for a wrong command line.
        try {
            s.run(ctx);
        } catch (const std::exception& e) {
            std::cerr << "contentgen: " << s.name << ": " << e.what() << "\n";
            return 1;
        }
    }
    // kSteps is not empty, so ran is still false only when --only matched none of the names.
    if (!ran) {
        std::cerr << "contentgen: no step named " << only << "\n";
        return 2;
    }
    return 0;
}
