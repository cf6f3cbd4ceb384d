// synth-pack OUT [--seed N]: writes the full-scale synthetic data pack and reports its figures.
#include "SynthPack.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    std::string out;
    unsigned seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seed" && i + 1 < argc)
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (out.empty() && !a.empty() && a[0] != '-')
            out = a;
        else {
            out.clear();
            break;
        }
    }
    if (out.empty()) {
        std::cerr << "usage: synth-pack OUT [--seed N]\n";
        return 2;
    }
    const datapack::TBytes pack = synthpack::SynthPack(seed);
    std::ofstream f(out, std::ios::binary);
    f.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
    if (!f.flush()) {
        std::cerr << "synth-pack: cannot write " << out << "\n";
        return 1;
    }
    std::cout << synthpack::Describe(pack);
    return 0;
}
