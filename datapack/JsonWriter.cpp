/*
 * Builds JSON text in Out as calls arrive, keeping one HasItems flag per open object or array.
 * Every value, key and opening bracket first goes through BeforeValue. BeforeValue writes the
 * separating comma and, when pretty, a newline with two spaces of indent per open level; a value
 * right after Key skips that step. Calls must come in JSON order: inside an object a Key comes
 * before each value, and each Begin is matched by its End.
 */
#include "JsonWriter.h"

#include <charconv>
#include <cmath>

namespace datapack {

std::string TJsonWriter::Quote(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else if (c >= 0x80) { // code point c in UTF-8
                // Byte 0xE9 gives 0xC3 0xA9: 0xC0 | (0xE9 >> 6), then 0x80 | (0xE9 & 0x3F). Every
                // byte 0x80..0xFF fits in exactly two UTF-8 bytes, since it is below 0x800.
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

void TJsonWriter::NewLine() {
    if (!Pretty) return;
    Out += '\n';
    // The indent follows the current depth, so a close must pop HasItems before writing its
    // newline.
    Out.append(HasItems.size() * 2, ' ');
}

void TJsonWriter::BeforeValue() {
    // The key already wrote the comma and newline, so its value follows on the same line.
    if (AfterKey) {
        AfterKey = false;
        return;
    }
    if (!HasItems.empty()) {
        if (HasItems.back()) Out += ',';
        HasItems.back() = true;
        NewLine();
    }
}

TJsonWriter& TJsonWriter::BeginObject() {
    BeforeValue();
    Out += '{';
    HasItems.push_back(false);
    return *this;
}

TJsonWriter& TJsonWriter::Close(char bracket) {
    const bool had = HasItems.back();
    HasItems.pop_back();
    // An empty container closes right after its opening bracket, giving {} or []. Otherwise the
    // closing bracket goes on its own line, one level out.
    if (had) NewLine();
    Out += bracket;
    return *this;
}

TJsonWriter& TJsonWriter::EndObject() { return Close('}'); }

TJsonWriter& TJsonWriter::BeginArray() {
    BeforeValue();
    Out += '[';
    HasItems.push_back(false);
    return *this;
}

TJsonWriter& TJsonWriter::EndArray() { return Close(']'); }

TJsonWriter& TJsonWriter::Key(std::string_view key) {
    BeforeValue();
    Out += Quote(key);
    Out += Pretty ? ": " : ":";
    AfterKey = true;
    return *this;
}

TJsonWriter& TJsonWriter::String(std::string_view text) {
    BeforeValue();
    Out += Quote(text);
    return *this;
}

TJsonWriter& TJsonWriter::Number(double value) {
    BeforeValue();
    // JSON has no NaN or infinity, so these values are written as null.
    if (!std::isfinite(value)) {
        Out += "null";
        return *this;
    }
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    Out.append(buf, ec == std::errc() ? end : buf);
    return *this;
}

TJsonWriter& TJsonWriter::Integer(int64_t value) {
    BeforeValue();
    Out += std::to_string(value);
    return *this;
}

TJsonWriter& TJsonWriter::Bool(bool value) {
    BeforeValue();
    Out += value ? "true" : "false";
    return *this;
}

TJsonWriter& TJsonWriter::Null() {
    BeforeValue();
    Out += "null";
    return *this;
}

TJsonWriter& TJsonWriter::StringArray(const std::vector<std::string>& texts) {
    BeginArray();
    for (const auto& t : texts)
        String(t);
    return EndArray();
}

} // namespace datapack
