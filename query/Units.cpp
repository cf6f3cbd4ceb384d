/*
 * Holds a fixed table of column names, each with its meaning and unit, and looks entries up by
 * exact name. ColumnUnits exposes the whole static array as a span. UnitOf scans it and returns a
 * pointer into that array, which stays valid for the whole run. ColumnTip builds a tooltip text
 * from the entry UnitOf finds.
 */
#include "Units.h"

#include <algorithm>
#include <array>

namespace query {

namespace {

// As the database's own README defines its columns.
constexpr std::array<TColumnUnit, 29> Units = {{
    {"Vh", "heater (filament) voltage", "V"},
    {"Ih", "heater current at Vh", "A"},
    {"VaMax", "maximum anode voltage", "V"},
    {"Vg2Max", "maximum screen grid voltage", "V"},
    {"VhkMax", "maximum heater-cathode voltage", "V"},
    {"PaMax", "maximum anode dissipation", "W"},
    {"Pg2Max", "maximum screen grid dissipation", "W"},
    {"IkMax", "maximum cathode current", "mA"},
    {"Cgk", "input capacitance", "pF"},
    {"Cak", "output capacitance", "pF"},
    {"Cga", "grid-anode capacitance", "pF"},
    {"Notes", "notes, such as per section or push-pull", ""}, // both tables end with Notes
    {"Class", "class of operation", ""},
    {"Va", "anode voltage", "V"},
    {"Vg2", "screen grid voltage", "V"},
    {"Vg1", "control grid voltage", "V"},
    {"Ia", "anode current", "mA"},
    {"Ig2", "screen grid current", "mA"},
    {"Ra", "internal (plate) resistance", "ohm"},
    {"S", "mutual conductance", "mA/V"},
    {"Rk", "cathode resistor", "ohm"},
    {"Zout", "load resistance", "ohm"},
    {"Pout", "output power", "W"},
    {"THD", "total harmonic distortion", "%"},
    {"RMSin", "input voltage, rms", "V"},
    {"IRect", "rectifier DC output current", "mA"},
    {"Cout", "rectifier reservoir capacitor", "uF"},
    {"RSer", "rectifier minimum series resistance per anode", "ohm"},
    {"Mu", "amplification factor, S x Ra / 1000", ""},
}};

} // namespace

// The span views the static array itself, so pointers taken from it through UnitOf never dangle.
std::span<const TColumnUnit> ColumnUnits() { return Units; }

const TColumnUnit* UnitOf(std::string_view column) {
    const auto all = ColumnUnits();
    // A linear search over the 29 entries, with exact, case-sensitive comparison; the first
    // matching entry is the one returned.
    const auto at = std::find_if(all.begin(), all.end(), [&](const TColumnUnit& u) { return column == u.Column; });
    return at == all.end() ? nullptr : &*at;
}

std::string ColumnTip(std::string_view column) {
    const TColumnUnit* unit = UnitOf(column);
    if (!unit) return {};
    std::string tip = unit->Meaning;
    // An empty unit, as for Notes, Class or Mu, leaves the meaning alone: "Vh" gives "heater
    // (filament) voltage, in V", but "Mu" gives only "amplification factor, S x Ra / 1000".
    if (*unit->Unit) tip += std::string(", in ") + unit->Unit;
    return tip;
}

} // namespace query
