#pragma once
// Help keywords to help pages. A keyword "vemopehelp/<page>" names an HTML page of the
// help folder, which sits beside the program in a build and under share/ when installed.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

inline constexpr std::string_view HelpPrefix = "vemopehelp/";

// The page a keyword names, or nothing for a keyword without the prefix, without a page,
// or with a page name that would leave the help folder.
std::optional<std::string> HelpPageOf(std::string_view keyword);

// The places a page may be, in the order they are tried: <program folder>/help/html,
// then <program folder>/../share/zezavo/help/html.
std::vector<std::filesystem::path> HelpFileCandidates(const std::filesystem::path& programDir, std::string_view page);

// The first candidate of the keyword's page that `exists`; the first candidate when none does
// (the browser then reports the missing page); nothing for a keyword that names no page.
std::optional<std::filesystem::path> HelpFileFor(std::string_view keyword, const std::filesystem::path& programDir,
                                                 const std::function<bool(const std::filesystem::path&)>& exists);

} // namespace shell
