// The pages' GUI tests: one QApplication and the program's picture repository for the run (its
// screen geometry is the test screen's work area).
#include "skin/image_provider.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvo Divuvev"));
    orvo::RepositoryScope repository;
    return RUN_ALL_TESTS();
}
