// A whole data pack from arbitrary bytes. The checksum is set right first, since
// otherwise nearly every input would stop at the integrity check; a pack that loads is
// then asked everything the windows ask: the filter list, every tube's display data,
// the summary, every picture, and the parametric search as find lists it.
#include "FuzzTarget.h"

#include "Loader.h"
#include "ParamMatch.h"
#include "TubeQueries.h"

#include <cstring>
#include <set>
#include <stdexcept>
#include <vector>

using namespace datapack;

namespace {

// What a damaged pack may legitimately raise: the data pack layer's own errors, the
// search's refusal of a pack without the columns it needs, and an index check of the
// standard library. Anything else (or a crash) is a finding.
template <typename F> void Tolerant(F&& f) {
    try {
        f();
    } catch (const EDataPackError&) {
    } catch (const paramsearch::EQueryError&) {
    } catch (const std::out_of_range&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() >= 4) {
        const uint32_t sum = ComputeChecksum(bytes);
        std::memcpy(bytes.data(), &sum, 4);
    }
    TDataPack pack;
    if (!LoadDataPack(pack, bytes).Ok) return 0;

    Tolerant([&] { FilterDesignators(pack, ""); });
    Tolerant([&] { FilterDesignators(pack, "6"); });
    Tolerant([&] { DatabaseInfo(pack); });
    const int32_t tubes = std::min<int32_t>(pack.Designators.Count, 64);
    std::set<std::string> basings; // each list once: it costs a pass over every entry
    for (int32_t i = 0; i < tubes; ++i)
        Tolerant([&] {
            const std::string d = pack.Designators.DesignatorName(i);
            GatherTube(pack, d);
            const std::string basing = pack.Designators.BasingName(i);
            if (!basing.empty() && basings.insert(basing).second) TubesWithBasing(pack, basing);
        });
    // Every tube with a ratings row, in table order and sorted by designator, as find lists
    // them: every entry is matched and every match sorted, whatever the limit. A small limit
    // keeps the building of the listed rows, a fixed cost, from hiding the part that grows.
    paramsearch::TQuery rated;
    rated.Criteria[0] = {">", "0"};
    rated.BlankOK = true;
    Tolerant([&] { paramsearch::ListResults(pack, rated, -1, false, 1000); });
    Tolerant([&] { paramsearch::ListResults(pack, rated, 1, true, 1000); });
    Tolerant([&] {
        TMonoBitmap picture;
        int decoded = 0;
        for (const TBitmapRecord& r : ListBitmaps(pack.BitmapStore)) {
            if (++decoded > 16) break;
            Tolerant([&] { DecodeBitmapRecord(pack.BitmapDecoder(), pack.BitmapStore, r, picture); });
        }
    });
    return 0;
}
