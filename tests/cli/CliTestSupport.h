#pragma once
// Running zezavo-cli in-process on fixture packs, shared by the tests of every command.

#include "CliCommands.h"
#include "Fixtures.h"
#include "MiniJson.h"
#include "TubeQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace clitest {

using minijson::TValue;
using zezavocli::ExitOk;

struct TOutcome {
    int Code = -1;
    std::string Out, Err;
};

struct TCli {
    datapack::TBytes Embedded = fixtures::SamplePack();
    std::vector<std::string> Opened; // what the launcher was asked to open
    bool BrowserStarts = true;
    tubemodel::TModelSet Models;    // the models curves and opoint read
    std::size_t ResultRowLimit = 0; // find's, when not 0

    TOutcome Run(const std::vector<std::string>& args) {
        zezavocli::TEnvironment env;
        env.EmbeddedPack = Embedded;
        env.OpenUrl = [this](const std::string& url) {
            Opened.push_back(url);
            return BrowserStarts;
        };
        env.Models = [this]() -> const tubemodel::TModelSet& { return Models; };
        env.ResultRowLimit = ResultRowLimit;
        std::ostringstream out, err;
        TOutcome o;
        o.Code = zezavocli::Run(args, out, err, env);
        o.Out = out.str();
        o.Err = err.str();
        return o;
    }
    // Runs a command with --json that must succeed or find nothing, and parses its document.
    TValue Json(std::vector<std::string> args, int expectedCode = ExitOk) {
        args.push_back("--json");
        const TOutcome o = Run(args);
        EXPECT_EQ(o.Code, expectedCode) << o.Err;
        return minijson::Parse(o.Out);
    }
};

inline std::string WriteTempFile(const std::string& name, const datapack::TBytes& bytes) {
    const std::string path = ::testing::TempDir() + "zezavo-cli-" + name;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline bool CaseLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
    });
}

// The list view rule: a column shows when at least one row has a text in it.
inline std::vector<std::size_t> FilledColumns(std::size_t count, const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> out;
    for (std::size_t c = 0; c < count; ++c)
        for (const auto& r : rows)
            if (!r[c].empty()) {
                out.push_back(c);
                break;
            }
    return out;
}

inline void ExpectTable(const TValue& table, const std::vector<std::string>& captions,
                        const std::vector<std::vector<std::string>>& rows, const std::string& what) {
    const auto shown = FilledColumns(captions.size(), rows);
    std::vector<std::string> expectedCaptions;
    for (auto c : shown)
        expectedCaptions.push_back(captions[c]);
    EXPECT_EQ(table["columns"].Strings(), expectedCaptions) << what;
    ASSERT_EQ(table["rows"].Items.size(), rows.size()) << what;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<std::string> expected;
        for (auto c : shown)
            expected.push_back(rows[r][c]);
        EXPECT_EQ(table["rows"][r].Strings(), expected) << what << " row " << r;
    }
}

// A pack with one data sheet link that is not a web address and an all-empty ratings row.
inline datapack::TBytes OddPack() {
    auto c = fixtures::SampleContent();
    c.Sheets.push_back({"OA2", 1, "HTML", "file:///etc/passwd"});
    c.Sheets.push_back({"OA2", 1, "HTML", "-n"});
    return datapack::WritePack(c);
}

} // namespace clitest
