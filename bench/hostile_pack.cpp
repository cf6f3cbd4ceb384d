// hostile-pack KIND N OUT: writes one of the packs that cost a careless reader dearly, for
// measuring commands on it (time, /usr/bin/time -v). KIND is designators (N entries for
// one tube), codes (N codes in the bitmap code table) or text (N extra pin function lines).
#include "HostilePacks.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: hostile-pack designators|codes|text N OUT\n";
        return 2;
    }
    const std::string kind = argv[1];
    const int n = std::atoi(argv[2]);
    datapack::TBytes pack;
    if (kind == "designators")
        pack = fixtures::ManyDesignatorEntriesPack(n);
    else if (kind == "codes")
        pack = fixtures::LongCodeTablePack(n);
    else if (kind == "text")
        pack = fixtures::LongTextBlockPack(n);
    else {
        std::cerr << "hostile-pack: unknown kind " << kind << '\n';
        return 2;
    }
    std::ofstream f(argv[3], std::ios::binary);
    f.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
    if (!f) {
        std::cerr << "hostile-pack: cannot write " << argv[3] << '\n';
        return 1;
    }
    std::cout << argv[3] << ": " << pack.size() << " bytes\n";
    return 0;
}
