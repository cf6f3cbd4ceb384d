#pragma once
// What a value typed into a search box will be read as, told to the user when it is not
// what they typed. The reading rule itself is the database's (datapack::ValueOf) and stays.

#include <optional>
#include <string>
#include <string_view>

namespace query {

// "read as 63" for "6,3", "read as 0" for "abc" or an empty box; nothing when the text is a
// plain decimal number (blanks around it, a sign, one full stop) that reads as itself.
std::optional<std::string> ReadAsNote(std::string_view typed);

} // namespace query
