/*
 * Holds a ListRecovery behind a null check, so calls made before a successful Start do nothing.
 * Start creates it, AfterCommand hands it the table and then asks it for a write failure, and
 * OfferLeftovers and Flush pass straight through to it.
 */
#include "app/window_recovery.h"

#include <exception>
#include <utility>

#include "text/codepage.h"

namespace kurvana {

void WindowRecovery::Start(const QString& folder, BackgroundFileWriter::Writer writer) {
    try {
        // If the constructor throws, recovery_ stays as it was, null on a first Start, and the
        // other methods return early.
        recovery_ = std::make_unique<ListRecovery>(folder, std::move(writer));
    } catch (const std::exception& error) {
        dialogs_.ShowInformation(ToCp1251("Папку восстановления ") + QStringToCp1251(folder) +
                                 ToCp1251(" не удалось подготовить (") + error.what() +
                                 ToCp1251("). Список функций не будет восстановлен после "
                                          "сбоя."));
    }
}

QString WindowRecovery::RecoveryPath() const {
    return recovery_ != nullptr ? recovery_->RecoveryPath() : QString();
}

void WindowRecovery::AfterCommand() noexcept {
    if (recovery_ == nullptr) {
        return;
    }
    // The method is noexcept, so an exception escaping from here would end the program.
    try {
        recovery_->NoteList(table_);
        ReportWriteFailure();
    } catch (...) {
        // Out of memory for the copy of the list: the next command tries again.
    }
}

void WindowRecovery::ReportWriteFailure() {
    const std::optional<std::string> failure = recovery_->TakeFailure();
    if (!failure || failureShown_) {
        return;
    }
    // Set before the box opens, so a command run while it is shown cannot open a second one.
    failureShown_ = true;
    dialogs_.ShowInformation(ToCp1251("Файл восстановления ") +
                             QStringToCp1251(recovery_->RecoveryPath()) +
                             ToCp1251(" не удалось записать (") + *failure +
                             ToCp1251("). Список функций может не восстановиться после сбоя."));
}

void WindowRecovery::OfferLeftovers(const LoadRecoveryFile& load) {
    if (recovery_ != nullptr) {
        OfferLeftoverLists(*recovery_, table_, dialogs_, load);
    }
}

void WindowRecovery::Flush() {
    if (recovery_ != nullptr) {
        recovery_->Flush();
    }
}

}  // namespace kurvana
