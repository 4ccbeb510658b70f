// libFuzzer target for the one routine that writes files. The first input
// byte chooses the situation, the next three the size of the new contents
// (up to 1 MiB), the rest is the pattern they repeat. Into an empty
// temporary folder, the routine must write exactly the contents, keep an old
// file's permission bits, follow a link, refuse a folder without touching
// it, remove a stale temporary file and keep a young one, and leave nothing
// else behind.
//
// Situation bits: 0 a named temporary file instead of an anonymous one,
// 1 an old file is there, 2 the path is a link to it, 3 a folder stands at
// the path, 4 a stale temporary file lies in the folder, 5 a young one does.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "files/replace_file.h"
#include "text/errors.h"

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "replace-file fuzzer: %s\n", what);
        std::abort();
    }
}

// The folder every run works in: on a memory file system where there is
// one, since every write is flushed to disk.
const QString& Folder() {
    static const QString memory = QStringLiteral("/dev/shm");
    static QTemporaryDir folder((QDir(memory).exists() ? memory : QDir::tempPath()) +
                                "/replace-fuzz-XXXXXX");
    Check(folder.isValid(), "no temporary folder");
    static const QString path = folder.path();
    return path;
}

std::string PathOf(const char* name) {
    return QFile::encodeName(Folder()).toStdString() + "/" + name;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    Check(out != nullptr, "cannot make a file");
    Check(std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size(), "short file");
    std::fclose(out);
}

std::string ReadFile(const std::string& path) {
    std::string bytes;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    Check(in != nullptr, "cannot read a file");
    char buffer[65536];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
        bytes.append(buffer, count);
    }
    std::fclose(in);
    return bytes;
}

void Age(const std::string& path, int hours) {
    const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - hours * 3600, 0}};
    Check(::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0, "cannot age a file");
}

QStringList Entries() {
    return QDir(Folder()).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void Empty() {
    for (const QString& name : Entries()) {
        const QString path = QDir(Folder()).filePath(name);
        QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()
            ? (void)QDir(path).removeRecursively()
            : (void)QFile::remove(path);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    const std::uint8_t situation = data[0];
    const std::size_t length = (data[1] | data[2] << 8 | (data[3] & 0x0F) << 16);
    const std::string pattern(reinterpret_cast<const char*>(data) + 4, size - 4);
    // The pattern repeated, by doubling: a byte loop is slow under the sanitizers.
    std::string contents = pattern.empty() ? std::string(length, '\0') : pattern;
    while (contents.size() < length) {
        contents.append(contents, 0, std::min(contents.size(), length - contents.size()));
    }
    contents.resize(length);
    const bool named = situation & 1;
    const bool old = situation & 2;
    const bool link = situation & 4;
    const bool folder = situation & 8;
    const bool stale = situation & 16;
    const bool young = situation & 32;

    Empty();
    const std::string target = PathOf("target");
    const std::string real = link ? PathOf("real") : target;
    const mode_t mode = 0600 | (situation >> 6) << 3;  // 0600 to 0630
    if (folder) {
        Check(::mkdir(real.c_str(), 0755) == 0, "cannot make a folder");
    } else if (old) {
        WriteFile(real, pattern);
        Check(::chmod(real.c_str(), mode) == 0, "cannot set a mode");
    }
    if (link) {
        Check(::symlink("real", target.c_str()) == 0, "cannot make a link");
    }
    if (stale) {
        WriteFile(PathOf(".kurvana3-0123456789ab.tmp"), "left over");
        Age(PathOf(".kurvana3-0123456789ab.tmp"), 25);
    }
    if (young) {
        WriteFile(PathOf(".kurvana3-ba9876543210.tmp"), "being written");
        Age(PathOf(".kurvana3-ba9876543210.tmp"), 23);
    }

    QStringList expected = {"target"};
    if (link) {
        expected << "real";
    }
    if (young) {
        expected << ".kurvana3-ba9876543210.tmp";
    }
    expected.sort();

    try {
        kurvana::ReplaceFile(QFile::decodeName(target.c_str()), contents,
                             {.anonymousTemporary = !named});
        Check(!folder, "a folder is refused");
    } catch (const kurvana::InOutError& error) {
        Check(folder, "only a folder is refused");
        Check(std::string(error.what()) == "Invalid filename", "a folder is an invalid name");
        struct stat status {};
        Check(::stat(real.c_str(), &status) == 0 && S_ISDIR(status.st_mode), "the folder stays");
        if (stale) {
            expected << ".kurvana3-0123456789ab.tmp";  // refused before the folder is cleaned
            expected.sort();
        }
        Check(Entries() == expected, "a refusal leaves the folder as it was");
        return 0;
    }
    Check(ReadFile(real) == contents, "the contents are written exactly");
    struct stat status {};
    Check(::lstat(target.c_str(), &status) == 0, "the target exists");
    Check(S_ISLNK(status.st_mode) == link, "a link stays a link");
    Check(::stat(real.c_str(), &status) == 0, "the file exists");
    if (old) {
        Check((status.st_mode & 07777) == mode, "an old file keeps its mode");
    }
    Check(Entries() == expected, "nothing else is left and only the stale file goes");
    return 0;
}
