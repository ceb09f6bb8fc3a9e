#pragma once

#include <QApplication>
#include <QTest>

// Qt WebEngine refuses to start as root with its sandbox on, and CI runs the tests as root: the
// test programs, never the shipped ones, switch it off for themselves there. The engine also
// needs shared OpenGL contexts, set before the application object exists.
void PrepareWebEngineForTests();

#define LINESIFT_WEBENGINE_TEST_MAIN(TestObject)                                                   \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        PrepareWebEngineForTests();                                                                \
        QApplication application(argc, argv);                                                      \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
