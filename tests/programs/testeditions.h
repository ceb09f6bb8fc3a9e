#pragma once

#include "plainwindow.h"
#include "testwindow.h"

#include <QMetaType>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTest>

// Where a control stands in the client area, as the window's table puts it.
inline QRect PlaceOf(const WindowDefinition &window, const QString &control)
{
    for (const ControlDefinition &row : window.controls) {
        if (row.name == control)
            return row.place;
    }
    return {};
}

// Where a box stands in the client area: the same in both editions, whose tables share the
// boxes' rows.
inline QRect BoxPlace(Box box)
{
    return PlaceOf(PlainWindowDefinition(), BoxName(box));
}

// A box's first lines inside its frame, where text put into it shows first.
inline QRect TopLinesOf(Box box)
{
    const QRect place = BoxPlace(box);
    return {place.topLeft() + QPoint(4, 4), QSize(place.width() - 8, 48)};
}

// The two real programs, as the suites that start them as processes know them. The paths come
// from the build (LINESIFT_PLAIN, LINESIFT_FULL), the caption and 按钮1 from the edition's table.
struct Edition
{
    Edition() = default;
    Edition(const char *program, const WindowDefinition &window, bool fullEdition, QSize required)
        : path(QString::fromUtf8(program))
        , caption(window.caption)
        , full(fullEdition)
        , start(PlaceOf(window, StartButtonName()).center())
        , outer(required)
    {
    }

    QString path;
    QString caption;
    bool full = false;
    QPoint start; // the centre of 按钮1 in the client area
    QSize outer;  // the window's size as required, frame and title bar included: what the tests check
};

Q_DECLARE_METATYPE(Edition)

inline const Edition &PlainEdition()
{
    static const Edition plain(LINESIFT_PLAIN, PlainWindowDefinition(), false, QSize(383, 302));
    return plain;
}

inline const Edition &FullEdition()
{
    static const Edition full(LINESIFT_FULL, FullWindowWithStandIns(), true, QSize(484, 510));
    return full;
}

// The rows of a data function that runs its test once for each edition.
inline void AddEditionRows()
{
    QTest::addColumn<Edition>("edition");
    QTest::addRow("plain") << PlainEdition();
    QTest::addRow("full") << FullEdition();
}
