/*
 * Writes rows of 8-bit texts as CSV for spreadsheets or as tab-separated clipboard text. CsvText
 * passes every line through AppendLine, AppendField and AppendUtf8, quoting and re-encoding as it
 * goes. TabText is separate: it only flattens tabs and line breaks and leaves the bytes as they
 * are.
 */
#include "CsvExport.h"

namespace query {

namespace {

// A Latin-1 byte is its own code point, so any byte of 0x80 or above takes exactly two UTF-8
// bytes. For example, 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, std::string_view latin1) {
    for (const char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

void AppendField(std::string& out, std::string_view field) {
    // The test runs on the raw bytes, which is sound because comma, quote, CR and LF are all below
    // 0x80 and pass through the conversion unchanged.
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        AppendUtf8(out, field);
        return;
    }
    out += '"';
    for (const char c : field) {
        // The quote is written once here and again by AppendUtf8, so it is doubled.
        if (c == '"') out += '"';
        AppendUtf8(out, std::string_view(&c, 1));
    }
    out += '"';
}

void AppendLine(std::string& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ',';
        AppendField(out, fields[i]);
    }
    out += "\r\n";
}

} // namespace

std::string CsvText(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows) {
    std::string out;
    AppendLine(out, header);
    for (const auto& row : rows)
        AppendLine(out, row);
    return out;
}

std::string TabText(const std::vector<std::vector<std::string>>& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += '\t';
            for (const char c : row[i])
                out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
        }
        out += '\n';
    }
    return out;
}

} // namespace query
