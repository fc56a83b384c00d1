#include <gtest/gtest.h>

#include <cstring>

#include "TestSupport.h"

int main(int argc, char** argv)
{
    // Started by a multi-process test as one of its workers.
    if (argc > 1 && std::strcmp(argv[1], qvtest::WorkerSwitch) == 0)
        return qvtest::RunWorker(argc - 2, argv + 2);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
