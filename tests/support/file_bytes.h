// Files as bytes, for tests that lay down a file's contents and compare what
// a command left in it. A QString path reaches the file system as the bytes
// the program gives it (QFile::encodeName).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

namespace kurvana::testing {

// The bytes of the file, or "<missing>" where it cannot be opened, so that
// a missing file never passes for an empty one.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "<missing>";
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes the file hold exactly these bytes; a file that cannot be written
// fails the test.
inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(out) << "cannot write " << path;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    ASSERT_TRUE(out) << "cannot write " << path;
}

inline std::filesystem::path FileSystemPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

inline std::string ReadBytes(const QString& path) {
    return ReadBytes(FileSystemPath(path));
}

inline void WriteBytes(const QString& path, std::string_view bytes) {
    WriteBytes(FileSystemPath(path), bytes);
}

}  // namespace kurvana::testing
