#pragma once

#include <QMetaType>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTest>

// The two real programs, as the suites that start them as processes know them. The paths come
// from the build (LINESIFT_PLAIN, LINESIFT_FULL).
struct Edition
{
    QString path;
    QString caption;
    bool full;
    QPoint start; // the centre of 按钮1 in the client area
    QSize outer;  // the window's size, frame and title bar included
};

Q_DECLARE_METATYPE(Edition)

inline const Edition &PlainEdition()
{
    static const Edition plain{QString::fromUtf8(LINESIFT_PLAIN), QStringLiteral("Linesift"), false, QPoint(192, 248),
                               QSize(383, 302)};
    return plain;
}

inline const Edition &FullEdition()
{
    static const Edition full{QString::fromUtf8(LINESIFT_FULL), QStringLiteral("QuorvaneLinesiftV3"), true,
                              QPoint(428, 150), QSize(484, 510)};
    return full;
}

// The rows of a data function that runs its test once for each edition.
inline void AddEditionRows()
{
    QTest::addColumn<Edition>("edition");
    QTest::addRow("plain") << PlainEdition();
    QTest::addRow("full") << FullEdition();
}
