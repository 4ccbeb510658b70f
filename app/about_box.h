// The About box: the program's name, a line of description, the logo and the
// four-part version. Created hidden at start, shown without being modal.
#pragma once

#include <memory>

#include <QDialog>

namespace Ui {
class AboutBox;
}

namespace kurvana {

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    // "О Программе": shows the box, or only brings it forward when shown.
    void ShowAbout();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Builds the version line afresh each time the box becomes visible.
    void FormShow();
    void OKButtonClick();

    std::unique_ptr<Ui::AboutBox> ui_;
};

}  // namespace kurvana
