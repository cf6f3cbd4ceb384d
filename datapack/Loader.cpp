/*
 * Fills a TDataPack from the bytes of a pack in one fixed sequence. The checksum is computed
 * first; then the header is parsed and compared with it, and only then are the sections read. Each
 * section is read through its own stream, placed at the offset the header gives. The table
 * sections run from one array of stages, so each one reports its text, checks its offset and loads
 * in the same way. The code table and the bitmap store come next, and designators are linked to
 * basings last. Any exception ends the sequence and becomes the result's message.
 */
#include "Loader.h"

namespace datapack {

// Each table is handed the string table it expands codes from. These string tables are members of
// the same object, so the tables keep pointing into it.
TDataPack::TDataPack()
    : Designators(DesignatorStrings), Basings(BasingStrings), Ratings(DataStrings), ShortData(DataStrings),
      Sites(MiscStrings) {}

bool TDataPack::DecodeBitmap(std::string_view name, TMonoBitmap& target) const {
    // Goes through BitmapDecoder, so the first picture drawn prepares the decoder from
    // HuffmanTable.
    return datapack::DecodeBitmap(BitmapDecoder(), BitmapStore, name, target);
}

// The texts come in the order LoadDataPack reports them, ending in a null pointer so a reader can
// count them without a separate size.
const char* const LoadStages[] = {"Checking database integrity",
                                  "Reading header",
                                  "Reading string table: Basing",
                                  "Reading string table: Data",
                                  "Reading string table: Designators",
                                  "Reading string table: Misc",
                                  "Reading designators",
                                  "Reading pinout info",
                                  "Reading substitute info",
                                  "Reading rating info",
                                  "Reading short data",
                                  "Reading site info",
                                  "Reading data sheet info",
                                  "Reading bitmap encoding data",
                                  "Reading compressed bitmaps",
                                  nullptr};

namespace {

// Places a stream at a section's offset; an offset outside the pack is damage, not a place to read.
void PlaceAt(TSubReadStream& s, int32_t offset, const char* section) {
    // Offsets from 0 to one below the size pass. For a pack of 1000 bytes, an offset of 1000 or -4
    // is refused before any read.
    if (offset < 0 || offset >= s.GetSize())
        throw EDataPackError(std::string("Offset ") + std::to_string(offset) + " of the " + section +
                             " lies outside the data pack");
    s.SetPos(offset);
}

} // namespace

TLoadResult LoadDataPack(TDataPack& pack, std::span<const uint8_t> bytes,
                         const std::function<void(const std::string&)>& progress) {
    auto show = [&](const char* stage) {
        if (progress) progress(stage);
    };
    try {
        show("Checking database integrity");
        const uint32_t checksum = ComputeChecksum(bytes);

        show("Reading header");
        pack.DataPackHeader = TDataPackHeader::Parse(bytes);
        // The checksum leaves out the first four bytes, which hold this stored value.
        if (pack.DataPackHeader.IntegrityValue != checksum) throw EDataPackError("Database fails integrity check");

        const TDataPackHeader& h = pack.DataPackHeader;
        struct TStage {
            const char* Text;
            int32_t Offset;
            const char* Section;
            std::function<void(TSubReadStream&)> Load;
        };
        // Array order is the order in which sections are reported and loaded. It matches
        // LoadStages apart from the first two and last two texts, which are reported outside the
        // loop.
        const TStage stages[] = {
            {"Reading string table: Basing", h.BasingStringsOffset, "Basing string table",
             [&](TSubReadStream& s) { pack.BasingStrings.LoadFromStream(s, "Basing string table"); }},
            {"Reading string table: Data", h.DataStringsOffset, "Data string table",
             [&](TSubReadStream& s) { pack.DataStrings.LoadFromStream(s, "Data string table"); }},
            {"Reading string table: Designators", h.DesignatorStringsOffset, "Designators string table",
             [&](TSubReadStream& s) { pack.DesignatorStrings.LoadFromStream(s, "Designators string table"); }},
            {"Reading string table: Misc", h.MiscStringsOffset, "Misc string table",
             [&](TSubReadStream& s) { pack.MiscStrings.LoadFromStream(s, "Misc string table"); }},
            {"Reading designators", h.DesignatorsOffset, "designators section",
             [&](TSubReadStream& s) { pack.Designators.LoadFromStream(s); }},
            {"Reading pinout info", h.PinoutsOffset, "pinouts section",
             [&](TSubReadStream& s) { pack.Basings.LoadFromStream(s); }},
            {"Reading substitute info", h.SubstitutesOffset, "substitutes section",
             [&](TSubReadStream& s) { pack.Substitutes.LoadFromStream(s); }},
            {"Reading rating info", h.RatingsOffset, "ratings section",
             [&](TSubReadStream& s) { pack.Ratings.LoadFromStream(s); }},
            {"Reading short data", h.ShortDataOffset, "short data section",
             [&](TSubReadStream& s) { pack.ShortData.LoadFromStream(s); }},
            {"Reading site info", h.SitesOffset, "sites section",
             [&](TSubReadStream& s) { pack.Sites.LoadFromStream(s); }},
            {"Reading data sheet info", h.DataSheetsOffset, "data sheets section",
             [&](TSubReadStream& s) { pack.Sheets.LoadFromStream(s); }},
        };
        for (const TStage& stage : stages) {
            show(stage.Text);
            // A fresh stream for each section, so the bit-reading state one loader leaves behind
            // does not carry into the next.
            TSubReadStream s(bytes);
            PlaceAt(s, stage.Offset, stage.Section);
            stage.Load(s);
        }

        show("Reading bitmap encoding data");
        {
            TSubReadStream s(bytes);
            PlaceAt(s, h.BitmapEncodingOffset, "bitmap encoding section");
            pack.HuffmanTable = LoadHuffmanTable(s);
            // The table was just replaced, so the decoder is reset; the next picture prepares it
            // again from the new table.
            pack.LazyDecoder.Reset();
        }
        show("Reading compressed bitmaps");
        {
            TSubReadStream s(bytes);
            PlaceAt(s, h.BitmapsOffset, "compressed bitmaps section");
            pack.BitmapStore = LoadBitmapStore(s);
        }
        // Linked only after every section has loaded. On a failed load of a new pack the link
        // stays unset, and BasingOf then throws.
        pack.Designators.SetBasing(&pack.Basings);
    } catch (const std::exception& e) {
        // Any std::exception, whether from damaged data, a bad code, a throwing progress callback
        // or a failed allocation, becomes the message; none reaches the caller.
        return {false, e.what()};
    }
    // The default result: Ok true and an empty message.
    return {};
}

} // namespace datapack
