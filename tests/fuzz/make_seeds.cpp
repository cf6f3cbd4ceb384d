// fuzz-seeds OUT: writes the seed corpus of every fuzz target under OUT/<target>/, all of
// it made here with the writer and the sample data, so that nothing comes from elsewhere.
// The committed corpus in this folder was made with it.
// fuzz-seeds --cost OUT: writes only the inputs aimed at cost to OUT/ (a few MB, never
// committed): packs whose shape makes work that grows faster than n log n show.
#include "Fixtures.h"
#include "HostilePacks.h"
#include "Writer.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

using namespace datapack;
namespace fs = std::filesystem;

namespace {

void Save(const fs::path& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::create_directories(dir);
    std::ofstream f(dir / name, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
void Save(const fs::path& dir, const std::string& name, const std::string& text) {
    Save(dir, name, std::vector<uint8_t>(text.begin(), text.end()));
}

// A string literal with its zero bytes, without the terminating one.
template <std::size_t N> std::string Literal(const char (&s)[N]) { return std::string(s, N - 1); }

// The fuzz_bitmap input: code count, code records, store.
std::vector<uint8_t> BitmapInput(const std::vector<TNamedBitmap>& pictures) {
    const TEncodedBitmaps e = EncodeBitmaps(pictures);
    std::vector<uint8_t> out{static_cast<uint8_t>(e.Table.size()), static_cast<uint8_t>(e.Table.size() >> 8)};
    const TBytes table = WriteHuffmanTable(e.Table);
    out.insert(out.end(), table.begin() + 4, table.end()); // without the section's own count
    out.insert(out.end(), e.Store.begin(), e.Store.end());
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--cost") {
        // Each loads in well under a second when loading is about linear; with a table scan
        // per run, a shift per sorted line or a row per entry, they take minutes or gigabytes.
        const fs::path out = argv[2];
        Save(out, "one-tube-300000-times.pack", fixtures::ManyDesignatorEntriesPack(300000));
        Save(out, "code-table-100000.pack", fixtures::LongCodeTablePack(100000));
        Save(out, "text-block-200000.pack", fixtures::LongTextBlockPack(200000));
        std::cout << "cost inputs written to " << out << "\n";
        return 0;
    }
    if (argc != 2) {
        std::cerr << "usage: fuzz-seeds OUT | fuzz-seeds --cost OUT\n";
        return 2;
    }
    const fs::path out = argv[1];

    const fs::path load = out / "fuzz_pack_load";
    Save(load, "sample.pack", fixtures::SamplePack());
    for (unsigned seed : {1u, 2u})
        Save(load, "random" + std::to_string(seed) + ".pack", WritePack(fixtures::RandomContent(seed, 12)));

    const fs::path bitmap = out / "fuzz_bitmap";
    Save(bitmap, "ring", BitmapInput({{"Ring", fixtures::RingPicture(24, 20)}}));
    Save(bitmap, "sample", BitmapInput(fixtures::SampleContent().Bitmaps));

    const fs::path text = out / "fuzz_text";
    int k = 0;
    for (const char* t : {"6.3", "1,250", "-2.5 V", "+150/-50", "0.3 A", ".5", "1E5", "--1", "12.6/6.3", "6SN7-GT",
                          "12AX7 (RAF)", "0A2", "5U4-G", "6L6-A", "7000", "1620", "EL34", "6AS7-GT/G"})
        Save(text, "t" + std::to_string(++k), std::string(t));

    const fs::path bits = out / "fuzz_readbits";
    {
        std::mt19937 r(7);
        for (int n : {40, 200}) {
            std::vector<uint8_t> in{static_cast<uint8_t>(n)};
            for (int i = 0; i < n; ++i)
                in.push_back(static_cast<uint8_t>(r()));
            for (int i = 0; i < 9000; ++i) // more than two buffer fills
                in.push_back(static_cast<uint8_t>(r()));
            Save(bits, "program" + std::to_string(n), in);
        }
    }

    const fs::path sources = out / "fuzz_pack_sources";
    Save(sources, "pbm_p4", Literal("\0P4\n# ring\n10 2\n\xff\xc0\x81\x40"));
    Save(sources, "pbm_p1", Literal("\0P1\n3 2\n1 0 1\n0 1 0\n"));
    Save(sources, "date",
         std::string("\x01"
                     "2026-12-15T10:30:00\n6AU6") +
             "\n12AX7");
    {
        const std::string folder[] = {
            "key,value\ncreated,2026-12-15T00:00:00\nnotice,Seed\n",
            "name,url\nsite.example,https://site.example/\n",
            "name,base,description,TC1,TC2,1,2,3,4,5,6,7,8,9,10,11,12\n9A,Noval,Double "
            "triode,,,a'',g'',k'',h,h,a',g',k',hct,,,\n",
            "designator,basing,source\n12AX7,9A,Seed\n12AX7A,9A,Seed\n6SN7-GT,,Seed\n",
            "a,b,category,source\n12AX7,12AX7A,0,Seed\n",
            "designator,Vh,Ih,VaMax,Vg2Max,VhkMax,PaMax,Pg2Max,IkMax,Cgk,Cak,Cga,Notes\n12AX7,12.6,0.15,300,,,1,,,1.6,"
            "0.46,1.7,\n",
            "designator,Class,Va,Vg2,Vg1,Ia,Ig2,Ra,S,Rk,Zout,Pout,THD,RMSin,IRect,Cout,RSer,Notes\n12AX7,A1,100,,-1,0."
            "5,,80000,1.25,,,,,,,,,\n",
            "designator,site,format,url\n12AX7,site.example,PDF,https://site.example/12AX7.pdf\n"};
        std::string in(1, '\x02');
        for (const std::string& f : folder)
            in += f + '\0';
        in.pop_back();
        Save(sources, "folder", in);
    }
    std::cout << "seeds written under " << out << "\n";
    return 0;
}
