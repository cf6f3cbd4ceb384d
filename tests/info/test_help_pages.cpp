// The help pages against the program: every help keyword the sources use names a page
// that exists, and every link inside the pages leads to a page (and anchor) that exists,
// with nothing fetched from the network; and the units the pages give are those of the
// program's own units table.

#include "Units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <queue>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path SourceDir = ZEZAVO_SOURCE_DIR;
const fs::path HelpDir = SourceDir / "help" / "html";

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> AllMatches(const std::string& text, const std::regex& re, int group = 1) {
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[group].str());
    return out;
}

// Keyword -> the source files that use it, from every folder the program is built from.
std::map<std::string, std::set<std::string>> KeywordsInSources() {
    // Keywords stand in string literals; the bare prefix and comments do not count.
    static const std::regex keyword(R"re("vemopehelp/([^"\s<>]+)")re");
    std::map<std::string, std::set<std::string>> found;
    for (const char* dir : {"browser", "paramsearch", "curves", "shell", "datapack", "resources", "tools"}) {
        if (!fs::is_directory(SourceDir / dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(SourceDir / dir)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            for (const auto& page : AllMatches(ReadText(entry.path()), keyword))
                found[page].insert(fs::relative(entry.path(), SourceDir).string());
        }
    }
    return found;
}

std::set<std::string> AnchorsOf(const std::string& html) {
    static const std::regex anchor(R"re(\s(?:id|name)\s*=\s*"([^"]*)")re", std::regex::icase);
    const auto all = AllMatches(html, anchor);
    return {all.begin(), all.end()};
}

// Every href and src value of a page.
std::vector<std::string> LinksOf(const std::string& html) {
    static const std::regex link(R"re(\s(?:href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
    return AllMatches(html, link);
}

TEST(HelpPages, EveryKeywordInTheSourcesHasItsPage) {
    const auto keywords = KeywordsInSources();
    // The grep must see at least the keyword the database information dialog carries.
    ASSERT_TRUE(keywords.count("data_pack_information.html")) << "no help keyword found under " << SourceDir;
    for (const auto& [page, users] : keywords) {
        std::string where;
        for (const auto& u : users)
            where += " " + u;
        EXPECT_FALSE(page.empty()) << "empty help keyword in" << where;
        EXPECT_TRUE(fs::is_regular_file(HelpDir / page))
            << "vemopehelp/" << page << " (used in" << where << ") has no page in help/html";
    }
}

// The keywords the windows carry, including those of windows still to be written.
TEST(HelpPages, EveryFixedKeywordHasItsPage) {
    for (const char* page :
         {"index.html", "donations.html", "data_pack_information.html", "search_by_designator.html",
          "filter_window.html", "data_window.html", "pin_descriptions.html", "ratings_column_headings.html",
          "short_data_column_headings.html", "parametric_search.html"})
        EXPECT_TRUE(fs::is_regular_file(HelpDir / page)) << page;
}

TEST(HelpPages, StyleSheetsLoadNothingFromOutside) {
    for (const auto& entry : fs::directory_iterator(HelpDir)) {
        if (entry.path().extension() != ".css") continue;
        const std::string css = ReadText(entry.path());
        EXPECT_EQ(css.find("://"), std::string::npos) << entry.path();
        EXPECT_EQ(css.find("@import"), std::string::npos) << entry.path();
    }
}

TEST(HelpPages, EveryLinkResolvesAndEveryPageIsReachable) {
    std::set<std::string> pages;
    for (const auto& entry : fs::directory_iterator(HelpDir))
        if (entry.path().extension() == ".html") pages.insert(entry.path().filename().string());
    ASSERT_TRUE(pages.count("index.html"));

    std::set<std::string> reached{"index.html"};
    std::queue<std::string> todo;
    todo.push("index.html");
    while (!todo.empty()) {
        const std::string page = todo.front();
        todo.pop();
        const std::string html = ReadText(HelpDir / page);
        EXPECT_EQ(html.find("<script"), std::string::npos) << page << " carries a script";
        for (const auto& link : LinksOf(html)) {
            SCOPED_TRACE(page + " -> " + link);
            ASSERT_FALSE(link.empty());
            const bool external = std::regex_search(link, std::regex(R"(^([a-zA-Z][a-zA-Z0-9+.-]*:|//))"));
            EXPECT_FALSE(external) << "help pages must work offline and link only to each other";
            if (external) continue;
            const auto hash = link.find('#');
            const std::string file = link.substr(0, hash);
            const std::string fragment = hash == std::string::npos ? "" : link.substr(hash + 1);
            const std::string target = file.empty() ? page : file;
            // The folder is copied and installed as a whole; nothing outside it goes along.
            EXPECT_EQ(target.find(".."), std::string::npos) << "link leaves the help folder";
            const fs::path resolved = (HelpDir / page).parent_path() / target;
            ASSERT_TRUE(fs::is_regular_file(resolved)) << "missing file " << resolved;
            if (!fragment.empty()) {
                EXPECT_TRUE(AnchorsOf(ReadText(resolved)).count(fragment)) << "no anchor #" << fragment;
            }
            if (resolved.extension() == ".html" && reached.insert(target).second) todo.push(target);
        }
    }
    for (const auto& page : pages)
        EXPECT_TRUE(reached.count(page)) << page << " cannot be reached from the contents page";
}

struct TUnitRow {
    std::string Heading, Meaning, Unit;
};

// The rows <tr><td>HEADING</td><td>MEANING</td><td class="num">UNIT</td></tr> of a page, found
// by a plain scan: a regular expression spanning a row recurses once per character and
// overflows the stack under the sanitizers.
std::vector<TUnitRow> UnitRows(const std::string& html) {
    static const std::string open = "<tr><td>", mid = "</td><td>", num = "</td><td class=\"num\">",
                             close = "</td></tr>";
    std::vector<TUnitRow> rows;
    for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
        const std::size_t end = html.find("</tr>", at);
        if (end == std::string::npos) break;
        const std::string tr = html.substr(at + open.size(), end + 5 - at - open.size());
        const std::size_t m = tr.find(mid), n = tr.find(num);
        if (m == std::string::npos || n == std::string::npos || n < m) continue;
        TUnitRow r{tr.substr(0, m), tr.substr(m + mid.size(), n - m - mid.size()), tr.substr(n + num.size())};
        if (r.Unit.size() < close.size() || r.Unit.compare(r.Unit.size() - close.size(), close.size(), close) != 0)
            continue;
        r.Unit.resize(r.Unit.size() - close.size());
        if (r.Heading.find('<') != std::string::npos || r.Unit.find('<') != std::string::npos) continue;
        rows.push_back(std::move(r));
    }
    return rows;
}

// The column tables of the help give each column the unit that the column tooltips and
// `zezavo-cli show --units` give (query/Units), and every column of that table is described.
TEST(HelpPages, UnitsAreThoseOfTheUnitsTable) {
    // The criteria table of the search page names its column first in MEANING ("VaMax,
    // maximum anode voltage").
    // The pages write units as a reader expects them; the table keeps them in plain ASCII.
    const std::map<std::string, std::string> plain = {{"&ndash;", ""}, {"&Omega;", "ohm"}, {"&micro;F", "uF"}};
    std::set<std::string> described;
    for (const char* page :
         {"ratings_column_headings.html", "short_data_column_headings.html", "parametric_search.html"}) {
        const std::string html = ReadText(HelpDir / page);
        const bool criteria = std::string(page) == "parametric_search.html";
        int rows = 0;
        for (const TUnitRow& r : UnitRows(html)) {
            const std::string column =
                criteria ? r.Meaning.substr(0, r.Meaning.find_first_not_of(
                                                   "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"))
                         : r.Heading;
            std::string unit = r.Unit;
            if (plain.count(unit)) unit = plain.at(unit);
            SCOPED_TRACE(std::string(page) + ": " + column);
            ++rows;
            const query::TColumnUnit* known = query::UnitOf(column);
            ASSERT_NE(known, nullptr) << "a column the units table does not know";
            EXPECT_EQ(unit, known->Unit);
            described.insert(column);
        }
        EXPECT_GE(rows, 3) << page << ": no column table found";
    }
    for (const auto& u : query::ColumnUnits())
        EXPECT_TRUE(described.count(u.Column)) << u.Column << " is described on no help page";
}

} // namespace
