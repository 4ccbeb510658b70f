// The list kept through a crash: written after every change, gone after a
// clean end, offered back after a kill, byte for byte, never while another
// instance runs, and a file that cannot be read is set aside, not lost.
#include "function_list/list_recovery.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "child_process.h"
#include "fakes.h"
#include "function_list/function_commands.h"
#include "tests/support/case_name.h"
#include "tests/support/file_bytes.h"

namespace kurvana::testing {
namespace {

using kurvana::testing::PrintTo;

constexpr const char* kQuestionOfThree =
    "Программа была закрыта аварийно. Восстановить список функций (3)?";

// Three entries whose every byte matters: marked padding and Reserved bytes,
// odd colours and widths.
void FillThree(FunctionTable& table, ListMirror& list) {
    // Expects an empty table: the marks go to slots 0 to 2 by index, while AddFunction appends.
    // The values differ by slot (Padding 0xA0, 0xA1, 0xA2), so records swapped or shifted would
    // show. The first entry is x^2 with colour 0x7F000000 and width 40.
    for (int k = 0; k < 3; ++k) {
        std::memset(table.Functions[k].Padding, 0xA0 + k, 2);
        std::memset(table.Functions[k].Reserved, 0xB0 + k, 20);
        AddFunction(table, list, "function", "x^" + std::to_string(k + 2), 0x7F000000 + k, 40 + k);
    }
}

// Copies the raw memory of the first FuncCount records, padding included, which is also the layout
// of the recovery file: three functions give 3 * 232 = 696 bytes. Slots beyond the count are left
// out.
std::string RecordBytes(const FunctionTable& table) {
    return std::string(reinterpret_cast<const char*>(table.Functions.data()),
                       sizeof(TFuncRec) * static_cast<std::size_t>(table.FuncCount));
}

// The file of the three functions of FillThree, as the recovery keeps it.
std::string RecordBytesOfThree() {
    auto table = std::make_unique<FunctionTable>();
    FakeList list;
    FillThree(*table, list);
    return RecordBytes(*table);
}

// Gives each test a temporary directory of its own, removed with the fixture. Folder() is only a
// path inside it: nothing exists there until PlantLeftover or a ListRecovery makes it.
class ListRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(directory_.isValid()); }
    QString Folder() const { return directory_.filePath(QStringLiteral("Kurvana3")); }
    // Hidden entries are listed too, so a forgotten dot file would fail the tests that expect
    // exact contents. Sorting by name gives a fixed order to compare with.
    QStringList Entries() const {
        return QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                        QDir::Name);
    }
    // What an instance that died leaves: its recovery file, and its lock
    // file, which nobody holds.
    QString PlantLeftover(const std::string& contents) {
        // WriteBytes needs the folder, and in the tests that plant a leftover no ListRecovery has
        // run yet to create it.
        QDir().mkpath(Folder());
        const QString base = Folder() + QStringLiteral("/kurvana3-99-1");
        WriteBytes(base + QStringLiteral(".lock"), "99\n");
        WriteBytes(base + QStringLiteral(".fif"), contents);
        return base + QStringLiteral(".fif");
    }
    // Loads a leftover as «Открыть» does, into the window's table.
    LoadRecoveryFile LoadInto(Window& window) {
        // The window is captured by reference and has to outlive the returned function. The result
        // is true whatever OpenFunctionFile did, so a test has to check the table itself to know
        // that the load worked.
        return [&window](const QString& path) {
            window.ChooseFile(path);
            OpenFunctionFile(window.Ports());
            return true;
        };
    }

    QTemporaryDir directory_;
};

TEST_F(ListRecoveryTest, AKilledRunLeavesItsListWhichTheNextStartOffersAndLoadsByteForByte) {
    auto written = std::make_unique<FunctionTable>();
    {
        // The mirror is needed only while the table is filled; the table itself stays, both for
        // the child to note and for the comparisons at the end.
        FakeList list;
        FillThree(*written, list);
    }
    const ChildEnd end = KillWhenReady([&](const std::function<void()>& ready) {
        auto* recovery = new ListRecovery(Folder());  // the kill comes before any clean end
        recovery->NoteList(*written);
        // NoteList leaves the writing to be done later. Without the Flush, the kill that follows
        // ready() could come before the file is on disk.
        recovery->Flush();
        ready();
    });
    ASSERT_TRUE(end.killed);
    ASSERT_EQ(end.signal, SIGKILL);

    ListRecovery next(Folder());
    Window window;
    ScriptedDialogs dialogs;
    // The 3 in the question is the number of records in the leftover, so the file has to be
    // measured before anything is loaded.
    dialogs.ExpectQuestion(ScriptedDialogs::Kind::YesNo, kQuestionOfThree, Answer::Yes);
    OfferLeftoverLists(next, window.table, dialogs, LoadInto(window));

    EXPECT_TRUE(dialogs.AllAnswered());
    EXPECT_EQ(window.table.FuncCount, 3);
    EXPECT_EQ(RecordBytes(window.table), RecordBytes(*written));
    EXPECT_THAT(window.list.lines, ::testing::ElementsAre("y=x^2", "y=x^3", "y=x^4"));
    // One base name, two files: ".fif" sorts before ".lock". Both belong to the new instance, so
    // the dead one's list and lock must be gone.
    EXPECT_EQ(Entries(), (QStringList{QFileInfo(next.RecoveryPath()).fileName(),
                                      QFileInfo(next.RecoveryPath()).completeBaseName() + ".lock"}))
        << "the old list is gone once the new instance holds it";
    // The test itself calls neither NoteList nor Flush on next. The loaded list has to be in its
    // new file by the time OfferLeftoverLists returns, or a second crash would lose it.
    EXPECT_EQ(ReadBytes(next.RecoveryPath()), RecordBytes(*written));
}

TEST_F(ListRecoveryTest, ACleanEndLeavesNothingAndAnEmptyListHasNoFile) {
    FakeList list;
    auto table = std::make_unique<FunctionTable>();
    {
        // The inner block ends the recovery's life before the folder is examined; its destructor
        // is the clean end.
        ListRecovery recovery(Folder());
        recovery.NoteList(*table);
        recovery.Flush();
        EXPECT_FALSE(QFileInfo::exists(recovery.RecoveryPath())) << "nothing to keep yet";
        FillThree(*table, list);
        recovery.NoteList(*table);
        recovery.Flush();
        EXPECT_EQ(ReadBytes(recovery.RecoveryPath()), RecordBytes(*table));
        // Only the count changes. The three records still lie in their slots, so emptiness has to
        // be judged by FuncCount.
        table->FuncCount = 0;
        recovery.NoteList(*table);
        recovery.Flush();
        EXPECT_FALSE(QFileInfo::exists(recovery.RecoveryPath())) << "the list was emptied";
        table->FuncCount = 3;
        // Noted without a Flush on purpose: the destructor meets a list that may still be waiting
        // to be written, and must not leave its file behind.
        recovery.NoteList(*table);
    }
    EXPECT_TRUE(Entries().isEmpty()) << Entries().join(' ').toStdString();
}

TEST_F(ListRecoveryTest, AListIsWrittenOnlyWhenItChanged) {
    std::vector<std::string> writes;
    // The function given here takes the place of the disk: contents mean a write, nullopt a
    // removal. It keeps a reference to writes, which is declared before recovery and therefore
    // destroyed after it.
    ListRecovery recovery(Folder(), [&writes](const QString&, const std::optional<std::string>& c) {
        writes.push_back(c ? std::to_string(c->size()) : "removed");
    });
    FakeList list;
    auto table = std::make_unique<FunctionTable>();
    FillThree(*table, list);
    recovery.NoteList(*table);
    recovery.Flush();
    recovery.NoteList(*table);
    table->Functions[3].Color = 5;  // a free slot is no part of the list
    recovery.NoteList(*table);
    // A byte without meaning, but inside a listed record, so it does count as a change and causes
    // the second write.
    table->Functions[2].Reserved[0] ^= 1;
    recovery.NoteList(*table);
    recovery.Flush();
    // Two writes of 3 * 232 = 696 bytes: the first list and the one with the flipped byte. The
    // repeated note and the free slot added none.
    EXPECT_EQ(writes, (std::vector<std::string>{"696", "696"}));
}

// The writer held inside its first write, as a slow disk would hold it:
// fifty functions typed meanwhile still go on at once, and the list on disk
// ends as the fiftieth left it.
TEST_F(ListRecoveryTest, TypingFiftyFunctionsNeverWaitsForTheDisk) {
    // The mutex, the condition variable, the flag and the sizes are declared before recovery
    // because its writer uses them until recovery is destroyed.
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    std::vector<std::size_t> writes;
    // Reports that a write has begun, then holds it until the test sets open. Waiting releases the
    // mutex, so the test thread can lock it meanwhile. One condition variable carries both
    // signals, which is why each wait checks its own predicate.
    ListRecovery recovery(Folder(), [&](const QString&, const std::optional<std::string>& c) {
        std::unique_lock lock(mutex);
        writes.push_back(c ? c->size() : 0);
        changed.notify_all();
        changed.wait(lock, [&] { return open; });
    });
    FakeList list;
    auto table = std::make_unique<FunctionTable>();
    for (int k = 0; k < 50; ++k) {
        AddFunction(*table, list, "function", "x+" + std::to_string(k), 0, 1);
        recovery.NoteList(*table);
        // Waits until the writer is inside its first write. Without this, that write might start
        // late and already contain several functions, and its size would not be a certain 232.
        if (k == 0) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !writes.empty(); });
        }
    }
    {
        // The lock is needed because the writer thread also touches writes and open. The block
        // releases it before Flush, whose write has to take the same mutex; holding it there would
        // deadlock.
        const std::lock_guard lock(mutex);
        EXPECT_EQ(writes.size(), 1u) << "all fifty noted while the first write was held";
        open = true;
        changed.notify_all();
    }
    recovery.Flush();
    const std::lock_guard lock(mutex);
    // The first write holds one record. The second holds all fifty, 11600 bytes: the lists noted
    // in between were replaced by later ones, not queued.
    EXPECT_EQ(writes, (std::vector<std::size_t>{232, 50 * 232}));
}

TEST_F(ListRecoveryTest, ASecondRunningInstanceOffersNothing) {
    FakeList list;
    auto table = std::make_unique<FunctionTable>();
    FillThree(*table, list);
    // This object stays alive to the end of the test, so its lock is still held when the second
    // instance looks through the folder.
    ListRecovery running(Folder());
    running.NoteList(*table);
    running.Flush();

    ListRecovery second(Folder());
    Window window;
    ScriptedDialogs dialogs;  // any question would fail the test
    OfferLeftoverLists(second, window.table, dialogs, LoadInto(window));
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(dialogs.informations.empty());
    EXPECT_EQ(ReadBytes(running.RecoveryPath()), RecordBytes(*table));
}

TEST_F(ListRecoveryTest, NoRemovesTheListAndAListWithoutFunctionsGoesUnasked) {
    const QString path = PlantLeftover(RecordBytesOfThree());
    ListRecovery next(Folder());
    Window window;
    ScriptedDialogs dialogs;
    dialogs.ExpectQuestion(ScriptedDialogs::Kind::YesNo, kQuestionOfThree, Answer::No);
    OfferLeftoverLists(next, window.table, dialogs, LoadInto(window));
    EXPECT_EQ(window.table.FuncCount, 0);
    EXPECT_FALSE(QFileInfo::exists(path));

    // The same path is planted again and the same dialogs are used, so a count of 1 for asked
    // below is the question from the first offer: the empty list added none.
    const QString empty = PlantLeftover("");
    OfferLeftoverLists(next, window.table, dialogs, LoadInto(window));
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(empty));
    EXPECT_EQ(Entries().size(), 1) << "only the instance's own lock";
}

// One kind of unreadable leftover: make puts it at the given path, and problem is the reason
// expected in brackets in the message.
struct UnreadableCase {
    const char* name;
    std::function<void(const QString& path)> make;
    const char* problem;  // what the message says of it
};

class UnreadableRecoveryTest : public ListRecoveryTest,
                               public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableRecoveryTest, IsSetAsideWithOneMessageAndNeverAskedFor) {
    const QString path = PlantLeftover("");
    // Clears the planted file but keeps the folder and the unheld lock, so that make can put
    // anything at the path, even a directory.
    QFile::remove(path);
    GetParam().make(path);
    ListRecovery next(Folder());
    Window window;
    ScriptedDialogs dialogs;
    OfferLeftoverLists(next, window.table, dialogs, LoadInto(window));
    EXPECT_TRUE(dialogs.asked.empty());
    ASSERT_EQ(dialogs.informations.size(), 1u);
    const std::string aside = (path + QStringLiteral(".unreadable")).toStdString();
    EXPECT_EQ(dialogs.informations[0], "Файл восстановления " + path.toStdString() +
                                           " не удалось прочитать (" + GetParam().problem +
                                           "). Он сохранён под именем " + aside + ".");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(aside)));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(window.table.FuncCount, 0);

    // The second offer finds the same folder with the file renamed. A name ending in ".unreadable"
    // must not be taken for a leftover, or the message would return at every start.
    OfferLeftoverLists(next, window.table, dialogs, LoadInto(window));
    EXPECT_EQ(dialogs.informations.size(), 1u) << "reported once";
}

// 500 bytes are two records of 232 and 36 bytes over. 258 * 232 bytes are whole records, but one
// more than the list holds. The directory passes for a file by its name alone and fails when it is
// read.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableRecoveryTest,
    ::testing::Values(
        UnreadableCase{"NotWholeRecords",
                       [](const QString& path) { WriteBytes(path, std::string(500, 'a')); },
                       "размер не кратен 232 байтам"},
        UnreadableCase{"MoreThanTheListHolds",
                       [](const QString& path) { WriteBytes(path, std::string(258 * 232, 0)); },
                       "больше 257 функций"},
        UnreadableCase{"AFolder", [](const QString& path) { QDir().mkpath(path); },
                       "Invalid filename"}),
    kurvana::testing::CaseName{});

// The file itself is sound here, so the question is asked and answered Yes; only then does the
// loader report failure. The bytes must survive under the new name, since the user wanted this
// list.
TEST_F(ListRecoveryTest, AListWhoseLoadFailsIsSetAsideToo) {
    const std::string three = RecordBytesOfThree();
    const QString path = PlantLeftover(three);
    ListRecovery next(Folder());
    Window window;
    ScriptedDialogs dialogs;
    dialogs.ExpectQuestion(ScriptedDialogs::Kind::YesNo, kQuestionOfThree, Answer::Yes);
    OfferLeftoverLists(next, window.table, dialogs, [](const QString&) { return false; });
    ASSERT_EQ(dialogs.informations.size(), 1u);
    EXPECT_THAT(dialogs.informations[0], ::testing::HasSubstr("загрузка не удалась"));
    EXPECT_EQ(ReadBytes(path + QStringLiteral(".unreadable")), three);
}

}  // namespace
}  // namespace kurvana::testing
