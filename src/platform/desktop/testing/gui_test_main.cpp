// main() for GUI tests: one QApplication on the X server of ./test.sh, then every test.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvo Divuvev"));
    return RUN_ALL_TESTS();
}
