#pragma once
// What each ratings and short data column means and the unit its numbers are in. The cells
// hold bare numbers; this table is where a tooltip, a help text or a printout finds the rest.

#include <span>
#include <string>
#include <string_view>

namespace query {

struct TColumnUnit {
    const char* Column;  // the column name as the pack names it
    const char* Meaning; // "heater (filament) voltage"
    const char* Unit;    // "V"; empty for a text column or a pure number
};

// Every column the shipped database has, ratings first, then short data, then the derived Mu.
std::span<const TColumnUnit> ColumnUnits();
// The entry of `column` (exact name), or nullptr for a column the table does not know.
const TColumnUnit* UnitOf(std::string_view column);
// A column caption's tooltip: "heater (filament) voltage, in V", the meaning alone for a
// column without a unit, empty for a column the table does not know.
std::string ColumnTip(std::string_view column);

} // namespace query
