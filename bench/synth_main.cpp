// synth-pack OUT [--seed N]: writes the full-scale synthetic data pack and reports its figures.
#include "Loader.h"
#include "RandomPack.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using namespace datapack;

// One line per table and string table: counts and section sizes.
std::string Describe(const TBytes& bytes) {
    // Describe loads the bytes into a fresh pack, so every figure below is what the loader reads
    // back; if loading fails, the loader's message is the whole report.
    TDataPack p;
    const TLoadResult res = LoadDataPack(p, bytes);
    std::ostringstream o;
    if (!res.Ok) {
        o << "load failed: " << res.Message << "\n";
        return o.str();
    }
    const TDataPackHeader& h = p.DataPackHeader;
    o << "size " << bytes.size() << " bytes\n";
    o << "string tables: Basing " << p.BasingStrings.Count << " (" << p.BasingStrings.CodeBits << " bits), Data "
      << p.DataStrings.Count << " (" << p.DataStrings.CodeBits << "), Designators " << p.DesignatorStrings.Count << " ("
      << p.DesignatorStrings.CodeBits << "), Misc " << p.MiscStrings.Count << " (" << p.MiscStrings.CodeBits << ")\n";
    o << "designators " << p.Designators.Count << ", basings " << p.Basings.Count << " with "
      << p.Basings.BaseNames.Count() << " base names, substitutes " << p.Substitutes.Count << ", ratings "
      << p.Ratings.Count << " x " << p.Ratings.ColumnCount() << ", short data " << p.ShortData.Count << " x "
      << p.ShortData.ColumnCount() << ", sites " << p.Sites.Count << ", data sheets " << p.Sheets.Count << "\n";
    o << "bitmaps " << ListBitmaps(p.BitmapStore).size() << " in " << p.BitmapStore.size() << " bytes, "
      << p.HuffmanTable.size() << " codes\n";
    // Each section size is the distance from that section's offset to the next one named in the
    // header: Misc strings end at the designators, and data sheets end at the bitmap encoding.
    o << "sections: Misc strings " << h.DesignatorsOffset - h.MiscStringsOffset << " bytes, data sheets "
      << h.BitmapEncodingOffset - h.DataSheetsOffset << " bytes\n";
    return o.str();
}

} // namespace

int main(int argc, char** argv) {
    std::string out;
    unsigned seed = 1;
    // Parsing allows one positional OUT and an optional --seed with its value; a second
    // positional, any other dash argument or a trailing --seed empties out and breaks, so usage is
    // printed (for example "a b" or "a --x").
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
    // Seed 1 by default, the same pack the parametric benchmark loads.
    const datapack::TBytes pack = fixtures::FullScalePack(seed);
    std::ofstream f(out, std::ios::binary);
    f.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
    // The flush reports failures from the open and the write together: a file that could not be
    // opened leaves the stream failed, so flush returns false.
    if (!f.flush()) {
        std::cerr << "synth-pack: cannot write " << out << "\n";
        return 1;
    }
    // The report comes from the bytes in memory, not from rereading the file.
    std::cout << Describe(pack);
    return 0;
}
