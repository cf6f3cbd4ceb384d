#pragma once
// The commands of zezavo-pack, as functions that tests call in-process.

#include "Loader.h"
#include "Writer.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace packtool {

// Whole file as bytes, refused above the largest data pack; throws datapack::EFileError
// naming the file and the reason (datapack::ReadFileBytes).
datapack::TBytes ReadFileBytes(const std::filesystem::path& path);
// Replaces the file only once all of it is written (datapack::WriteFileAtomic).
void WriteFileBytes(const std::filesystem::path& path, const datapack::TBytes& bytes);

// Every fault of a loaded pack that the program would trip over later: codes that do not
// expand, numbers out of range, designators that cannot be found, bitmaps that do not decode
// or that nothing shows, an empty designator table, short data from which Mu cannot be
// derived, and any failure of the tube display of any tube. One line per fault (the same
// display fault of many tubes is one line); after 1,000 lines the rest are only counted.
std::vector<std::string> FindProblems(const datapack::TDataPack& pack);

// `verify`: 0 and one summary line when the pack is sound, else 1 and one line per problem.
int Verify(const datapack::TBytes& bytes, std::ostream& out);

// `dump`: the loaded pack as one JSON object; with a folder, each bitmap record as <n>.pbm.
std::string DumpJson(const datapack::TDataPack& pack, const datapack::TBytes& bytes);
// Writes every bitmap record that decodes; returns one line for each that does not.
std::vector<std::string> WriteBitmapFiles(const datapack::TDataPack& pack, const std::filesystem::path& dir);
std::string ToPbm(const datapack::TMonoBitmap& picture);

// Parses the command line and runs a command; returns the exit code.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace packtool
