// Printing into a PDF file and reading it back with poppler's tools, for the
// print tests.
#pragma once

#include <utility>

#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "output/print_port.h"

namespace kurvana::testing {

// Answers the print dialog by sending the job to a PDF file (or cancels it),
// and records the printer's settings as the dialog received them.
class PdfPrintPort : public PrintPort {
public:
    explicit PdfPrintPort(QString path, bool accept = true)
        : path_(std::move(path)), accept_(accept) {}

    bool RunPrintDialog(QPrinter& printer) override {
        ++calls;
        copies = printer.copyCount();
        docName = printer.docName();
        if (!accept_) {
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path_);
        printableArea = printer.pageRect(QPrinter::Point);
        return true;
    }

    int calls = 0;
    int copies = 0;
    QString docName;
    QRectF printableArea;  // in points, from the paper's top-left corner

private:
    QString path_;
    bool accept_;
};

// The standard output of the program run with the arguments; empty when it
// failed or took longer than a minute.
inline QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace kurvana::testing
