// GoogleTest entry point for tests that need Qt: fonts, images, and with
// KURVANA_TEST_WIDGETS the widgets. This is the one place that puts the tests
// offscreen: whatever platform the environment names, and however the tests
// are started (ctest, a preset, the executable itself, its test listing at
// build time), no test needs or touches a display.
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
