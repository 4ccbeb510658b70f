// The window's side of keeping the function list through a crash
// (function_list/list_recovery.h). The program starts it with the state
// folder; until then, and when the folder cannot be used, the list is kept
// nowhere and everything else works as usual. Failures are reported in an
// information box once each: the folder at start, the first write that
// fails.
#pragma once

#include <memory>
#include <string>

#include <QString>

#include "function_list/function_table.h"
#include "function_list/list_recovery.h"
#include "ports/dialog_port.h"

namespace kurvana {

class WindowRecovery {
public:
    WindowRecovery(DialogPort& dialogs, const FunctionTable& table)
        : dialogs_(dialogs), table_(table) {}

    // Takes this instance's lock in the folder.
    void Start(const QString& folder, BackgroundFileWriter::Writer writer = {});
    bool Started() const { return recovery_ != nullptr; }
    // The recovery file, when started.
    QString RecoveryPath() const;

    // After every command: the list to the recovery file when it changed.
    // Never throws.
    void AfterCommand() noexcept;
    // At start: offers the lists that crashed runs left, loading one with
    // load.
    void OfferLeftovers(const LoadRecoveryFile& load);
    // A clean end: the recovery file and the lock file go.
    void End() { recovery_.reset(); }

    // Returns once the list noted last is on disk.
    void Flush();

private:
    void ReportWriteFailure();

    DialogPort& dialogs_;
    const FunctionTable& table_;
    std::unique_ptr<ListRecovery> recovery_;
    bool failureShown_ = false;
};

}  // namespace kurvana
