/*
 * Reads and writes whole files through POSIX descriptors, each closed by a scope guard, so every
 * thrown EFileError still releases it. ReadFileBytes checks the file's kind and size with fstat
 * before allocating anything. It then reads until end of file, growing the buffer in steps up to
 * one byte past the limit, so a file that grew meanwhile is caught. WriteFileAtomic fills a hidden
 * temporary file beside the target, then flushes and closes it, and only then renames it over the
 * target; a second guard removes the temporary file on any earlier exit.
 */
#include "FileIO.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace datapack {

namespace {

// Builds the message as "WHAT PATH: REASON" from the errno value the caller captured right after
// the failing call.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw EFileError(what + " " + path.string() + ": " + std::strerror(error));
}

// Closes the descriptor when the scope ends, whatever way it ends.
struct TFd {
    int Fd;
    ~TFd() {
        if (Fd >= 0) ::close(Fd);
    }
};

} // namespace

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path, int64_t limit, std::string_view kind) {
    // O_CLOEXEC keeps the descriptor from passing into a child process started meanwhile.
    TFd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.Fd < 0) Fail("Cannot open", path, errno);
    struct stat st {};
    if (::fstat(file.Fd, &st) != 0) Fail("Cannot read", path, errno);
    if (S_ISDIR(st.st_mode)) throw EFileError(path.string() + " is a folder, not a file");
    if (!S_ISREG(st.st_mode)) throw EFileError(path.string() + " is not a regular file");
    const auto tooLarge = [&](int64_t size) {
        return EFileError(path.string() + " is larger than " + std::string(kind) + " can be (" + std::to_string(size) +
                          " bytes or more; at most " + std::to_string(limit) + ")");
    };
    if (st.st_size > limit) throw tooLarge(st.st_size);

    // Sized from fstat, so a file that did not change is read without regrowing.
    std::vector<uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            // The file may have grown since fstat: go on in steps, never past the limit.
            if (static_cast<int64_t>(have) > limit) throw tooLarge(static_cast<int64_t>(have));
            // Grows by at most 65536 bytes and to at most limit + 1 bytes in total; reaching limit
            // + 1 makes the check above throw. For limit 100 and a 100-byte file, the buffer grows
            // to 101 after 100 bytes, read returns 0, and the buffer is cut back to 100.
            bytes.resize(have + std::min<std::size_t>(65536, static_cast<std::size_t>(limit) + 1 - have));
        }
        const ssize_t n = ::read(file.Fd, bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            // A signal interrupting read is not a failure, so the same read is tried again.
            if (errno == EINTR) continue;
            Fail("Cannot read", path, errno);
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    bytes.resize(have);
    return bytes;
}

void WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // The temporary file sits in the target's folder so the rename stays on one file system.
    // mkstemp replaces the six X characters in place, which is why temp is a mutable string.
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    TFd file{::mkstemp(temp.data())};
    if (file.Fd < 0) Fail("Cannot write", path, errno);
    bool done = false;
    struct TRemove { // the temporary file goes unless it became the target
        const std::string& Temp;
        const bool& Done;
        ~TRemove() {
            if (!Done) ::unlink(Temp.c_str());
        }
    } remove{temp, done};

    // umask can only be read by setting it, so it is set to 0 and restored at once. The mode then
    // becomes 0666 minus the mask, e.g. 0644 under mask 022, in place of the 0600 that mkstemp
    // gives.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(file.Fd, 0666 & ~mask) != 0) Fail("Cannot write", path, errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(file.Fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot write", path, errno);
        }
        written += static_cast<std::size_t>(n);
    }
    // Flushed and closed before the rename: some file systems report a full disk only here.
    if (::fsync(file.Fd) != 0) Fail("Cannot write", path, errno);
    const int fd = file.Fd;
    // Cleared before close so the guard does not close the descriptor a second time if close
    // throws.
    file.Fd = -1;
    if (::close(fd) != 0) Fail("Cannot write", path, errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) Fail("Cannot write", path, errno);
    // Set only after the rename, so the guard unlinks the temporary file on every earlier throw.
    done = true;
}

} // namespace datapack
