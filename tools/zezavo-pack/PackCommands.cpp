/*
 * Dispatches the tool's subcommands and implements `dump` and the argument handling of `build`.
 * Run answers any help flag first, then matches the command name and argument count. It turns any
 * std::exception into a message on `err` and exit code 1, while 2 means a usage error. `dump`
 * loads the pack and prints it as JSON; with --bitmaps it also decodes each stored bitmap into a
 * numbered PBM file. Reads are capped at layout::MaxPackBytes, and writes go through
 * WriteFileAtomic.
 */
#include "PackCommands.h"

#include "Builder.h"
#include "Coverage.h"
#include "FileIO.h"
#include "JsonWriter.h"
#include "Lint.h"
#include "Models.h"
#include "TextFuncs.h"

#include <cstdio>
#include <iostream>
#include <sstream>

namespace packtool {

using namespace datapack;

// The cap is the largest pack the layout allows, so an oversized file is refused when it is read.
TBytes ReadFileBytes(const std::filesystem::path& path) { return datapack::ReadFileBytes(path, layout::MaxPackBytes); }

void WriteFileBytes(const std::filesystem::path& path, const TBytes& bytes) { WriteFileAtomic(path, bytes); }

// ---------------------------------------------------------------------------
// dump

namespace {

// Each entry is printed as a pair [character, Prefix]. The character goes through a length-1
// string_view, so a zero byte still prints as one character and does not end the string.
void DumpStrings(TJsonWriter& j, const TStringTab& t) {
    j.BeginObject().Key("Count").Integer(t.Count).Key("CodeBits").Integer(t.CodeBits).Key("Entries").BeginArray();
    for (const auto& e : t.Entries) {
        const char ch[1] = {e.Ch};
        j.BeginArray().String(std::string_view(ch, 1)).Integer(e.Prefix).EndArray();
    }
    j.EndArray().EndObject();
}

// Serves both value tables. When mu is set, each entry gets a derived Mu computed from the
// ShortData entry at the same index as e in t. The index comes from the pointer difference, so
// this only lines up when t is pack.ShortData, which is the one call that passes true. Mu is null
// when the Ra or S column is absent.
template <typename Table> void DumpValueTable(TJsonWriter& j, const TDataPack& pack, const Table& t, bool mu) {
    j.BeginObject().Key("CodeBits").Integer(t.CodeBits).Key("ValueBits").Integer(t.ValueBits);
    j.Key("ColumnNames").StringArray(t.ColumnNames).Key("Entries").BeginArray();
    for (const auto& e : t.Entries) {
        j.BeginObject().Key("DesCode").Integer(e.DesCode).Key("Cells").BeginArray();
        for (int c = 0; c < t.ColumnCount(); ++c)
            j.String(t.CellText(e, c));
        j.EndArray();
        if (mu) {
            j.Key("Mu");
            if (pack.ShortData.ColumnIndex("Ra") < 0 || pack.ShortData.ColumnIndex("S") < 0)
                j.Null();
            else
                j.String(
                    MuText(pack.ShortData, pack.ShortData.Entries[static_cast<std::size_t>(&e - t.Entries.data())]));
        }
        j.EndObject();
    }
    j.EndArray().EndObject();
}

} // namespace

std::string DumpJson(const TDataPack& pack, const TBytes& bytes) {
    TJsonWriter j;
    const TDataPackHeader& h = pack.DataPackHeader;
    j.BeginObject();
    // Size and checksum are taken over the raw bytes exactly as read, not over the decoded pack.
    j.Key("size").Integer(static_cast<int64_t>(bytes.size()));
    j.Key("checksum").Integer(ComputeChecksum(bytes));
    j.Key("header").BeginObject();
    j.Key("IntegrityValue").Integer(h.IntegrityValue);
    // The names and values sit side by side in one table, so the JSON key order follows this list.
    const std::pair<const char*, int32_t> offsets[] = {{"BasingStringsOffset", h.BasingStringsOffset},
                                                       {"DataStringsOffset", h.DataStringsOffset},
                                                       {"DesignatorStringsOffset", h.DesignatorStringsOffset},
                                                       {"MiscStringsOffset", h.MiscStringsOffset},
                                                       {"DesignatorsOffset", h.DesignatorsOffset},
                                                       {"SubstitutesOffset", h.SubstitutesOffset},
                                                       {"PinoutsOffset", h.PinoutsOffset},
                                                       {"RatingsOffset", h.RatingsOffset},
                                                       {"ShortDataOffset", h.ShortDataOffset},
                                                       {"SitesOffset", h.SitesOffset},
                                                       {"DataSheetsOffset", h.DataSheetsOffset},
                                                       {"BitmapEncodingOffset", h.BitmapEncodingOffset},
                                                       {"BitmapsOffset", h.BitmapsOffset}};
    for (const auto& [name, value] : offsets)
        j.Key(name).Integer(value);
    j.Key("Created").Number(h.Created).Key("Notice").String(h.NoticeText());
    j.EndObject();

    j.Key("strings").BeginObject();
    // The comma operator first writes the key, then DumpStrings writes its object as that key's
    // value.
    j.Key("Basing"), DumpStrings(j, pack.BasingStrings);
    j.Key("Data"), DumpStrings(j, pack.DataStrings);
    j.Key("Designators"), DumpStrings(j, pack.DesignatorStrings);
    j.Key("Misc"), DumpStrings(j, pack.MiscStrings);
    j.EndObject();

    const TDes& des = pack.Designators;
    j.Key("designators").BeginObject().Key("StepBits").Integer(des.StepBits).Key("BasingBits").Integer(des.BasingBits);
    j.Key("NoBasing").Integer(des.NoBasing).Key("Entries").BeginArray();
    // The loop runs to Count and passes the index, because DesignatorName looks the name up by
    // position.
    for (int32_t i = 0; i < des.Count; ++i) {
        const auto& e = des.Entries[static_cast<std::size_t>(i)];
        j.BeginObject().Key("DesCode").Integer(e.DesCode).Key("BasingIndex").Integer(e.BasingIndex);
        j.Key("Name").String(des.DesignatorName(i)).EndObject();
    }
    j.EndArray().EndObject();

    const TBasing& bas = pack.Basings;
    j.Key("basings").BeginObject().Key("NameBits").Integer(bas.NameBits).Key("BaseBits").Integer(bas.BaseBits);
    j.Key("PinBits").Integer(bas.PinBits).Key("BaseNames").StringArray(bas.BaseNames.Items());
    j.Key("PinFunctions").StringArray(bas.PinFunctions.Items()).Key("Entries").BeginArray();
    for (int32_t k = 0; k < bas.Count; ++k) {
        j.BeginObject().Key("Name").String(bas.Name(k)).Key("BaseName").String(bas.BaseName(k));
        j.Key("Description").String(bas.Description(k)).Key("Pins").StringArray(bas.PinTexts(k)).EndObject();
    }
    j.EndArray().EndObject();

    j.Key("substitutes").BeginObject().Key("StepBits").Integer(pack.Substitutes.StepBits);
    j.Key("CodeBits").Integer(pack.Substitutes.CodeBits).Key("Entries").BeginArray();
    for (const auto& e : pack.Substitutes.Entries)
        j.BeginObject()
            .Key("DesCodeA")
            .Integer(e.DesCodeA)
            .Key("DesCodeB")
            .Integer(e.DesCodeB)
            .Key("Category")
            .Integer(e.Category)
            .EndObject();
    j.EndArray().EndObject();

    j.Key("ratings"), DumpValueTable(j, pack, pack.Ratings, false);
    j.Key("shortData"), DumpValueTable(j, pack, pack.ShortData, true);

    j.Key("sites").BeginObject().Key("CodeBits").Integer(pack.Sites.CodeBits).Key("Entries").BeginArray();
    for (const auto& e : pack.Sites.Entries)
        j.BeginObject()
            .Key("Reserved")
            .Integer(e.Reserved)
            .Key("Name")
            .String(pack.MiscStrings.ExpandString(e.NameCode))
            .Key("Url")
            .String(pack.MiscStrings.ExpandString(e.UrlCode))
            .EndObject();
    j.EndArray().EndObject();

    j.Key("sheets")
        .BeginObject()
        .Key("CodeBits")
        .Integer(pack.Sheets.CodeBits)
        .Key("SiteBits")
        .Integer(pack.Sheets.SiteBits);
    j.Key("Entries").BeginArray();
    for (const auto& e : pack.Sheets.Entries)
        j.BeginObject()
            .Key("DesCode")
            .Integer(e.DesCode)
            .Key("SiteIndex")
            .Integer(e.SiteIndex)
            .Key("Format")
            .String(pack.MiscStrings.ExpandString(e.FormatCode))
            .Key("Url")
            .String(pack.MiscStrings.ExpandString(e.UrlCode))
            .EndObject();
    j.EndArray().EndObject();

    j.Key("huffman").BeginArray();
    for (const auto& e : pack.HuffmanTable)
        j.BeginObject()
            .Key("Code")
            .Integer(e.Code)
            .Key("Length")
            .Integer(e.Length)
            .Key("RunLength")
            .Integer(e.RunLength)
            .EndObject();
    j.EndArray();
    j.Key("bitmaps").BeginArray();
    // Only the metadata of each bitmap goes into the JSON; the pixels are written by
    // WriteBitmapFiles.
    for (const auto& r : ListBitmaps(pack.BitmapStore))
        j.BeginObject()
            .Key("Name")
            .String(r.Name)
            .Key("Width")
            .Integer(r.Width)
            .Key("Height")
            .Integer(r.Height)
            .EndObject();
    j.EndArray();
    j.EndObject();
    // A trailing newline ends the output, so the printed JSON finishes a line.
    return j.Text() + "\n";
}

// Builds a binary PBM. Bits are appended unchanged, so they must already be in P4 layout: rows of
// ceil(Width/8) bytes with the most significant bit first. For example, 10×2 pixels need 4 bytes.
std::string ToPbm(const TMonoBitmap& p) {
    std::string out = "P4\n" + std::to_string(p.Width) + " " + std::to_string(p.Height) + "\n";
    out.append(p.Bits.begin(), p.Bits.end());
    return out;
}

std::vector<std::string> WriteBitmapFiles(const TDataPack& pack, const std::filesystem::path& dir) {
    // The folder is created first, along with any missing parents, so the writes below do not fail
    // for lack of it.
    std::filesystem::create_directories(dir);
    std::vector<std::string> failed;
    const auto records = ListBitmaps(pack.BitmapStore);
    for (std::size_t i = 0; i < records.size(); ++i) {
        TMonoBitmap picture;
        try {
            DecodeBitmapRecord(pack.BitmapDecoder(), pack.BitmapStore, records[i], picture);
        } catch (const EDataPackError& e) {
            // The others are still worth having: a damaged pack is what one dumps.
            failed.push_back("bitmap " + std::to_string(i) + " \"" + records[i].Name + "\": " + e.what());
            continue;
        }
        const std::string pbm = ToPbm(picture);
        // Files are named by record index, e.g. the fourth record becomes 3.pbm, matching the
        // index in failure messages.
        WriteFileBytes(dir / (std::to_string(i) + ".pbm"), TBytes(pbm.begin(), pbm.end()));
    }
    return failed;
}

// ---------------------------------------------------------------------------

namespace {

const char* const Usage = "usage: zezavo-pack verify PACK\n"
                          "       zezavo-pack dump PACK [--bitmaps DIR]\n"
                          "       zezavo-pack build DATA_DIR -o PACK [--pictures DIR]\n"
                          "       zezavo-pack lint DATA_DIR\n"
                          "       zezavo-pack models DATA_DIR -o FILE\n"
                          "       zezavo-pack coverage DATA_DIR [--missing]\n";

// `build`: every problem of the sources on `err`, the pack written only when there is none.
int Build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string dataDir, output, pictures;
    // Options may come in any order, and the first argument not starting with '-' is the data
    // folder. A second positional argument, an unknown option, or -o/--pictures as the last
    // argument is a usage error. A repeated option keeps its last value.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if ((args[i] == "-o" || args[i] == "--pictures") && i + 1 < args.size()) {
            std::string& option = args[i] == "-o" ? output : pictures;
            option = args[++i];
        } else if (dataDir.empty() && !args[i].empty() && args[i][0] != '-')
            dataDir = args[i];
        else
            return err << Usage, 2;
    }
    // The data folder and output are required; pictures may stay empty and is passed to BuildPack
    // as it is.
    if (dataDir.empty() || output.empty()) return err << Usage, 2;
    TDiagnostics errors;
    const auto pack = BuildPack(dataDir, pictures, errors);
    for (const auto& e : errors)
        err << e.Text() << '\n';
    // With no pack, the diagnostics already printed explain why; the summary line counts them.
    if (!pack) {
        err << errors.size() << (errors.size() == 1 ? " error" : " errors") << ", no pack written\n";
        return 1;
    }
    WriteFileBytes(output, *pack);
    out << "Wrote " << output << ": " << pack->size() << " bytes\n";
    return 0;
}

} // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // A help flag anywhere, even as a command's argument, wins over everything and exits with 0.
    if (args.empty()) return err << Usage, 2;
    // A request for help after a command is one too: `coverage --help` must not read a folder "--help".
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return out << Usage, 0;
    try {
        const std::string& command = args[0];
        // `verify` takes exactly one argument, the pack file.
        if (command == "verify" && args.size() == 2) return Verify(ReadFileBytes(args[1]), out);
        // `dump` takes either just the pack or the pack plus `--bitmaps DIR`.
        if (command == "dump" && (args.size() == 2 || (args.size() == 4 && args[2] == "--bitmaps"))) {
            const TBytes bytes = ReadFileBytes(args[1]);
            TDataPack pack;
            const TLoadResult loaded = LoadDataPack(pack, bytes);
            // A pack that fails to load is reported with the loader's message and is not dumped.
            if (!loaded.Ok) {
                err << loaded.Message << '\n';
                return 1;
            }
            out << DumpJson(pack, bytes);
            // The JSON has already been printed, and the bitmaps that did decode are already
            // written; any failed bitmap still makes the exit code 1.
            if (args.size() == 4) {
                const auto failed = WriteBitmapFiles(pack, args[3]);
                for (const auto& f : failed)
                    err << f << '\n';
                if (!failed.empty()) return 1;
            }
            return 0;
        }
        // `build` and `models` check their own arguments, while `lint` and `coverage` need exact
        // counts here.
        if (command == "build") return Build(args, out, err);
        if (command == "lint" && args.size() == 2) return Lint(args[1], out);
        if (command == "models") return BuildModels(args, out, err);
        if (command == "coverage" && args.size() == 2) return Coverage(args[1], false, out, err);
        if (command == "coverage" && args.size() == 3 && args[2] == "--missing")
            return Coverage(args[1], true, out, err);
        // An unknown command, or a known one with the wrong arguments, falls through to usage with
        // exit code 2.
        err << Usage;
        return 2;
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 1;
    }
}

} // namespace packtool
