/*
 * Sends key clicks through Qt Test to the main window's QWindow, text going one character at a
 * time.
 */
#include "platformkeys.h"

#include <QTest>
#include <QWindow>

void Key(const MainWindow &window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

void Type(const MainWindow &window, const char *text)
{
    for (; *text; ++text)
        QTest::keyClick(window.windowHandle(), *text);
}
