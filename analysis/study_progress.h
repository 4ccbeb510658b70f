// How a long study of a function is shown and stopped: the study tells the
// port how far it has got, between evaluations, and the port answers whether
// to go on. The window shows a progress dialog with «Отмена»; tests use
// ports that stop after a number of calls.
#pragma once

namespace kurvana {

class StudyProgress {
public:
    virtual ~StudyProgress() = default;
    // A study begins.
    virtual void Begin() = 0;
    // The study is `permille` thousandths done. Returns false to stop it.
    virtual bool Advance(int permille) = 0;
    // The study has ended, however it ended.
    virtual void End() = 0;
};

// Begin() on the port, if there is one, for as long as the scope lives, and
// End() however it is left, by a return or an exception.
class StudyProgressScope {
public:
    explicit StudyProgressScope(StudyProgress* port) : port_(port) {
        if (port_ != nullptr) {
            port_->Begin();
        }
    }
    ~StudyProgressScope() {
        if (port_ != nullptr) {
            port_->End();
        }
    }
    StudyProgressScope(const StudyProgressScope&) = delete;
    StudyProgressScope& operator=(const StudyProgressScope&) = delete;

private:
    StudyProgress* port_;
};

}  // namespace kurvana
