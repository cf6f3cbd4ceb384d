// The pack tool's source side on arbitrary text. The first byte picks the part:
//   0: a PBM picture (ParsePbm);
//   1: a date (ParseDateTime) and the natural order of designators on two texts;
//   2: a whole source folder: the rest is cut at zero bytes into meta.csv, sites.csv
//      and one family's basings, tubes, substitutes, ratings, shortdata and datasheets
//      files; it is read, cross-checked and, when nothing is wrong, written as a pack,
//      which must then load and give back the tubes in the order the builder chose.
#include "FuzzTarget.h"

#include "Builder.h"
#include "Loader.h"
#include "Sources.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace datapack;
namespace fs = std::filesystem;

namespace {

const fs::path& WorkDir() {
    static const fs::path dir = fs::temp_directory_path() / ("zezavo-fuzz-sources-" + std::to_string(getpid()));
    return dir;
}

void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << text;
}

void SourceFolder(const std::string& rest) {
    static const char* const files[] = {"meta.csv",        "sites.csv",   "basings.csv",   "tubes.csv",
                                        "substitutes.csv", "ratings.csv", "shortdata.csv", "datasheets.csv"};
    std::vector<std::string> parts(std::size(files));
    std::size_t at = 0;
    for (std::size_t k = 0; k < parts.size() && at <= rest.size(); ++k) {
        const std::size_t end = std::min(rest.find('\0', at), rest.size());
        parts[k] = rest.substr(at, end - at);
        at = end + 1;
    }
    const fs::path root = WorkDir();
    const fs::path family = root / "families" / "f";
    fs::create_directories(family);
    for (std::size_t k = 0; k < parts.size(); ++k)
        WriteFile((k < 2 ? root : family) / files[k], parts[k]);

    packtool::TDiagnostics errors;
    const packtool::TSources src = packtool::ReadSources(root, errors);
    if (!errors.empty()) return;
    const packtool::TResolved resolved = packtool::Resolve(src, errors);
    if (!errors.empty()) return;
    TBytes bytes;
    try {
        bytes = WritePack(resolved.Content);
    } catch (const EDataPackError&) {
        return; // the writer refuses what it cannot store, by name
    }
    TDataPack pack;
    const TLoadResult r = LoadDataPack(pack, bytes);
    Check(r.Ok);
    Check(pack.Designators.Count == static_cast<int32_t>(resolved.Content.Tubes.size()));
    for (int32_t i = 0; i < pack.Designators.Count; ++i)
        Check(pack.Designators.DesignatorName(i) == resolved.Content.Tubes[static_cast<std::size_t>(i)].Designator);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        TMonoBitmap picture;
        if (packtool::ParsePbm(rest, picture).empty())
            Check(picture.Width > 0 && picture.Height > 0 &&
                  picture.Bits.size() == static_cast<std::size_t>(picture.Stride() * picture.Height));
        break;
    }
    case 1: {
        double days = 0;
        packtool::ParseDateTime(rest, days);
        const std::size_t cut = rest.find('\n');
        const std::string a = rest.substr(0, cut), b = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
        // A strict order: never both ways, and nothing before itself.
        Check(!packtool::NaturalLess(a, a));
        Check(!(packtool::NaturalLess(a, b) && packtool::NaturalLess(b, a)));
        break;
    }
    default:
        SourceFolder(rest);
        break;
    }
    return 0;
}
