// contentgen --content DIR --out DIR [--only STEP]
#include <algorithm>
#include <cstring>
#include <exception>
#include <iostream>

#include "contentgen/Generator.h"


int main(int argc, char** argv) {
    contentgen::Context ctx;
    std::string only;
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
    // Steps run in name order so the output never depends on link order.
    auto list = contentgen::steps();
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.name < b.name; });
    for (auto& s : list) {
        if (!only.empty() && s.name != only) continue;
        try {
            s.step(ctx);
        } catch (const std::exception& e) {
            std::cerr << "contentgen: " << s.name << ": " << e.what() << "\n";
            return 1;
        }
    }
    return 0;
}
