#pragma once
// Source folders for the tool tests: scratch copies a test may spoil, and messages with the
// folder cut off so that expectations read "families/...:3: ...".

#include "Sources.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace tooltest {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// A fresh copy of a source folder that a test may spoil.
class TScratch {
public:
    // An empty folder, or a copy of `from`.
    explicit TScratch(const fs::path& from = {}) {
        static int n = 0;
        Dir = fs::temp_directory_path() / ("zezavo-tools-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        fs::remove_all(Dir);
        if (from.empty())
            fs::create_directories(Dir);
        else
            fs::copy(from, Dir, fs::copy_options::recursive);
    }
    ~TScratch() { fs::remove_all(Dir); }
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;
    fs::path Dir;
};

// Messages with the folder cut off, so that expectations read "families/...:3: ...".
inline std::vector<std::string> Relative(const packtool::TDiagnostics& list, const fs::path& root) {
    const std::string prefix = root.lexically_normal().generic_string() + "/";
    std::vector<std::string> out;
    for (const auto& d : list) {
        std::string t = d.Text();
        for (std::size_t at = t.find(prefix); at != std::string::npos; at = t.find(prefix, at))
            t.erase(at, prefix.size());
        out.push_back(t);
    }
    return out;
}

inline std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& l : v)
        s += l + "\n";
    return s;
}

} // namespace tooltest
