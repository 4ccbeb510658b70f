// Replacing a file only once the whole new contents are on disk.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "output/file_replace.h"
#include "platform/errors.h"

namespace kurvana {
namespace {

class ReplaceFileFixture : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return directory_.filePath(name); }
    // Lists folders and hidden entries as well, so a temporary left behind shows up in the
    // comparison.
    QStringList Files() const {
        return QDir(directory_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The marker text keeps a file that cannot be opened apart from an empty one.
    QByteArray Read(const QString& name) const {
        QFile file(PathOf(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The mask drops the file type and keeps the permission bits; a failed stat gives 0.
    static mode_t ModeOf(const QString& path) {
        struct stat status;
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777
                                                                         : 0;
    }
    std::string ErrorOf(const QString& path) {
        try {
            ReplaceFileContents(path, "new contents");
        } catch (const InOutError& error) {
            return error.what();
        }
        return "no error";
    }

    QTemporaryDir directory_;
};

TEST_F(ReplaceFileFixture, KeepsModesAndFollowsALink) {
    // A fixed mask makes the new file's mode predictable: 0666 without 022 is 0644. The old mask
    // is put back after the last replacement.
    const mode_t mask = ::umask(022);
    ReplaceFileContents(PathOf("new.jpg"), "new");
    EXPECT_EQ(Read("new.jpg"), QByteArray("new"));
    EXPECT_EQ(ModeOf(PathOf("new.jpg")), 0644u);

    Write("old.jpg", "old");
    // 0640 is not what the mask would give a new file, so finding it afterwards shows that the
    // mode was carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(PathOf("old.jpg")).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(PathOf("old.jpg"), PathOf("link.jpg")));
    ReplaceFileContents(PathOf("link.jpg"), "replaced");
    ::umask(mask);

    EXPECT_EQ(Read("old.jpg"), QByteArray("replaced"));
    EXPECT_EQ(ModeOf(PathOf("old.jpg")), 0640u);
    EXPECT_TRUE(QFileInfo(PathOf("link.jpg")).isSymLink());
    EXPECT_EQ(Files(), QStringList({"link.jpg", "new.jpg", "old.jpg"}));
}

TEST_F(ReplaceFileFixture, FailedWriteLeavesTheOldFileAndNoTemporary) {
    Write("graph.jpg", "old picture");
    // A file size limit makes the write fail part way, like a full disk.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process; ignored, it lets the write return EFBIG.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered, so the saved value can be restored. Of the 100000 bytes at
    // most 4096 fit.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Checked only after the limit and the handler are restored, since both apply to the whole
    // test process.
    std::string message = "no error";
    try {
        ReplaceFileContents(PathOf("graph.jpg"), QByteArray(100000, 'x'));
    } catch (const InOutError& error) {
        message = error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(message, "I/O error " + std::to_string(EFBIG));
    EXPECT_EQ(Read("graph.jpg"), QByteArray("old picture"));
    EXPECT_EQ(Files(), QStringList{"graph.jpg"});
}

TEST_F(ReplaceFileFixture, UncreatableFilesGiveTheLibraryTexts) {
    Write("plain", "x");
    ASSERT_TRUE(QDir(directory_.path()).mkdir("folder.jpg"));
    // "plain" is a file, so a path through it fails just as one through a missing folder does.
    EXPECT_EQ(ErrorOf(PathOf("plain/graph.jpg")), "File not found");
    EXPECT_EQ(ErrorOf(PathOf("missing/graph.jpg")), "File not found");
    EXPECT_EQ(ErrorOf(PathOf("folder.jpg")), "Invalid filename");
    EXPECT_EQ(ErrorOf(QString()), "Invalid filename");
    EXPECT_EQ(Files(), QStringList({"folder.jpg", "plain"}));
    EXPECT_EQ(Read("plain"), QByteArray("x"));
}

// Without write permission on the folder no entry can be created or renamed in it, whatever the
// mode of the file itself.
TEST_F(ReplaceFileFixture, ReadOnlyFolderIsAccessDenied) {
    ASSERT_TRUE(QDir(directory_.path()).mkdir("locked"));
    Write("locked/graph.jpg", "old picture");
    const QByteArray locked = QFile::encodeName(PathOf("locked"));
    ASSERT_EQ(::chmod(locked.constData(), 0555), 0);
    const bool writable = ::access(locked.constData(), W_OK) == 0;  // the superuser may write
    // The error is collected first and checked later, so that the folder is writable again before
    // the test can end and the temporary directory can be removed.
    const std::string message = writable ? "" : ErrorOf(PathOf("locked/graph.jpg"));
    ::chmod(locked.constData(), 0755);
    if (writable) {
        GTEST_SKIP() << "permissions do not apply to this user";
    }
    EXPECT_EQ(message, "File access denied");
    EXPECT_EQ(Read("locked/graph.jpg"), QByteArray("old picture"));
}

}  // namespace
}  // namespace kurvana
