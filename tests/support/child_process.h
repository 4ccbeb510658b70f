// Test code that needs a process of its own: to run as an ordinary user when
// the tests run as root, to see a small file system of its own, or to be
// killed at a chosen moment of a write.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include <QString>

namespace kurvana::testing {

// Runs body in a forked child and reports in the calling test every failure
// the child recorded, at its file and line, and a skip with its reason. An
// exception out of body, or a child that dies, is a failure.
void RunInChildProcess(const std::function<void()>& body);

// For a child of RunInChildProcess: when the process runs as root, hands the
// folder and everything in it to the user nobody and becomes nobody, so that
// permissions apply. Nothing to do for an ordinary user. Returns the reason
// when it cannot be done.
std::optional<std::string> BecomeOrdinaryUser(const QString& folder);

// For a child of RunInChildProcess: mounts a file system of the given size
// over folder, seen by this process alone and gone when it ends. Returns the
// reason when the system does not allow it (it needs the superuser).
std::optional<std::string> MountSmallFileSystem(const QString& folder, int kibibytes);

// How a child ended.
struct ChildEnd {
    bool killed = false;  // by a signal
    int signal = 0;
    int exitCode = 0;
};

// Runs body in a forked child that dies the moment it enters one of the
// system calls, as from kill -9: no destructor, handler or flush runs. A
// child that gets through body exits with code 0.
ChildEnd RunUntilSystemCall(std::initializer_list<long> systemCalls,
                            const std::function<void()>& body);

// Runs body in a forked child that is stopped, alive, as it enters the n-th
// call (counting from 1) of any of the system calls, before that call runs;
// the child is watched through ptrace and a seccomp filter. A child still
// stopped when the object goes is killed.
class StoppedChild {
public:
    StoppedChild(int nth, std::initializer_list<long> systemCalls,
                 const std::function<void()>& body);
    ~StoppedChild();
    StoppedChild(const StoppedChild&) = delete;
    StoppedChild& operator=(const StoppedChild&) = delete;

    // False when the child ended before that call (End says how).
    bool Stopped() const { return stopped_; }
    // Kills a stopped child with SIGKILL, as kill -9 would, and waits for it.
    ChildEnd Kill();
    const ChildEnd& End() const { return end_; }

private:
    int child_ = -1;
    bool stopped_ = false;
    ChildEnd end_;
};

// Runs body in a forked child that is killed with SIGKILL as it enters the
// n-th call of any of the system calls, before that call runs. A child that
// gets through body exits with code 0.
ChildEnd RunUntilSystemCall(int nth, std::initializer_list<long> systemCalls,
                            const std::function<void()>& body);

// Runs body over and over in a forked child and kills it with SIGKILL after
// the delay. A child that stops on its own (body threw) exits with code 1.
ChildEnd KillWhileRepeating(std::chrono::microseconds delay, const std::function<void()>& body);

// Runs body in a forked child, which calls ready() once it has got where the
// test wants it; from there it waits and is killed with SIGKILL, as kill -9
// kills a program: no destructor, handler or flush runs. A child whose body
// returns without calling ready is killed all the same; one whose body
// throws exits with code 1.
ChildEnd KillWhenReady(const std::function<void(const std::function<void()>& ready)>& body);

}  // namespace kurvana::testing
