#pragma once
// Small text functions the windows, the tools and the search share.

#include "Declares.h"

#include <string>
#include <string_view>

namespace datapack {

// The letters (upper-cased) and digits of `t`, in order; what the designator search compares.
std::string SearchKey(std::string_view t);

// A value text as a number: commas and blanks dropped, cut at the first character that
// is not + - . or a digit, a full stop is the decimal point; anything unreadable gives 0.
double ValueOf(std::string_view t);

// A number in the general 15-significant-digit form, with a point whatever the locale.
std::string FormatGeneral(double value);

// The derived amplification factor S x Ra / 1000 of a short data row, or "" when it is 0.
// Throws "Column Ra not found" / "Column S not found" when the columns are missing.
std::string MuText(const TShort& shortData, const TShortTableEntry& row);

} // namespace datapack
