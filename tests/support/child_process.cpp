/*
 * Runs a test body in a forked child and gives the parent either the child's recorded failures or
 * the way it ended. In the first form the child collects its results and sends them down a pipe;
 * the parent reads to the end, reaps the child and records the failures again in its own test. The
 * other forms end the child through a seccomp filter, at a ptrace stop counted in the parent,
 * after a delay, or once a byte arrives from it. The helpers that change the user or the mounts
 * alter the calling process for good, so they belong inside such a child.
 */
#include "child_process.h"

#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include <QFile>

namespace kurvana::testing {
namespace {

// A pipe may take only part of the data, so the loop drops what was written and sends the rest. An
// error other than an interruption ends it silently, and the reader then gets a shortened text.
void WriteAll(int descriptor, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(descriptor, data.data(), data.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Ends when read returns 0, which on a pipe needs every copy of the write end closed. The caller
// must therefore close its own copy first, or this waits forever.
std::string ReadAll(int descriptor) {
    std::string data;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return data;
        }
        data.append(buffer, static_cast<std::size_t>(count));
    }
}

// Reaps the child, retrying when a signal interrupts the wait. A killed child gets its signal
// number and exit code -1; one that exited gets signal 0 and its own code.
ChildEnd Wait(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ChildEnd end;
    end.killed = WIFSIGNALED(status);
    end.signal = end.killed ? WTERMSIG(status) : 0;
    end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return end;
}

// A recorded result travels as four fields, each ended by a zero byte:
// type, line, file, message.
void AppendResult(std::string& report, const ::testing::TestPartResult& result) {
    for (const std::string& field :
         {std::to_string(static_cast<int>(result.type())), std::to_string(result.line_number()),
          std::string(result.file_name() != nullptr ? result.file_name() : ""),
          std::string(result.message())}) {
        report += field;
        report.push_back('\0');
    }
}

void ReportResults(const std::string& report) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = report.find('\0', start)) != std::string::npos; start = end + 1) {
        fields.push_back(report.substr(start, end - start));
    }
    // The bound leaves out an incomplete last group, as a report cut short would have: with 6
    // fields only the first 4 are used.
    for (std::size_t i = 0; i + 4 <= fields.size(); i += 4) {
        const auto type = static_cast<::testing::TestPartResult::Type>(std::stoi(fields[i]));
        const int line = std::stoi(fields[i + 1]);
        const std::string& file = fields[i + 2];
        const std::string& message = fields[i + 3];
        if (type == ::testing::TestPartResult::kSkip) {
            // The macro returns from this function, so results after a skip are not reported.
            GTEST_SKIP() << message;
        }
        ADD_FAILURE_AT(file.c_str(), line) << message;
    }
}

// Reads errno, so it must be called straight after the failed call, before another one can
// overwrite it.
std::string Reason(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Globals because nftw passes its callback no argument of the caller's; they must be set before
// the walk starts.
uid_t nobodyUser = 0;
gid_t nobodyGroup = 0;

// lchown changes a symbolic link itself and not its target. A nonzero return stops the walk and
// becomes the result of nftw.
int HandOver(const char* path, const struct stat*, int, FTW*) {
    return ::lchown(path, nobodyUser, nobodyGroup) == 0 ? 0 : -1;
}

// In a child: a seccomp filter under which system calls of another
// architecture pass, the listed ones end in action, and every other one
// passes. False when it could not be set.
bool FilterSystemCalls(std::initializer_list<long> systemCalls, std::uint32_t action) {
    // The first test compares the architecture: a match skips one instruction, the early "allow",
    // and goes on to load the call number.
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    // The jump distance is held in 8 bits, so the list can have at most 255 calls. With two calls
    // the distances are 2 and 1: the first jumps over the second test and the "allow", the second
    // over the "allow" alone.
    const std::size_t count = systemCalls.size();
    std::size_t index = 0;
    for (const long call : systemCalls) {
        // Jumps over the remaining tests and the "allow" to the action.
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call),
                                  static_cast<std::uint8_t>(count - index), 0));
        ++index;
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, action));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    // Without no_new_privs the kernel refuses a filter from an unprivileged process, so it is set
    // first. The kernel keeps its own copy of the program, and the vector may go when this
    // returns.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Forks with the output flushed first, so that no buffered text is written
// twice; -1, with the test failed, when there is no child.
pid_t ForkOrFail() {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << std::strerror(errno);
    }
    return child;
}

// In a child: a crash writes no core file.
void NoCoreFile() {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
}

// In a child: runs the body and ends the process, 0 when the body returned
// and 1 when it threw.
[[noreturn]] void RunBodyAndExit(const std::function<void()>& body) {
    // _exit runs no exit handlers or static destructors, which were inherited from the parent and
    // are the parent's to run.
    try {
        body();
    } catch (...) {
        ::_exit(1);
    }
    ::_exit(0);
}

}  // namespace

void RunInChildProcess(const std::function<void()>& body) {
    int channel[2];
    // Close-on-exec keeps a program started by the body from holding the write end open and so
    // delaying the end of the parent's read.
    ASSERT_EQ(::pipe2(channel, O_CLOEXEC), 0) << std::strerror(errno);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        ::close(channel[0]);
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
            // The catches stand inside the reporter's scope, so that the failures they add are
            // collected with the others and sent to the parent.
            try {
                body();
            } catch (const std::exception& error) {
                ADD_FAILURE() << "exception in the child process: " << error.what();
            } catch (...) {
                ADD_FAILURE() << "exception in the child process";
            }
        }
        std::string report;
        for (int i = 0; i < results.size(); ++i) {
            AppendResult(report, results.GetTestPartResult(i));
        }
        WriteAll(channel[1], report);
        ::_exit(0);
    }
    ::close(channel[1]);
    // Read before waiting: a report larger than the pipe holds would block the child in write
    // while the parent waited for it to end.
    const std::string report = ReadAll(channel[0]);
    ::close(channel[0]);
    const ChildEnd end = Wait(child);
    // A child killed before it sent its report leaves nothing to replay, so the death is recorded
    // as a failure in its own right.
    if (end.killed) {
        ADD_FAILURE() << "the child process died of signal " << end.signal;
    }
    ReportResults(report);
}

std::optional<std::string> BecomeOrdinaryUser(const QString& folder) {
    if (::geteuid() != 0) {
        return std::nullopt;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        return "no user nobody to run as";
    }
    nobodyUser = nobody->pw_uid;
    nobodyGroup = nobody->pw_gid;
    const QByteArray native = QFile::encodeName(folder);
    // FTW_PHYS keeps the walk from following symbolic links out of the folder; 16 bounds the
    // directories held open at once.
    if (::nftw(native.constData(), HandOver, 16, FTW_PHYS) != 0) {
        return Reason("cannot hand the folder to nobody");
    }
    // The user goes last: once it is given up, the process may no longer change its groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobodyGroup) != 0 || ::setuid(nobodyUser) != 0) {
        return Reason("cannot become nobody");
    }
    // Owning the folder is not enough, since a parent directory may still bar nobody from passing
    // through it.
    if (::access(native.constData(), W_OK | X_OK) != 0) {
        return Reason("nobody cannot reach the test folder");
    }
    return std::nullopt;
}

std::optional<std::string> MountSmallFileSystem(const QString& folder, int kibibytes) {
    if (::unshare(CLONE_NEWNS) != 0) {
        return Reason("no mount namespace of its own");
    }
    // Mounts that are shared would pass the new one on to the original namespace, so propagation
    // is turned off for the whole tree first.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return Reason("cannot make the mounts private");
    }
    // For 64 kibibytes this gives "size=64k,mode=0755".
    const std::string options = "size=" + std::to_string(kibibytes) + "k,mode=0755";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.c_str()) != 0) {
        return Reason("cannot mount a small file system");
    }
    return std::nullopt;
}

// The filter goes on last, just before the body, so the setup's own calls do not trigger it. A
// listed call ends the child with SIGSYS, not SIGKILL; exit code 2 means the filter could not be
// set.
ChildEnd RunUntilSystemCall(std::initializer_list<long> systemCalls,
                            const std::function<void()>& body) {
    const pid_t child = ForkOrFail();
    if (child < 0) {
        return {};
    }
    if (child == 0) {
        NoCoreFile();
        // The listed system calls kill the process.
        if (!FilterSystemCalls(systemCalls, SECCOMP_RET_KILL_PROCESS)) {
            ::_exit(2);
        }
        RunBodyAndExit(body);
    }
    return Wait(child);
}

// Returns either with the child held at the n-th listed call or with its end stored in end_. After
// a failed fork child_ stays -1 and end_ keeps its defaults.
StoppedChild::StoppedChild(int nth, std::initializer_list<long> systemCalls,
                           const std::function<void()>& body) {
    const pid_t child = ForkOrFail();
    if (child < 0) {
        return;
    }
    if (child == 0) {
        NoCoreFile();
        // Stopped until the parent watches for the filter's stops.
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0 || ::raise(SIGSTOP) != 0) {
            ::_exit(2);
        }
        // The listed system calls stop for the parent.
        if (!FilterSystemCalls(systemCalls, SECCOMP_RET_TRACE)) {
            ::_exit(2);
        }
        RunBodyAndExit(body);
    }
    child_ = child;
    int seen = 0;
    bool watching = false;
    for (;;) {
        int status = 0;
        if (::waitpid(child, &status, __WALL) < 0) {
            if (errno == EINTR) {
                continue;
            }
            ADD_FAILURE() << std::strerror(errno);
            return;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            // The child is reaped and its number may be reused, so it is forgotten here and Kill
            // will not signal it.
            child_ = -1;
            end_.killed = WIFSIGNALED(status);
            end_.signal = end_.killed ? WTERMSIG(status) : 0;
            end_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return;
        }
        int deliver = 0;
        if (!watching) {
            // The child's own SIGSTOP: from here on the filter's stops come.
            watching = true;
            // Without TRACESECCOMP the filter's trace action would make the listed calls fail
            // instead of stopping; EXITKILL ends the child if the parent dies first. The SIGSTOP
            // itself is not passed on, as deliver stays 0.
            if (::ptrace(PTRACE_SETOPTIONS, child, nullptr,
                         PTRACE_O_TRACESECCOMP | PTRACE_O_EXITKILL) != 0) {
                ADD_FAILURE() << "ptrace: " << std::strerror(errno);
            }
        } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_SECCOMP << 8))) {
            // With nth 2 the first event is counted and the child continued; the second returns
            // without PTRACE_CONT, which leaves the child held before the call runs.
            if (++seen == nth) {
                stopped_ = true;
                return;
            }
        } else {
            deliver = WSTOPSIG(status);  // a signal of its own goes on to it
        }
        ::ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
    }
}

StoppedChild::~StoppedChild() {
    if (child_ >= 0) {
        Kill();
    }
}

ChildEnd StoppedChild::Kill() {
    // Covers a child that ended by itself and a second Kill: both return the stored end.
    if (child_ < 0) {
        return end_;
    }
    ::kill(child_, SIGKILL);
    end_ = Wait(child_);
    child_ = -1;
    stopped_ = false;
    return end_;
}

ChildEnd RunUntilSystemCall(int nth, std::initializer_list<long> systemCalls,
                            const std::function<void()>& body) {
    StoppedChild child(nth, systemCalls, body);
    return child.Stopped() ? child.Kill() : child.End();
}

// A body that throws ends the child early. It stays unreaped until Wait, so the late SIGKILL
// changes nothing and exit code 1 is still reported.
ChildEnd KillWhileRepeating(std::chrono::microseconds delay, const std::function<void()>& body) {
    const pid_t child = ForkOrFail();
    if (child < 0) {
        return {};
    }
    if (child == 0) {
        try {
            for (;;) {
                body();
            }
        } catch (...) {
            ::_exit(1);
        }
    }
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    return Wait(child);
}

ChildEnd KillWhenReady(const std::function<void(const std::function<void()>& ready)>& body) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        ADD_FAILURE() << std::strerror(errno);
        return {};
    }
    const pid_t child = ForkOrFail();
    if (child < 0) {
        return {};
    }
    if (child == 0) {
        ::close(channel[0]);
        // Does not return: the byte releases the parent, and the loop goes back to pause when a
        // handled signal wakes it.
        const auto ready = [&] {
            WriteAll(channel[1], "r");
            for (;;) {
                ::pause();
            }
        };
        try {
            body(ready);
        } catch (...) {
            ::_exit(1);
        }
        ready();
    }
    ::close(channel[1]);
    char signal = 0;
    // Returns on the byte, or with 0 at end of file when the child ended without sending one. The
    // latter needs the parent's write end closed, as done above.
    while (::read(channel[0], &signal, 1) < 0 && errno == EINTR) {
    }
    ::close(channel[0]);
    ::kill(child, SIGKILL);
    return Wait(child);
}

}  // namespace kurvana::testing
