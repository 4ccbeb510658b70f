// Texts in the vector files are text: every label of the canvas, whatever
// its characters (Cyrillic, and the signs XML and PDF give a meaning), is
// found again by an SVG reader and by pdftotext, at its place.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include <QFontMetrics>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "output/picture_output.h"
#include "output/vector_export.h"
#include "raster/canvas.h"
#include "text/codepage.h"

namespace kurvana {
namespace {

// UTF-8 texts, written on the canvas in Windows-1251.
const char* const kTexts[] = {"Привет, мир", "a<b & c>d", "(1) \\ [2] %", "ёЁ №5 «x»"};

void Label(Canvas& canvas) {
    canvas.FillRect(0, 0, 300, 120);  // a cleared picture: the display list is complete
    int y = 5;
    for (const char* text : kTexts) {
        canvas.TextOut(10, y, ToCp1251(text));
        y += 25;
    }
}

TEST(VectorText, TheSvgHoldsEveryTextAtItsBaseline) {
    Canvas canvas(300, 120);
    Label(canvas);
    const VectorFile file = EncodeSvg(canvas.Image(), &canvas.Drawing(), canvas.Image().rect());
    ASSERT_TRUE(file.vectors);
    std::set<std::tuple<int, int, std::string>> found;
    QXmlStreamReader reader(file.bytes);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"text") {
            const int x = reader.attributes().value("x").toInt();
            const int y = reader.attributes().value("y").toInt();
            found.insert({x, y, reader.readElementText().toStdString()});
        }
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    const int ascent = QFontMetrics(Canvas::TextFont()).ascent();
    std::set<std::tuple<int, int, std::string>> expected;
    int y = 5;
    for (const char* text : kTexts) {
        expected.insert({10, y + ascent, text});
        y += 25;
    }
    EXPECT_EQ(found, expected);
}

TEST(VectorText, ThePdfTextIsEveryTextInOrder) {
    Canvas canvas(300, 120);
    Label(canvas);
    QTemporaryDir directory;
    const QString path = directory.filePath("texts.pdf");
    ASSERT_EQ(WriteCanvasFile(canvas.Image(), &canvas.Drawing(), canvas.Image().rect(), path,
                              PictureFormat::Pdf),
              PictureContent::Vectors);
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished());
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty()) {
            lines << line.trimmed();
        }
    }
    QStringList expected;
    for (const char* label : kTexts) {
        expected << QString::fromUtf8(label);
    }
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace kurvana
