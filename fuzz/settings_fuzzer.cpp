// libFuzzer target for the settings file and its colour conversion. The
// first four input bytes are a colour value (little-endian); the rest is the
// settings file. Whatever the file holds, reading it must never throw; the
// colour it reads is the conversion of its POLECOLOR text or, when that does
// not convert, the default; what closing writes must read back as the same
// settings; and a colour's text must convert back to the colour.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include "files/profile_file.h"
#include "raster/colors.h"
#include "settings/settings_file.h"
#include "text/errors.h"

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "settings fuzzer: %s\n", what);
        std::abort();
    }
}

bool Same(const kurvana::Settings& a, const kurvana::Settings& b) {
    return a.Save == b.Save && a.Edin == b.Edin && a.Zena == b.Zena &&
           a.PoleHeight == b.PoleHeight && a.PoleWidth == b.PoleWidth &&
           a.PoleColor == b.PoleColor && a.PoleStyle == b.PoleStyle;
}

// The colour of a text, or nothing when the conversion refuses it. Any other
// exception is a fault and ends the run.
std::optional<kurvana::Color> ColorOf(const std::string& text) {
    try {
        return kurvana::TextToColor(text);
    } catch (const kurvana::ConvertError&) {
        return std::nullopt;
    }
}

// The written file: on a memory file system where there is one, since every
// write is flushed to disk.
const QString& WrittenPath() {
    static const QString memory = QStringLiteral("/dev/shm");
    static QTemporaryDir folder((QDir(memory).exists() ? memory : QDir::tempPath()) +
                                "/settings-fuzz-XXXXXX");
    Check(folder.isValid(), "no temporary folder");
    static const QString path = folder.filePath("Kurvana3options.ini");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    kurvana::Color color;
    std::memcpy(&color, data, sizeof color);
    const std::string contents(reinterpret_cast<const char*>(data) + 4, size - 4);

    // Every colour has a text that converts back to it.
    Check(ColorOf(kurvana::ColorToText(color)) == color, "a colour's text converts back");
    // Text that converts has a text of its colour that converts the same.
    if (const auto converted = ColorOf(contents.substr(0, 64))) {
        Check(ColorOf(kurvana::ColorToText(*converted)) == converted,
              "converted colour round trip");
    }

    const int memory = ::memfd_create("settings", 0);
    Check(memory >= 0, "no in-memory file");
    Check(
        ::write(memory, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size()),
        "short write");
    const QString inputPath = QString("/proc/self/fd/%1").arg(memory);
    kurvana::Settings read;
    try {
        read = kurvana::ReadSettings(inputPath);
    } catch (...) {
        Check(false, "reading the settings threw");
    }
    if (read.Save) {
        const kurvana::ProfileFile file(inputPath);
        const auto expected = ColorOf(file.ReadString("OPTIONS", "POLECOLOR", "clMedGray"));
        Check(read.PoleColor == expected.value_or(kurvana::clMedGray),
              "the colour read is its text's");
    } else {
        Check(Same(read, kurvana::Settings{.Save = false}), "SAVE=0 gives the built-in values");
    }
    ::close(memory);

    // Closing over this file and starting again gives the same settings.
    const QString& written = WrittenPath();
    {
        std::FILE* out = std::fopen(QFile::encodeName(written).constData(), "wb");
        Check(out != nullptr, "cannot write the settings file");
        Check(std::fwrite(contents.data(), 1, contents.size(), out) == contents.size(),
              "short settings file");
        std::fclose(out);
    }
    try {
        kurvana::WriteSettings(written, read);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        Check(false, "writing the settings threw");
    }
    const kurvana::Settings again = kurvana::ReadSettings(written);
    if (read.Save) {
        Check(Same(again, read), "written settings read back");
    } else {
        Check(!again.Save, "SAVE=0 reads back");
    }
    return 0;
}
