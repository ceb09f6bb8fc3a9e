#pragma once

#include "networkcut.h"

#include <QApplication>
#include <QTest>

// The browser engine's sandbox switched off for root, as in every test, and the shared OpenGL
// contexts that the engine needs, set before the application object exists.
void PrepareWebEngineForTests();

// The main() of a suite with the engine, in a network of its own that holds only loopback.
#define LINESIFT_WEBENGINE_TEST_MAIN(TestObject) \
    int main(int argc, char **argv) \
    { \
        CutOffTheNetwork(); \
        PrepareWebEngineForTests(); \
        QApplication application(argc, argv); \
        TestObject test; \
        return QTest::qExec(&test, argc, argv); \
    }
