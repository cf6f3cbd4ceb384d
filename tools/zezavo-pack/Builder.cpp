/*
 * Turns the parsed source tables into pack content and then into pack bytes. BuildPack drives the
 * steps: ReadSources, then Resolve, which cross-checks basings, tubes, aliases, substitutes, value
 * rows, sites and sheet links and lays them out in the pack's stored designator order, then
 * CollectPictures, which loads one PBM picture per base and per basing. WritePack encodes the
 * result, and CheckWrittenPack loads the bytes again to compare designator order and pictures.
 * Every step adds to one TDiagnostics list, and bytes are returned only if that list is still
 * empty after resolving and after the check.
 */
#include "Builder.h"

#include "Aliases.h"
#include "Loader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace packtool {

namespace fs = std::filesystem;
using namespace datapack;

namespace {

// Case-folds byte by byte; the cast to unsigned char keeps bytes above 127 valid arguments to
// toupper.
std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "file:line", used in messages that point back to an earlier line.
std::string Place(const TWhere& at) { return at.File + ":" + std::to_string(at.Line); }

void Error(TDiagnostics& errors, const TWhere& at, const std::string& field, const std::string& message) {
    errors.push_back({at.File, at.Line, field, message});
}

} // namespace

// ---------------------------------------------------------------------------
// PBM pictures

std::string PictureFileName(const std::string& name) {
    // Letters, digits and the listed punctuation are kept and any other byte becomes '_', e.g.
    // "9/10 pin" gives "9_10 pin.pbm". Different names can therefore share one file, which Resolve
    // checks.
    std::string file;
    for (char c : name) {
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) ||
                           std::string_view(" ._+-()'").find(c) != std::string_view::npos;
        file += plain ? c : '_';
    }
    return file + ".pbm";
}

// Fills picture and returns an empty string on success, or the problem text; P4 is the packed
// binary form and P1 the form with one '0' or '1' character per pixel.
std::string ParsePbm(const std::string& bytes, TMonoBitmap& picture) {
    std::size_t at = 0;
    // Header tokens are separated by white space; '#' starts a comment up to the line end.
    auto token = [&]() -> std::string {
        for (;;) {
            while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at])))
                ++at;
            if (at < bytes.size() && bytes[at] == '#') {
                while (at < bytes.size() && bytes[at] != '\n')
                    ++at;
                continue;
            }
            break;
        }
        const std::size_t start = at;
        while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at])) && bytes[at] != '#')
            ++at;
        return bytes.substr(start, at - start);
    };
    // The token reader stops at '#' as well as at white space, so a comment can follow a header
    // value directly.
    const std::string magic = token();
    if (magic != "P4" && magic != "P1") return "not a PBM picture (P1 or P4)";
    const std::string w = token(), h = token();
    int width = 0, height = 0;
    // stoi throws when no digits begin the token or the value overflows int; a trailing part such
    // as "12x" still gives 12.
    try {
        width = std::stoi(w);
        height = std::stoi(h);
    } catch (const std::exception&) {
        return "PBM header without width and height";
    }
    // Each side is limited to 10000 pixels before any memory is sized.
    if (width <= 0 || height <= 0 || width > 10000 || height > 10000) return "PBM size out of range";
    picture.Resize(width, height);
    if (magic == "P4") {
        // The token reader stopped right at this byte, so the pixel data begins just after it.
        ++at; // the single white-space character after the height
        // The rows are copied straight, so need is the bitmap's Stride times the height.
        const std::size_t need = static_cast<std::size_t>(picture.Stride()) * static_cast<std::size_t>(height);
        if (bytes.size() < at + need) return "PBM data ends early";
        std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at + need), picture.Bits.begin());
        // Padding bits at the end of each row are not part of the picture.
        if (width % 8)
            for (int y = 0; y < height; ++y)
                picture.Bits[static_cast<std::size_t>(y * picture.Stride() + picture.Stride() - 1)] &=
                    static_cast<uint8_t>(0xFF << (8 - width % 8));
        return "";
    }
    // In P1, white space and comments may stand between any two pixels, and '1' is black.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            while (at < bytes.size() && (std::isspace(static_cast<unsigned char>(bytes[at])) || bytes[at] == '#')) {
                if (bytes[at] == '#')
                    while (at < bytes.size() && bytes[at] != '\n')
                        ++at;
                else
                    ++at;
            }
            if (at >= bytes.size() || (bytes[at] != '0' && bytes[at] != '1')) return "PBM data ends early";
            picture.SetBlack(x, y, bytes[at++] == '1');
        }
    return "";
}

// Reads the file, then parses it; a read problem is returned in place of a parse message.
std::string ReadPbm(const fs::path& path, TMonoBitmap& picture) {
    std::string text, problem;
    if (!ReadSourceFile(path, text, problem)) return problem;
    return ParsePbm(text, picture);
}

// ---------------------------------------------------------------------------
// Cross-checks

TResolved Resolve(const TSources& src, TDiagnostics& errors) {
    // Fills the pack content in the order the pack keeps it; errors are gathered and do not stop
    // the later checks.
    TResolved out;
    TPackContent& c = out.Content;
    c.Created = src.Created;
    c.Notice = src.Notice;
    c.RatingColumns = src.RatingColumns;
    c.ShortColumns = src.ShortColumns;

    // Basings: one definition per name; a repeated identical definition is harmless.
    std::map<std::string, const TBasingRec*> basingByName;
    // A second map, keyed by the upper-cased name, finds names that differ only in letter case.
    std::map<std::string, const TBasingRec*> basingByUpper;
    for (const TBasingRec& b : src.Basings) {
        if (b.Name.empty()) continue;
        const auto it = basingByName.find(b.Name);
        // A repeat of the same name is dropped either way; it is reported only if its fields
        // differ from the first.
        if (it != basingByName.end()) {
            const TBasingRec& first = *it->second;
            if (first.Base != b.Base || first.Description != b.Description || first.Pins != b.Pins)
                Error(errors, b.At, "name", "basing \"" + b.Name + "\" is defined differently at " + Place(first.At));
            continue;
        }
        const auto up = basingByUpper.find(Upper(b.Name));
        if (up != basingByUpper.end()) {
            Error(errors, b.At, "name",
                  "basing \"" + b.Name + "\" differs only in letter case from \"" + up->second->Name + "\" at " +
                      Place(up->second->At) + "; their diagrams could not be told apart");
            continue;
        }
        basingByName[b.Name] = &b;
        basingByUpper[Upper(b.Name)] = &b;
    }
    std::vector<const TBasingRec*> basings;
    for (const auto& [name, b] : basingByName)
        basings.push_back(b);
    // Basing indices are given in natural order (so "B9" comes before "B10"); tubes refer to a
    // basing by that index.
    std::sort(basings.begin(), basings.end(),
              [](const TBasingRec* a, const TBasingRec* b) { return NaturalLess(a->Name, b->Name); });
    std::map<std::string, int> basingIndex;
    std::map<std::string, std::string> baseByUpper; // case-folded base name -> first spelling
    TSortedList baseList;
    for (const TBasingRec* b : basings) {
        basingIndex[b->Name] = static_cast<int>(c.Basings.size());
        c.Basings.push_back({b->Name, b->Base, b->Description, b->Pins});
        if (b->Base.empty()) continue;
        // The first spelling of each case-folded base is kept, and a later spelling that differs
        // from it is reported.
        const auto [it, fresh] = baseByUpper.emplace(Upper(b->Base), b->Base);
        if (!fresh && it->second != b->Base)
            Error(errors, b->At, "base",
                  "base \"" + b->Base + "\" differs only in letter case from \"" + it->second + "\"");
        baseList.Add(b->Base);
    }
    // The pack keeps pin texts in a list that ignores letter case, so "K" and "k" cannot both be stored.
    std::map<std::string, std::pair<std::string, TWhere>> pinByUpper;
    for (const TBasingRec* b : basings)
        for (std::size_t s = 0; s < b->Pins.size(); ++s) {
            const std::string& pin = b->Pins[s];
            if (pin.empty()) continue;
            // Pin texts are compared across all basings; the field is the header column of pin s,
            // which follows the three leading columns.
            const auto [it, fresh] = pinByUpper.emplace(Upper(pin), std::make_pair(pin, b->At));
            if (!fresh && it->second.first != pin)
                Error(errors, b->At, BasingsHeader()[3 + s],
                      "pin text \"" + pin + "\" differs only in letter case from \"" + it->second.first + "\" at " +
                          Place(it->second.second));
        }
    out.BaseNames = baseList.Items();
    // Every base and basing is drawn into a file named after it; two names that give one
    // file name would share one picture.
    std::map<std::string, std::pair<std::string, const TBasingRec*>> pictureOwner; // file -> (name, where)
    // Both the basing's name and its base claim a file; the same base seen again under another
    // basing is no clash, as the names are equal.
    for (const TBasingRec* b : basings)
        for (const std::string* name : {&b->Name, &b->Base}) {
            if (name->empty()) continue;
            const auto [it, fresh] = pictureOwner.emplace(PictureFileName(*name), std::make_pair(*name, b));
            if (!fresh && it->second.first != *name)
                Error(errors, b->At, name == &b->Name ? "name" : "base",
                      "\"" + *name + "\" and \"" + it->second.first + "\" at " + Place(it->second.second->At) +
                          " have the same picture file " + it->first + "; rename one");
        }
    // Compared without letter case, as base and basing pictures share one folder.
    for (const TBasingRec* b : basings)
        if (baseByUpper.count(Upper(b->Name)))
            Error(errors, b->At, "name",
                  "basing \"" + b->Name + "\" has the name of a base; the base picture and the diagram would clash");

    // Designators, unique across all families; aliases take the basing of their tube.
    std::map<std::string, const TTubeRec*> tubeByName;
    for (const TTubeRec& t : src.Tubes) {
        if (t.Designator.empty()) continue;
        const auto [it, fresh] = tubeByName.emplace(t.Designator, &t);
        // A repeated designator keeps its first line; an unknown basing is reported, but the tube
        // is still kept.
        if (!fresh) {
            Error(errors, t.At, "designator",
                  "duplicate designator \"" + t.Designator + "\", first at " + Place(it->second->At));
            continue;
        }
        if (!t.Basing.empty() && !basingIndex.count(t.Basing))
            Error(errors, t.At, "basing", "unknown basing \"" + t.Basing + "\"");
    }
    const TAliasTable aliases = ResolveAliases(src, errors);
    // The pack keeps designators in the order of their stored forms; rows and links follow
    // that order, so the sources are put in it here. A name that cannot be stored sorts
    // last and is reported by the writer.
    struct TNamed {
        std::string Stored;
        const std::string* Designator;
        const TTubeRec* Tube; // the tube itself or the one an alias stands for
    };
    std::vector<TNamed> byStored;
    // Names that EncodeDesignator rejects get a '\x7f' prefix instead of a stored form.
    auto add = [&](const std::string& name, const TTubeRec* t) {
        try {
            byStored.push_back({EncodeDesignator(name), &name, t});
        } catch (const EDataPackError&) {
            byStored.push_back({std::string(1, '\x7f') + name, &name, t});
        }
    };
    for (const auto& [name, t] : tubeByName)
        add(name, t);
    for (const auto& [name, t] : aliases.TubeOf)
        add(name, t);
    // A stable sort, so entries whose stored forms compare equal keep map order, with tubes ahead
    // of aliases.
    std::stable_sort(byStored.begin(), byStored.end(),
                     [](const TNamed& a, const TNamed& b) { return TSortedList::Compare(a.Stored, b.Stored) < 0; });
    for (const TNamed& n : byStored) {
        const auto b = basingIndex.find(n.Tube->Basing);
        // An alias takes the basing of the tube it stands for; a tube with no known basing gets
        // -1.
        c.Tubes.push_back({*n.Designator, b == basingIndex.end() ? -1 : b->second});
    }
    std::map<std::string, int> order; // designator -> position in table order
    for (std::size_t i = 0; i < c.Tubes.size(); ++i)
        order[c.Tubes[i].Designator] = static_cast<int>(i);
    // An empty designator returns false with no diagnostic here; an unknown one is reported
    // against the given field.
    auto known = [&](const TWhere& at, const std::string& field, const std::string& d) {
        if (d.empty() || order.count(d)) return !d.empty();
        Error(errors, at, field, "unknown designator \"" + d + "\"");
        return false;
    };

    // Substitute pairs: each unordered pair once. An alias and its tube are a pair of
    // category 0 without a line of their own.
    auto pairKey = [](const std::string& a, const std::string& b) {
        return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    };
    std::map<std::pair<std::string, std::string>, const TAliasRec*> aliasPairs;
    for (const auto& [alias, line] : aliases.AliasOf)
        aliasPairs.emplace(pairKey(alias, line->SameAs), line);
    std::map<std::pair<std::string, std::string>, const TSubstituteRec*> pairs;
    for (const TSubstituteRec& s : src.Substitutes) {
        // Both sides are checked before the test, so a line with two unknown names reports both.
        const bool a = known(s.At, "a", s.A), b = known(s.At, "b", s.B);
        if (!a || !b) continue;
        if (s.A == s.B) {
            Error(errors, s.At, "b", "a tube cannot be its own substitute");
            continue;
        }
        const auto key = pairKey(s.A, s.B);
        // An alias and its tube already form a pair; a category 0 line is dropped without an error
        // here, any other category is an error.
        if (const auto it = aliasPairs.find(key); it != aliasPairs.end()) {
            // Category 0 merely repeats the alias line; lint asks for its removal.
            if (s.Category != 0)
                Error(errors, s.At, "category",
                      "the alias line at " + Place(it->second->At) + " makes " + s.A + " / " + s.B +
                          " a pair of category 0; an alias is the same tube (make it a tube of its own in tubes.csv "
                          "if it differs)");
            continue;
        }
        // A second line for the same pair, in either order, is reported against the first.
        const auto [it, fresh] = pairs.emplace(key, &s);
        if (!fresh) {
            Error(errors, s.At, "", "the pair " + s.A + " / " + s.B + " is already listed at " + Place(it->second->At));
            continue;
        }
        c.Substitutes.push_back({s.A, s.B, s.Category});
    }
    // The alias pairs are added after all listed pairs, each with category 0.
    for (const auto& [alias, line] : aliases.AliasOf)
        c.Substitutes.push_back({alias, line->SameAs, 0});

    // Ratings and short data rows, grouped by tube in table order, file order within a tube.
    // Each alias gets a copy of every row of its tube; a row of its own would let the two drift apart.
    auto rows = [&](const std::vector<TValueRec>& in, std::vector<TPackContent::TRow>& outRows) {
        // Groups rows by each designator's table position; the stable sort keeps file order within
        // one designator.
        struct TKeep {
            int Position;
            const std::string* Designator;
            const TValueRec* Row;
        };
        std::vector<TKeep> keep;
        for (const TValueRec& v : in) {
            if (!known(v.At, "designator", v.Designator)) continue;
            // Rows given to an alias are refused, so an alias's data can only come from its tube.
            if (const auto a = aliases.TubeOf.find(v.Designator); a != aliases.TubeOf.end()) {
                Error(errors, v.At, "designator",
                      "\"" + v.Designator + "\" is an alias of \"" + a->second->Designator +
                          "\" and takes its rows; give the row to \"" + a->second->Designator +
                          "\", or make the alias a tube of its own in tubes.csv if its data differ");
                continue;
            }
            keep.push_back({order[v.Designator], &v.Designator, &v});
            // Each alias gets its own copy at its own position; e.g. a tube at position 5 with an
            // alias at position 2 puts the alias's copy first.
            if (const auto names = aliases.AliasesOf.find(v.Designator); names != aliases.AliasesOf.end())
                for (const std::string& alias : names->second)
                    keep.push_back({order[alias], &alias, &v});
        }
        std::stable_sort(keep.begin(), keep.end(),
                         [](const TKeep& x, const TKeep& y) { return x.Position < y.Position; });
        for (const TKeep& k : keep)
            outRows.push_back({*k.Designator, k.Row->Cells});
    };
    rows(src.Ratings, c.Ratings);
    rows(src.ShortData, c.ShortData);

    // Sites and data sheet links.
    std::map<std::string, int> siteIndex;
    // Site indices follow the order of first appearance; a repeated name is reported and skipped.
    for (const TSiteRec& s : src.Sites) {
        if (s.Name.empty()) continue;
        if (siteIndex.count(s.Name)) {
            Error(errors, s.At, "name", "duplicate site \"" + s.Name + "\"");
            continue;
        }
        siteIndex[s.Name] = static_cast<int>(c.Sites.size());
        c.Sites.push_back({s.Name, s.Url});
    }
    // Reported at the 257th line of the sites sources.
    if (c.Sites.size() > 256 && !src.Sites.empty()) Error(errors, src.Sites[256].At, "", "more than 256 sites");
    std::vector<std::pair<int, const TSheetRec*>> sheets;
    for (const TSheetRec& s : src.Sheets) {
        const bool des = known(s.At, "designator", s.Designator);
        // An empty site raises no error, but the link is not kept.
        const bool site = s.Site.empty() || siteIndex.count(s.Site);
        if (!site) Error(errors, s.At, "site", "unknown site \"" + s.Site + "\" (not in sites.csv)");
        if (des && site && !s.Site.empty()) sheets.push_back({order[s.Designator], &s});
    }
    // Links follow table order of their designators, in file order within one designator.
    std::stable_sort(sheets.begin(), sheets.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [pos, s] : sheets)
        c.Sheets.push_back({s->Designator, siteIndex[s->Site], s->Format, s->Url});
    return out;
}

// Looks for each picture in the hand-drawn folder under the sources first and falls back to
// generatedDir, so a hand-drawn file replaces a generated one of the same name.
std::vector<TNamedBitmap> CollectPictures(const TSources& src, const TResolved& resolved, const fs::path& generatedDir,
                                          TDiagnostics& errors) {
    std::vector<TNamedBitmap> pictures;
    const fs::path handDir = src.Root / "pictures";
    std::set<std::string> wanted;
    auto take = [&](const std::string& name, int maxW, int maxH, const char* what) {
        const std::string file = PictureFileName(name);
        wanted.insert(file);
        fs::path path = handDir / file;
        if (!fs::exists(path) && !generatedDir.empty()) path = generatedDir / file;
        const std::string shown = path.lexically_normal().generic_string();
        if (!fs::exists(path)) {
            errors.push_back({(handDir / file).lexically_normal().generic_string(), 0, "",
                              std::string("missing picture of ") + what + " \"" + name + "\"" +
                                  (generatedDir.empty() ? " (no folder of generated pictures given)" : "")});
            return;
        }
        TNamedBitmap b{name, {}};
        const std::string problem = ReadPbm(path, b.Picture);
        if (!problem.empty()) {
            errors.push_back({shown, 0, "", problem});
            return;
        }
        // Base pictures and basing diagrams have separate size limits, passed in by each caller.
        if (b.Picture.Width > maxW || b.Picture.Height > maxH) {
            errors.push_back({shown, 0, "",
                              std::string("picture of ") + what + " \"" + name + "\" is " +
                                  std::to_string(b.Picture.Width) + " by " + std::to_string(b.Picture.Height) +
                                  " pixels, larger than " + std::to_string(maxW) + " by " + std::to_string(maxH)});
            return;
        }
        pictures.push_back(std::move(b));
    };
    for (const std::string& base : resolved.BaseNames)
        take(base, BasePictureWidth, BasePictureHeight, "base");
    for (const auto& b : resolved.Content.Basings)
        take(b.Name, DiagramWidth, DiagramHeight, "basing");
    // A hand-drawn picture that nothing uses is most likely a misspelt name.
    if (fs::is_directory(handDir))
        for (const auto& entry : fs::directory_iterator(handDir)) {
            const std::string file = entry.path().filename().string();
            if (entry.path().extension() == ".pbm" && !wanted.count(file))
                errors.push_back(
                    {entry.path().lexically_normal().generic_string(), 0, "", "picture names no base and no basing"});
        }
    return pictures;
}

// Loads the written bytes as a reader would and compares them with the content they came from;
// errors are reported under the name "pack".
void CheckWrittenPack(const TBytes& bytes, const TPackContent& content, TDiagnostics& errors) {
    TDataPack pack;
    const TLoadResult loaded = LoadDataPack(pack, bytes);
    if (!loaded.Ok) {
        errors.push_back({"pack", 0, "", "the written pack does not load: " + loaded.Message});
        return;
    }
    // Compares up to the shorter of the two counts and reports only the first mismatch.
    for (int32_t i = 0; i < pack.Designators.Count && i < static_cast<int32_t>(content.Tubes.size()); ++i)
        if (pack.Designators.DesignatorName(i) != content.Tubes[static_cast<std::size_t>(i)].Designator) {
            errors.push_back({"pack", 0, "",
                              "designator table order differs from the stored order at \"" +
                                  content.Tubes[static_cast<std::size_t>(i)].Designator + "\""});
            break;
        }
    for (const TNamedBitmap& b : content.Bitmaps) {
        TMonoBitmap decoded;
        try {
            // A picture that fails to decode, or decodes to another bitmap, is an error; a decoder
            // exception is caught and reported the same way.
            if (!DecodeBitmap(pack.HuffmanTable, pack.BitmapStore, b.Name, decoded) || !(decoded == b.Picture))
                errors.push_back({"pack", 0, "", "picture \"" + b.Name + "\" does not decode back to itself"});
        } catch (const std::exception& e) {
            errors.push_back({"pack", 0, "", "picture \"" + b.Name + "\" does not decode: " + e.what()});
        }
    }
}

std::optional<TBytes> BuildPack(const fs::path& dataDir, const fs::path& generatedDir, TDiagnostics& errors) {
    const TSources src = ReadSources(dataDir, errors);
    TResolved resolved = Resolve(src, errors);
    resolved.Content.Bitmaps = CollectPictures(src, resolved, generatedDir, errors);
    // All source, cross-check and picture errors are collected before stopping, so one run reports
    // them together.
    if (!errors.empty()) return std::nullopt;
    TBytes bytes;
    try {
        bytes = WritePack(resolved.Content);
    } catch (const std::exception& e) {
        // A writer exception is reported against the data folder.
        errors.push_back({dataDir.generic_string(), 0, "", e.what()});
        return std::nullopt;
    }
    // The check runs only on bytes the writer produced; any error it finds withholds them.
    CheckWrittenPack(bytes, resolved.Content, errors);
    if (!errors.empty()) return std::nullopt;
    return bytes;
}

} // namespace packtool
