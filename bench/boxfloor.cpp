#include "boxfloor.h"

#include "controls.h"
#include "processmemory.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>

QPlainTextEdit *FreshBox(const QPlainTextEdit &like)
{
    auto *box = static_cast<QPlainTextEdit *>(MakeEditBox(ControlDefinition{}, like.parentWidget()));
    box->setGeometry(like.geometry());
    box->show();
    QTest::qWait(100);
    return box;
}

Floor MeasureFloor(const QPlainTextEdit &like, const QString &text)
{
    QPlainTextEdit *box = FreshBox(like);
    const std::size_t heapBefore = HeapBytesInUse();
    QElapsedTimer elapsed;
    elapsed.start();
    box->setPlainText(text);
    const double ms = static_cast<double>(elapsed.nsecsElapsed()) / 1e6;
    const std::size_t heap = HeapBytesInUse() - heapBefore;
    delete box;
    return {ms, heap};
}
