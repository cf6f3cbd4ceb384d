/*
 * A recursive-descent reader turns text into a tree of TValue records, and Parse is its only entry
 * point. TParser moves one offset, Pos, through a string_view. Value reads the next character and
 * passes control to the string, number or literal readers, and it calls itself again for each
 * array item and object member. Any error throws std::runtime_error carrying the offset where
 * reading stopped. The lookup operators on TValue also throw rather than return a default, so a
 * test with a missing key or index fails with a message that names it.
 */
#pragma once
// A strict little JSON reader for checking the command line's documents: it accepts exactly
// the grammar of RFC 8259 (no comments, no trailing commas, nothing after the value) and
// keeps object members in their written order, so tests can check the keys and their order.

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace minijson {

// Kind decides which field holds the data; the other fields keep their defaults, so an array has
// Number 0 and empty Text and Members.
struct TValue {
    enum class TKind { Null, Bool, Number, String, Array, Object };
    TKind Kind = TKind::Null;
    bool Flag = false;
    double Number = 0;
    std::string Text;
    std::vector<TValue> Items;
    std::vector<std::pair<std::string, TValue>> Members;

    // The scan returns the first member with a matching key, so a key written twice yields its
    // earlier value.
    const TValue& operator[](std::string_view key) const {
        if (Kind != TKind::Object) throw std::runtime_error("not an object, looking for " + std::string(key));
        for (const auto& m : Members)
            if (m.first == key) return m.second;
        throw std::runtime_error("no member " + std::string(key));
    }
    const TValue& operator[](std::size_t i) const {
        // An index past the end throws just as a non-array does; for example, index 2 on a
        // two-item array throws "no array item 2".
        if (Kind != TKind::Array || i >= Items.size()) throw std::runtime_error("no array item " + std::to_string(i));
        return Items[i];
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& m : Members)
            keys.push_back(m.first);
        return keys;
    }
    // The texts of an array of strings.
    std::vector<std::string> Strings() const {
        // Kind is not checked, so an object or scalar has no Items and gives an empty list; the
        // first item that is not a string throws.
        std::vector<std::string> out;
        for (const auto& v : Items) {
            if (v.Kind != TKind::String) throw std::runtime_error("array item is not a string");
            out.push_back(v.Text);
        }
        return out;
    }
};

class TParser {
public:
    explicit TParser(std::string_view text) : In(text) {}

    // Value skips leading whitespace and Blanks skips trailing whitespace, so only whitespace may
    // surround the value; "1 2" fails at offset 2.
    TValue Document() {
        TValue v = Value();
        Blanks();
        if (Pos != In.size()) Fail("text after the value");
        return v;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(Pos));
    }
    void Blanks() {
        while (Pos < In.size() && (In[Pos] == ' ' || In[Pos] == '\n' || In[Pos] == '\r' || In[Pos] == '\t'))
            ++Pos;
    }
    // Eat skips whitespace before it compares, so Pos has moved past that whitespace even when the
    // character does not match.
    bool Eat(char c) {
        Blanks();
        if (Pos < In.size() && In[Pos] == c) {
            ++Pos;
            return true;
        }
        return false;
    }
    void Expect(char c) {
        if (!Eat(c)) Fail(std::string("expected '") + c + "'");
    }
    // No delimiter is required after the word: "truex" reads true here, then Document fails at
    // offset 4.
    bool Word(std::string_view w) {
        if (In.substr(Pos, w.size()) != w) return false;
        Pos += w.size();
        return true;
    }

    TValue Value() {
        Blanks();
        if (Pos >= In.size()) Fail("missing value");
        TValue v;
        const char c = In[Pos];
        if (c == '{') {
            ++Pos;
            v.Kind = TValue::TKind::Object;
            // An empty object returns at once; otherwise every member needs a key, so "{,}" fails
            // as "expected a string".
            if (Eat('}')) return v;
            do {
                // String does not skip whitespace itself, so the key's leading blanks are skipped
                // here.
                Blanks();
                std::string key = String();
                Expect(':');
                v.Members.emplace_back(std::move(key), Value());
            } while (Eat(','));
            Expect('}');
        } else if (c == '[') {
            ++Pos;
            v.Kind = TValue::TKind::Array;
            if (Eat(']')) return v;
            // After a comma, Value must find another item. In "[1,]" the ']' falls through to
            // number parsing and fails as "bad number".
            do
                v.Items.push_back(Value());
            while (Eat(','));
            Expect(']');
        } else if (c == '"') {
            v.Kind = TValue::TKind::String;
            v.Text = String();
        } else if (Word("true")) {
            v.Kind = TValue::TKind::Bool;
            v.Flag = true;
        } else if (Word("false")) {
            v.Kind = TValue::TKind::Bool;
        } else if (Word("null")) {
            v.Kind = TValue::TKind::Null;
        } else {
            // Any other character, such as 'x', is also read as a number and is reported as a bad
            // number.
            v.Kind = TValue::TKind::Number;
            v.Number = NumberValue();
        }
        return v;
    }

    // The shape of the number is checked first, and then strtod converts only the checked slice.
    double NumberValue() {
        const std::size_t start = Pos;
        auto digits = [&] {
            const std::size_t from = Pos;
            while (Pos < In.size() && In[Pos] >= '0' && In[Pos] <= '9')
                ++Pos;
            return Pos - from;
        };
        if (Pos < In.size() && In[Pos] == '-') ++Pos;
        // A leading zero takes no further digits, so "01" reads 0 and Document then fails at
        // offset 1.
        if (Pos < In.size() && In[Pos] == '0')
            ++Pos;
        else if (digits() == 0)
            Fail("bad number");
        if (Pos < In.size() && In[Pos] == '.') {
            ++Pos;
            if (digits() == 0) Fail("bad fraction");
        }
        if (Pos < In.size() && (In[Pos] == 'e' || In[Pos] == 'E')) {
            ++Pos;
            if (Pos < In.size() && (In[Pos] == '+' || In[Pos] == '-')) ++Pos;
            if (digits() == 0) Fail("bad exponent");
        }
        return std::strtod(std::string(In.substr(start, Pos - start)).c_str(), nullptr);
    }

    // Bytes of 0x80 and above are copied unchanged, so UTF-8 text passes through as written.
    std::string String() {
        if (Pos >= In.size() || In[Pos] != '"') Fail("expected a string");
        ++Pos;
        std::string out;
        while (true) {
            if (Pos >= In.size()) Fail("unterminated string");
            const auto c = static_cast<unsigned char>(In[Pos++]);
            if (c == '"') return out;
            if (c < 0x20) Fail("control character in string");
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (Pos >= In.size()) Fail("unterminated escape");
            const char e = In[Pos++];
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                // All four hex digits must be present before any is read.
                if (Pos + 4 > In.size()) Fail("short \\u escape");
                unsigned code = 0;
                for (int i = 0; i < 4; ++i) {
                    const char h = In[Pos++];
                    code *= 16;
                    if (h >= '0' && h <= '9')
                        code += static_cast<unsigned>(h - '0');
                    else if (h >= 'a' && h <= 'f')
                        code += static_cast<unsigned>(h - 'a' + 10);
                    else if (h >= 'A' && h <= 'F')
                        code += static_cast<unsigned>(h - 'A' + 10);
                    else
                        Fail("bad \\u escape");
                }
                if (code >= 0xD800 && code <= 0xDFFF) Fail("surrogates are not expected here");
                if (code < 0x80) {
                    out += static_cast<char>(code);
                } else if (code < 0x800) {
                    out += static_cast<char>(0xC0 | (code >> 6));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | (code >> 12));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
                break;
            }
            default:
                Fail("bad escape");
            }
        }
    }

    // Only a view is kept, so the text must outlive the parser; Parse uses the parser within a
    // single call.
    std::string_view In;
    std::size_t Pos = 0;
};

inline TValue Parse(std::string_view text) { return TParser(text).Document(); }

} // namespace minijson
