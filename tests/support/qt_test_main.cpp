// GoogleTest entry point for tests that need Qt: fonts, images, and with
// KURVANA_TEST_WIDGETS the widgets. Runs offscreen unless a platform is set,
// so no test needs a display.
#include <gtest/gtest.h>

#include <QtGlobal>
#ifdef KURVANA_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TestApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
