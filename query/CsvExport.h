#pragma once
// Result rows as comma-separated text, for a spreadsheet: the search form's "Export..." and
// any command-line printout write the same bytes.

#include <string>
#include <vector>

namespace query {

// A header row and then one line per row, every line ended by CR LF. A field holding a comma,
// a double quote, CR or LF is put in double quotes, its quotes doubled. The texts come in the
// data pack's 8-bit (Latin-1) encoding and go out as UTF-8.
std::string CsvText(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows);

// Rows as tab-separated lines for the clipboard, each line ended by LF; a tab or line break
// inside a cell becomes a blank, so that every row stays one line. Texts pass unchanged.
std::string TabText(const std::vector<std::vector<std::string>>& rows);

} // namespace query
