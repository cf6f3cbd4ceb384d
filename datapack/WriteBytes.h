#pragma once
// Byte helpers the writer's files share: little-endian numbers, text blocks and the one
// way a write fails. Internal to the writer; nothing outside datapack/Write*.cpp includes it.

#include "Stream.h"
#include "Writer.h"

#include <cstring>
#include <string>

namespace datapack::writebytes {

[[noreturn]] inline void Fail(const std::string& message) { throw EDataPackError(message); }

inline void PutI32(TBytes& out, int32_t v) {
    uint8_t raw[4];
    std::memcpy(raw, &v, 4);
    out.insert(out.end(), raw, raw + 4);
}
inline void PutU16(TBytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

template <typename Lines> void PutTextBlock(TBytes& out, const Lines& lines, const char* what) {
    PutI32(out, static_cast<int32_t>(lines.size()));
    for (const std::string& l : lines) {
        if (l.find_first_of("\r\n") != std::string::npos)
            Fail(std::string(what) + ": a line may not hold a line break: \"" + l + "\"");
        out.insert(out.end(), l.begin(), l.end());
        out.push_back('\n');
    }
}

} // namespace datapack::writebytes
