#pragma once
// A small streaming JSON writer for the tools. Texts of the pack are 8-bit; each
// byte is written as the Unicode code point of the same number.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datapack {

class TJsonWriter {
public:
    explicit TJsonWriter(bool pretty = true) : Pretty(pretty) {}

    TJsonWriter& BeginObject();
    TJsonWriter& EndObject();
    TJsonWriter& BeginArray();
    TJsonWriter& EndArray();
    TJsonWriter& Key(std::string_view key);
    TJsonWriter& String(std::string_view text);
    TJsonWriter& Number(double value);
    TJsonWriter& Integer(int64_t value);
    TJsonWriter& Bool(bool value);
    TJsonWriter& Null();
    TJsonWriter& StringArray(const std::vector<std::string>& texts);

    const std::string& Text() const { return Out; }

    static std::string Quote(std::string_view text);

private:
    void BeforeValue();
    TJsonWriter& Close(char bracket);
    void NewLine();
    std::string Out;
    bool Pretty;
    std::vector<bool> HasItems; // per open container
    bool AfterKey = false;
};

} // namespace datapack
