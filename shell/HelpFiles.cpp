/*
 * Turns help keywords into page file names and then into a file path, trying the folder beside the
 * program before the installed share folder. The existence test is passed in by the caller, so the
 * lookup itself never touches the disk.
 */
#include "HelpFiles.h"

namespace shell {

std::optional<std::string> HelpPageOf(std::string_view keyword) {
    if (!keyword.starts_with(HelpPrefix)) return std::nullopt;
    // For example, "vemopehelp/index.html" gives "index.html", while "vemopehelp/../x" is refused
    // below for its slash.
    const std::string_view page = keyword.substr(HelpPrefix.size());
    // Pages are plain file names of the one folder.
    if (page.empty() || page.find('/') != std::string_view::npos || page.find('\\') != std::string_view::npos ||
        page == "." || page == "..")
        return std::nullopt;
    return std::string(page);
}

std::vector<std::filesystem::path> HelpFileCandidates(const std::filesystem::path& programDir, std::string_view page) {
    // For example, a program folder /opt/z/bin gives /opt/z/bin/help/html/<page>, then
    // /opt/z/share/zezavo/help/html/<page> once lexically_normal drops "bin/..".
    return {programDir / "help" / "html" / page,
            (programDir / ".." / "share" / "zezavo" / "help" / "html" / page).lexically_normal()};
}

std::optional<std::filesystem::path> HelpFileFor(std::string_view keyword, const std::filesystem::path& programDir,
                                                 const std::function<bool(const std::filesystem::path&)>& exists) {
    const auto page = HelpPageOf(keyword);
    if (!page) return std::nullopt;
    const auto candidates = HelpFileCandidates(programDir, *page);
    for (const auto& c : candidates)
        if (exists(c)) return c;
    // The fallback is the folder beside the program.
    return candidates.front();
}

} // namespace shell
