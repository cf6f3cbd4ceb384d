#pragma once
// The data pack's layout, written once for the reader and the writer: where the header
// keeps its fields and the limits both sides agree on. A change here changes the format.

#include <cstdint>

namespace datapack::layout {

// The largest data pack: every section offset and stream position is a positive 32-bit
// number. The writer refuses to make a larger one and the tools refuse to read one.
constexpr int64_t MaxPackBytes = 0x7FFFFFFF;

// ---------------------------------------------------------------------------
// Run-length code of the pictures (bitmap encoding section)

// One code record: Code (4 bytes, the code's first bit in bit 0), Length (1), RunLength (2).
constexpr int HuffmanEntryBytes = 7;
// The longest code a table may hold. The decoder follows every code up to this length
// exactly; the loader refuses a longer one and the writer never makes one.
constexpr int MaxBitmapCodeLength = 32;

} // namespace datapack::layout
