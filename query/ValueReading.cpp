#include "ValueReading.h"

#include "TextFuncs.h"

namespace query {

namespace {

std::string_view Trimmed(std::string_view t) {
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    return t;
}

// Digits with at most one full stop and at least one digit, after an optional sign.
bool PlainDecimal(std::string_view t) {
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
    int digits = 0, points = 0;
    for (char c : t) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

} // namespace

std::optional<std::string> ReadAsNote(std::string_view typed) {
    // A plain number reads as itself (06.30 is 6.3), whatever its spelling.
    if (PlainDecimal(Trimmed(typed))) return std::nullopt;
    return "read as " + datapack::FormatGeneral(datapack::ValueOf(typed));
}

} // namespace query
