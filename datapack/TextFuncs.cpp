/*
 * Turns pack texts into search keys and numbers, and numbers back into text. ValueOf reads a value
 * cell as a plain fixed-point number, treating any text it cannot read as 0. FormatGeneral writes
 * a double in 15 significant digits, with an upper-case exponent that has no plus sign or leading
 * zeros. MuText joins the two: it reads the S and Ra cells of a short data row with ValueOf and
 * writes their product over 1000 with FormatGeneral.
 */
#include "TextFuncs.h"

#include <charconv>

namespace datapack {

std::string SearchKey(std::string_view t) {
    std::string key;
    key.reserve(t.size());
    for (char c : t) {
        // Subtracting 32 upper-cases an ASCII letter; every character that is not a letter or
        // digit is dropped, so "ecc-83" and "ECC 83" both give "ECC83".
        if (c >= 'a' && c <= 'z')
            key += static_cast<char>(c - 32);
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            key += c;
    }
    return key;
}

double ValueOf(std::string_view t) {
    std::string s;
    s.reserve(t.size());
    for (char c : t) {
        if (c == ',' || c == ' ') continue;
        // Commas and blanks are skipped before this test, so "1,250.5 V" collects "1250.5" and
        // stops at the V, and "-3.5mA" collects "-3.5".
        if (c != '+' && c != '-' && c != '.' && !(c >= '0' && c <= '9')) break;
        s += c;
    }
    std::string_view body = s;
    bool negative = false;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    // from_chars would take a second sign or an exponent; neither is a number here.
    if (body.empty() || body.find_first_of("+-") != std::string_view::npos) return 0;
    double value = 0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::fixed);
    // Text left over after the number, as in "1.2.3", makes the whole value 0, as does a lone ".".
    if (ec != std::errc() || end != body.data() + body.size()) return 0;
    return negative ? -value : value;
}

std::string FormatGeneral(double value) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    if (ec != std::errc()) return "0";
    std::string s(buf, end);
    // Written like the pack's own texts: 1E20 and 1E-5 rather than 1e+20 and 1e-05.
    if (const auto e = s.find('e'); e != std::string::npos) {
        int exponent = 0;
        std::string_view digits(s.data() + e + 1, s.size() - e - 1);
        if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
        // from_chars reads "-05" as -5 and to_string writes it back without the zero.
        std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        s = s.substr(0, e) + "E" + std::to_string(exponent);
    }
    return s;
}

std::string MuText(const TShort& shortData, const TShortTableEntry& row) {
    // Ra is looked up and read before S, so when both columns are missing the Ra error is the one
    // thrown.
    const int ra = shortData.ColumnIndex("Ra");
    if (ra < 0) throw EDataPackError("Column Ra not found");
    const double raValue = ValueOf(shortData.CellText(row, ra));
    const int s = shortData.ColumnIndex("S");
    if (s < 0) throw EDataPackError("Column S not found");
    const double sValue = ValueOf(shortData.CellText(row, s));
    const double product = sValue * raValue;
    // A missing or unreadable cell reads as 0 and so also gives "". For example, S 2.2 and Ra
    // 44000 make 96800, which is written as "96.8".
    if (product == 0) return {};
    return FormatGeneral(product / 1000);
}

} // namespace datapack
