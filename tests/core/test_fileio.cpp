/*
 * Tests the file helpers: ReadFileBytes with its size limit and its refusals, and WriteFileAtomic,
 * which must replace a target whole or leave it untouched. The FileIO fixture gives each test its
 * own empty temporary folder. Checking that folder's listing shows whether a write left a
 * temporary file behind.
 */
#include "FileIO.h"
#include "Fixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

using namespace datapack;
using fixtures::ErrorOf;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class FileIO : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep concurrent runs and separate tests apart;
        // remove_all first clears anything left by an earlier run.
        Dir = fs::temp_directory_path() / ("zezavo-fileio-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }

    void Put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    std::string Get(const fs::path& p) {
        const auto b = ReadFileBytes(p, 1 << 20);
        return std::string(b.begin(), b.end());
    }
    // The files of the folder: a write must leave no temporary file behind.
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path Dir;
};

} // namespace

TEST_F(FileIO, ReadsUpToTheLimitAndRefusesWhatItCannotBound) {
    Put(Dir / "pack", std::string(100, 'x'));
    // The limit is inclusive: 100 bytes pass a limit of 100, while the cases below use a limit of
    // 99 on the same file.
    EXPECT_EQ(ReadFileBytes(Dir / "pack", 100).size(), 100u);
    // The comma expression writes the empty file first and then passes its path.
    EXPECT_TRUE(ReadFileBytes((Put(Dir / "empty", ""), Dir / "empty"), 100).empty());

    const struct {
        fs::path path;
        std::string error;
    } cases[] = {
        {Dir / "pack", (Dir / "pack").string() + " is larger than a data pack can be (100 bytes or more; at most 99)"},
        {Dir / "missing", "Cannot open " + (Dir / "missing").string() + ": No such file or directory"},
        {Dir, Dir.string() + " is a folder, not a file"},
        {"/dev/zero", "/dev/zero is not a regular file"}, // endless: refused before a byte is read
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf<EFileError>([&] { ReadFileBytes(c.path, 99); }), c.error) << c.path;
}

TEST_F(FileIO, WriteReplacesTheTargetWhole) {
    const fs::path target = Dir / "out.pack";
    Put(target, "old contents");
    const std::string text = "new";
    WriteFileAtomic(target, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    EXPECT_EQ(Get(target), "new");
    EXPECT_EQ(Files(), std::vector<std::string>{"out.pack"});

    // The umask can only be read by setting it, so it is set to 0 and restored at once; the
    // written file must have mode 0666 minus that mask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status(target).permissions()), 0666 & ~mask);
}

TEST_F(FileIO, AFailedWriteLeavesTheOldFileAndNamesTheReason) {
    const fs::path target = Dir / "out.pack";
    Put(target, "the good pack");
    const std::vector<uint8_t> big(100000, 7);

    // A file size limit makes the write fail part-way, as a full disk would.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const std::string error = ErrorOf<EFileError>([&] { WriteFileAtomic(target, big); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(error, "Cannot write " + target.string() + ": File too large");
    EXPECT_EQ(Get(target), "the good pack");
    EXPECT_EQ(Files(), std::vector<std::string>{"out.pack"});

    EXPECT_EQ(ErrorOf<EFileError>([&] { WriteFileAtomic(Dir / "no" / "such" / "folder", big); }),
              "Cannot write " + (Dir / "no" / "such" / "folder").string() + ": No such file or directory");
}
