#pragma once
// `zezavo-pack build`: the source folder data/ checked and written as a data pack.

#include "Sources.h"
#include "Writer.h"

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace packtool {

// Largest pictures the Pinout tab shows whole.
constexpr int BasePictureWidth = 120, BasePictureHeight = 120;
constexpr int DiagramWidth = 300, DiagramHeight = 280;

// File name (without folder) of the picture named `name`: "<name>.pbm", with characters
// that a file name cannot hold replaced by '_'.
std::string PictureFileName(const std::string& name);

// Binary (P4) or plain (P1) PBM. Returns an error text, empty on success.
std::string ReadPbm(const std::filesystem::path& path, datapack::TMonoBitmap& picture);
std::string ParsePbm(const std::string& bytes, datapack::TMonoBitmap& picture);

// The sources cross-checked: every reference resolves, every name is unique. Designators
// come in the order of their stored forms, which is also the order of their codes;
// basings in natural order.
struct TResolved {
    datapack::TPackContent Content;
    std::vector<std::string> BaseNames; // distinct, in the pack's sorted order
};
TResolved Resolve(const TSources& src, TDiagnostics& errors);

// The pictures of every base and basing: hand-drawn ones in DATA/pictures first, then
// generated ones in `generatedDir` (may be empty). Missing or oversized pictures are errors.
std::vector<datapack::TNamedBitmap> CollectPictures(const TSources& src, const TResolved& resolved,
                                                    const std::filesystem::path& generatedDir, TDiagnostics& errors);

// The whole build; no pack when there are errors.
std::optional<datapack::TBytes> BuildPack(const std::filesystem::path& dataDir,
                                          const std::filesystem::path& generatedDir, TDiagnostics& errors);

// Checks a written pack against what went in: designator order and every picture.
void CheckWrittenPack(const datapack::TBytes& bytes, const datapack::TPackContent& content, TDiagnostics& errors);

} // namespace packtool
