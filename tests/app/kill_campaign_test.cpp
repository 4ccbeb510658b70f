// The kill campaign: every writer of the program killed with SIGKILL at
// random moments, over and over, each time checked for a torn file (or a
// recent list that never existed) and for temporary files that the next
// write fails to clear away although their writer is dead. It runs long, so
// it is registered only when KURVANA_KILLS (the kills per writer) is set, as
// tests/kill_campaign.sh sets it: the ordinary test run neither lists nor
// runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "app/recent_files.h"
#include "child_process.h"
#include "files/replace_file.h"
#include "function_list/function_file.h"
#include "output/picture_output.h"
#include "settings/settings_file.h"

namespace kurvana {
namespace {

// The kills per writer, or 0 when no campaign is asked for.
int KillsPerWriter() {
    // Text that is no number reads as 0 through atoi, and a negative count is raised to 0, so
    // neither asks for a campaign.
    const char* kills = std::getenv("KURVANA_KILLS");
    return kills != nullptr ? std::max(std::atoi(kills), 0) : 0;
}

// A file that cannot be opened comes back as "<missing>", which matches no version the writers
// produce, so a vanished file is counted as torn just like a cut one.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

std::vector<std::string> Temporaries(const QString& folder) {
    std::vector<std::string> found;
    // QDir leaves hidden and system entries out unless asked, so without these filters a temporary
    // file with a dotted name would go unnoticed.
    for (const QString& name :
         QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (IsTemporaryFileName(QFile::encodeName(name).toStdString())) {
            found.push_back(name.toStdString());
        }
    }
    return found;
}

// One writer: what a child repeats, whether what a kill left is a whole
// version, and one more write that makes the next write's clean-up happen.
struct Writer {
    // The three functions hold copies of all they need, because they are called long after the
    // method that built them has returned. The parent runs this one once for timing; after that it
    // runs in a child for every kill.
    std::function<void()> repeat;
    std::function<bool()> whole;
    std::function<void()> next;
};

// The tests are registered at run time rather than through TEST_F, so the class overrides TestBody
// itself and takes the writer's name in its constructor. Each test object has its own temporary
// folder, so writers that use the same file name do not meet.
class KillCampaign : public ::testing::Test {
public:
    explicit KillCampaign(std::string writer) : writerName_(std::move(writer)) {}
    void TestBody() override;

protected:
    QString PathOf(const char* name) const { return folder_.filePath(name); }

    Writer Bytes(bool anonymous) {
        const QString path = PathOf("list.fif");
        // The versions differ in every byte and in length, 1048576 against 1052672, so a cut file
        // or a mixture of the two equals neither.
        const std::string first(1 << 20, 'a');
        const std::string second((1 << 20) + 4096, 'b');
        // A whole version must be in place before the first child starts: a kill that comes before
        // any replacement then leaves this one, not a missing file.
        ReplaceFile(path, first);
        const ReplaceFileOptions options{.inPlacePadding = {}, .anonymousTemporary = anonymous};
        return {[=] {
                    ReplaceFile(path, second, options);
                    ReplaceFile(path, first, options);
                },
                [=] {
                    // The file is read once and both comparisons use that copy.
                    const QByteArray now = ReadAll(path);
                    return now == QByteArray::fromStdString(first) ||
                           now == QByteArray::fromStdString(second);
                },
                [=] { ReplaceFile(path, first, options); }};
    }

    Writer FunctionFile() {
        const QString path = PathOf("list.fif");
        // Every byte of a record gets the same letter, so the tables are raw filler and not
        // meaningful functions.
        auto records = [](int count, char letter) {
            std::vector<TFuncRec> table(static_cast<std::size_t>(count));
            for (TFuncRec& record : table) {
                std::fill(reinterpret_cast<char*>(&record),
                          reinterpret_cast<char*>(&record) + sizeof record, letter);
            }
            return table;
        };
        const std::vector<TFuncRec> few = records(3, 'f');
        const std::vector<TFuncRec> many = records(257, 'm');
        // The reference bytes are what the writer itself puts on disk for each table, read back
        // before any kill. This relies on the same table giving the same bytes each time.
        WriteFunctionFile(path, few);
        const QByteArray fewBytes = ReadAll(path);
        WriteFunctionFile(path, many);
        const QByteArray manyBytes = ReadAll(path);
        return {[=] {
                    WriteFunctionFile(path, few);
                    WriteFunctionFile(path, many);
                },
                [=] {
                    const QByteArray now = ReadAll(path);
                    return now == fewBytes || now == manyBytes;
                },
                [=] { WriteFunctionFile(path, few); }};
    }

    Writer Picture() {
        const QString path = PathOf("graph.jpg");
        QImage first(2000, 2000, QImage::Format_RGB32);
        first.fill(Qt::white);
        // The unnamed painter is destroyed at the end of the statement, so painting has finished
        // before the image is copied or written.
        QPainter(&first).drawLine(0, 0, 1999, 1999);
        QImage second = first;
        // Painting detaches the copy from the image it shares its pixels with, so the first
        // picture keeps one diagonal and the second has both.
        QPainter(&second).drawLine(0, 1999, 1999, 0);
        WritePictureFile(first, path, PictureFormat::Jpeg);
        const QByteArray firstBytes = ReadAll(path);
        WritePictureFile(second, path, PictureFormat::Jpeg);
        const QByteArray secondBytes = ReadAll(path);
        return {[=] {
                    WritePictureFile(first, path, PictureFormat::Jpeg);
                    WritePictureFile(second, path, PictureFormat::Jpeg);
                },
                [=] {
                    const QByteArray now = ReadAll(path);
                    return now == firstBytes || now == secondBytes;
                },
                [=] { WritePictureFile(first, path, PictureFormat::Jpeg); }};
    }

    Writer SettingsFile() {
        const QString path = PathOf("Kurvana3options.ini");
        Settings changed;
        changed.Edin = 400;
        changed.Zena = 5;
        changed.PoleHeight = 3000;
        changed.PoleColor = clMoneyGreen;
        changed.PoleStyle = 2;
        // Both versions are recorded as the writer produces them. The defaults are written last,
        // so they are what the first child finds.
        WriteSettings(path, changed);
        const QByteArray changedBytes = ReadAll(path);
        WriteSettings(path, Settings{});
        const QByteArray defaultBytes = ReadAll(path);
        return {[=] {
                    WriteSettings(path, changed);
                    WriteSettings(path, Settings{});
                },
                [=] {
                    const QByteArray now = ReadAll(path);
                    return now == changedBytes || now == defaultBytes;
                },
                [=] { WriteSettings(path, Settings{}); }};
    }

    // Seven names added in turn: every list that ever exists is five of
    // them in a row, the latest first.
    Writer RecentList() {
        const QString path = PathOf("Kurvana3options.ini");
        WriteSettings(path, Settings{});
        auto name = [](int index) { return QStringLiteral("/graphs/%1.fif").arg(index % 7); };
        RecentFiles files(path);
        // Seven adds push out whatever was there and leave a full list with name 6 at its head,
        // one of the seven lists collected below.
        for (int index = 0; index < 7; ++index) {
            files.Add(name(index));
        }
        std::set<QStringList> lists;
        // Counting from 7 keeps latest - back from going negative, where % would give a negative
        // remainder. For latest = 7 the names are 0, 6, 5, 4, 3.
        for (int latest = 7; latest < 14; ++latest) {
            QStringList list;
            for (int back = 0; back < kRecentFileCount; ++back) {
                list << name(latest - back);
            }
            lists.insert(list);
        }
        // Adds the names that follow the latest one the file holds.
        auto addAfterLatest = [=](int count) {
            RecentFiles writer(path);
            // The position is taken from the file, not remembered, because a kill may have stopped
            // the previous child after any of its adds.
            writer.Load();
            const QString latest = writer.Paths().value(0);
            // "/graphs/" is 8 characters and ".fif" is 4, so a 13-character path leaves the single
            // digit. An empty list gives 0.
            int index = latest.mid(8, latest.size() - 12).toInt();  // "/graphs/N.fif"
            for (int added = 0; added < count; ++added) {
                // After 6 comes 7, which name() turns into 0 again. With seven names and five
                // places, the name added has already dropped out of the list, so an add never just
                // moves an entry up.
                writer.Add(name(++index));
            }
        };
        // Seven adds go once round the names, so a full round ends with the list it began with.
        return {[=] { addAfterLatest(7); },
                [=] {
                    // A new object loads the file, so the verdict rests on what is on disk. A
                    // shortened or empty list is not in the set and fails.
                    RecentFiles reader(path);
                    reader.Load();
                    return lists.count(reader.Paths()) == 1;
                },
                [=] { addAfterLatest(1); }};
    }

    Writer Make(const std::string& name) {
        if (name == "NamedTemporary") {
            return Bytes(false);
        }
        if (name == "AnonymousTemporary") {
            return Bytes(true);
        }
        if (name == "FunctionFile") {
            return FunctionFile();
        }
        if (name == "Picture") {
            return Picture();
        }
        if (name == "Settings") {
            return SettingsFile();
        }
        // Any name not matched above ends here, so a new writer needs its own branch as well as
        // its entry in the registration list.
        return RecentList();
    }

    const std::string writerName_;
    QTemporaryDir folder_;
};

void KillCampaign::TestBody() {
    const Writer writer = Make(writerName_);
    // Kills spread over two rounds of the child's loop.
    const auto start = std::chrono::steady_clock::now();
    // One round is timed in the parent, undisturbed, and sets the range of the delays.
    writer.repeat();
    const auto round = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    // The fixed seed repeats the same random sequence on every run, but the delays still scale
    // with the measured round.
    std::mt19937 random(25);
    // A round of 4000 us gives delays from 0 to 9000 us; the extra 1000 keeps some spread when a
    // round is very short.
    std::uniform_int_distribution<long> delay(0, 2 * round.count() + 1000);

    const int kills = KillsPerWriter();
    int leftTemporaries = 0;
    int torn = 0;
    int strays = 0;
    int finished = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const testing::ChildEnd end =
            testing::KillWhileRepeating(std::chrono::microseconds(delay(random)), writer.repeat);
        if (!end.killed) {
            ++finished;  // failed on its own: a fault
        }
        // The order matters: the file and the leftovers must be examined before next(), which
        // overwrites the one and should clear away the other.
        torn += writer.whole() ? 0 : 1;
        // This counts kills that left something, not files. It is only reported, since a killed
        // writer may leave its temporary file until the next write.
        leftTemporaries += Temporaries(folder_.path()).empty() ? 0 : 1;
        writer.next();
        // Files are counted here, so a stray that is never cleared is counted again after each
        // later kill.
        strays += static_cast<int>(Temporaries(folder_.path()).size());
    }
    std::cout << writerName_ << ": " << kills << " kills (one round " << round.count() << " us), "
              << leftTemporaries << " left a temporary file, " << torn
              << (writerName_ == "RecentList" ? " lists that never existed, "
                                              : " torn or empty files, ")
              << strays << " strays of dead writers after the next write, " << finished
              << " children that stopped on their own\n";
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(strays, 0);
    EXPECT_EQ(finished, 0);
}

// The initialiser is what matters: it runs before main, so the tests are already registered when
// GoogleTest starts running them.
const bool kCampaignRegistered = [] {
    if (KillsPerWriter() == 0) {
        return false;
    }
    for (const char* writer : {"NamedTemporary", "AnonymousTemporary", "FunctionFile", "Picture",
                               "Settings", "RecentList"}) {
        ::testing::RegisterTest(
            "KillCampaign", writer, nullptr, nullptr, __FILE__, __LINE__,
            [writer]() -> ::testing::Test* { return new KillCampaign(writer); });
    }
    return true;
}();

}  // namespace
}  // namespace kurvana
