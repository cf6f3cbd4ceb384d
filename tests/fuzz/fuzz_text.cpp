// The text functions on arbitrary text: ValueOf never fails, SearchKey keeps only upper
// case letters and digits, FormatGeneral reads back as the same number, and a designator
// survives the trip to its stored form and back.
#include "FuzzTarget.h"

#include "TextFuncs.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

using namespace datapack;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const double v = ValueOf(text);
    Check(!std::isnan(v));
    if (std::isfinite(v)) {
        const std::string shown = FormatGeneral(v);
        // 15 significant digits: read back, it is the same number to that precision.
        double back = 0;
        std::string normal = shown;
        if (const auto e = normal.find('E'); e != std::string::npos) normal[e] = 'e';
        const auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), back);
        Check(ec == std::errc() && end == normal.data() + normal.size());
        Check(back == v || std::fabs(back - v) <= std::fabs(v) * 1e-14);
    }

    const std::string key = SearchKey(text);
    Check(key.size() <= text.size());
    for (char c : key)
        Check((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    Check(SearchKey(key) == key);

    bool packedChars = false;
    for (char c : text)
        packedChars |= static_cast<unsigned char>(c) >= 24 && static_cast<unsigned char>(c) <= 31;
    const std::string stored = EncodeDesignator(std::string(text));
    if (!packedChars) Check(DecodeDesignator(stored) == text);
    return 0;
}
