// Writing the picture file under faults: a protected file, a kill, a full
// disk. The old picture survives each, and nothing else is left.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>

#include <random>
#include <string>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "child_process.h"
#include "output/picture_output.h"
#include "text/errors.h"

namespace kurvana {
namespace {

class PictureFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kOld.data(), static_cast<qint64>(kOld.size()));
    }
    QString Path() const { return folder_.filePath("graph.png"); }
    std::string Read() const {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }
    std::string Entries() const {
        return QDir(folder_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
            .join(' ')
            .toStdString();
    }
    // A picture that does not compress: noise of the given size.
    static QImage Noise(int side) {
        QImage picture(side, side, QImage::Format_RGB32);
        std::mt19937 random(5);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                picture.setPixel(x, y, random() | 0xFF000000u);
            }
        }
        return picture;
    }
    // The text of the error the write raises, or "no error".
    std::string ErrorOfWriting(const QImage& picture) const {
        try {
            WritePictureFile(picture, Path(), PictureFormat::Png);
        } catch (const InOutError& error) {
            return error.what();
        }
        return "no error";
    }

    const std::string kOld = "the old picture";
    QTemporaryDir folder_;
};

TEST_F(PictureFileTest, AFileThisUserMayNotWriteIsRefused) {
    testing::RunInChildProcess([&] {
        if (const auto why = testing::BecomeOrdinaryUser(folder_.path())) {
            GTEST_SKIP() << *why;
        }
        ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0444), 0);
        EXPECT_EQ(ErrorOfWriting(Noise(20)), "File access denied");
        EXPECT_EQ(Read(), kOld);
        EXPECT_EQ(Entries(), "graph.png");
    });
}

TEST_F(PictureFileTest, AWriteKilledBeforeItsRenameLeavesTheOldPictureAndNothingElse) {
    // Killed once the picture is written, when it is flushed to disk.
    const testing::ChildEnd end = testing::RunUntilSystemCall({SYS_fsync, SYS_fdatasync}, [&] {
        WritePictureFile(Noise(100), Path(), PictureFormat::Png);
    });
    EXPECT_TRUE(end.killed) << "exit code " << end.exitCode;
    EXPECT_EQ(Read(), kOld);
    EXPECT_EQ(Entries(), "graph.png");
}

TEST_F(PictureFileTest, AFullDiskIsReportedAndLeavesTheOldPicture) {
    testing::RunInChildProcess([&] {
        if (const auto why = testing::MountSmallFileSystem(folder_.path(), 64)) {
            GTEST_SKIP() << *why;
        }
        SetUp();  // the old picture, on the small file system
        EXPECT_EQ(ErrorOfWriting(Noise(200)), "Disk full");  // some 160 KB
        EXPECT_EQ(Read(), kOld);
        EXPECT_EQ(Entries(), "graph.png");
    });
}

}  // namespace
}  // namespace kurvana
