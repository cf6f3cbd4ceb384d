#pragma once
// Whole files in and out, for every tool and window that reads a data pack or writes a
// file: reads that stop at a limit, writes that never leave a half-written target.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace datapack {

// A file that could not be read or written; the message names the file and the reason.
class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of the regular file `path`, refused without reading when it is larger than
// `limit` (and reading stops there should it grow meanwhile). A device or a pipe is
// refused too: it has no size to check, and reading one up to the limit could take long.
// `kind` names what the file is meant to be in the message: "PATH is larger than KIND can be".
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path, int64_t limit,
                                   std::string_view kind = "a data pack");

// Writes `bytes` to a temporary file in the target's folder and renames it over `path`
// only once every byte is on disk: a failure (disk full, no permission) leaves the old
// file as it was. The new file gets the permissions a plain create would give.
void WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);

} // namespace datapack
