// GoogleTest entry for tests that need real widgets: one QApplication and the program's picture
// repository for the whole run.
#include "skin/image_provider.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    orvo::RepositoryScope repository;
    return RUN_ALL_TESTS();
}
