#include "controls.h"
#include "editbox.h"
#include "qtsbox.h"
#include "windowfont.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QAccessibleTextInterface &TextOf(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible || !accessible->textInterface())
        qFatal("no text interface");
    return *accessible->textInterface();
}

QAccessibleEditableTextInterface &EditingOf(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible || !accessible->editableTextInterface())
        qFatal("no editable text interface");
    return *accessible->editableTextInterface();
}

// What a screen reader is told of one stretch.
struct Stretch
{
    QString text;
    int start = 0;
    int end = 0;

    friend bool operator==(const Stretch &, const Stretch &) = default;
};

QString Describe(const Stretch &stretch)
{
    return u"[%1, %2) \"%3\""_s.arg(stretch.start).arg(stretch.end).arg(stretch.text);
}

enum class Side { Before, At, After };

Stretch Read(QAccessibleTextInterface &text, Side side, int offset, QAccessible::TextBoundaryType type)
{
    Stretch stretch;
    switch (side) {
    case Side::Before:
        stretch.text = text.textBeforeOffset(offset, type, &stretch.start, &stretch.end);
        break;
    case Side::At:
        stretch.text = text.textAtOffset(offset, type, &stretch.start, &stretch.end);
        break;
    case Side::After:
        stretch.text = text.textAfterOffset(offset, type, &stretch.start, &stretch.end);
        break;
    }
    return stretch;
}

// Where the new box answers otherwise than Qt's, on purpose. Qt's box steps back one UTF-16
// unit from a stretch's start to find the stretch before it, so that before the first stretch
// it repeats that one (and warns of a place out of range), and before a character of two units
// or one with a combining mark it lands inside it and reads a part of it; the new box steps back
// by a whole character, and there is nothing before the first stretch. Asked at a place inside a
// character of two units, Qt's box reads from its second half; the new box reads the character.
enum class Difference { None, NothingBeforeTheFirst, WholeCharacterBefore, InsideACharacter };

Difference Intended(EditBox &box, Side side, int offset, QAccessible::TextBoundaryType type)
{
    if (box.characterPosition(box.offsetOfCharacter(offset)) != offset)
        return Difference::InsideACharacter;
    if (side != Side::Before)
        return Difference::None;
    const int start = Read(TextOf(&box), Side::At, offset, type).start;
    if (start == 0)
        return Difference::NothingBeforeTheFirst;
    if (box.characterPosition(box.previousCharacter(box.offsetOfCharacter(start))) != start - 1)
        return Difference::WholeCharacterBefore;
    return Difference::None;
}

const std::vector<std::pair<QAccessible::TextBoundaryType, const char *>> Boundaries{
    {QAccessible::CharBoundary, "character"},      {QAccessible::WordBoundary, "word"},
    {QAccessible::SentenceBoundary, "sentence"},   {QAccessible::LineBoundary, "line"},
    {QAccessible::ParagraphBoundary, "paragraph"}, {QAccessible::NoBoundary, "all"}};

} // namespace

class BoxAccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsAsQtsBoxThroughRandomEdits_data();
    void readsAsQtsBoxThroughRandomEdits();
    void intendedDifferences();
    void namedAndRoledAsQtsBox();
    void editsAreTheBoxsOwn();
    void changesAreTold();

private:
    // A window with the new box and Qt's side by side, equally wide, so that they wrap alike.
    void makeBoxes();

    std::unique_ptr<QWidget> m_window;
    EditBox *m_box = nullptr;
    QPlainTextEdit *m_reference = nullptr;
};

void BoxAccessibilityTest::initTestCase()
{
    // Qt tells screen readers nothing until one has asked, through the accessibility bus.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 30000);
}

void BoxAccessibilityTest::makeBoxes()
{
    m_window = std::make_unique<QWidget>();
    m_window->setFont(WindowFont());
    m_window->resize(300, 220);
    m_box = static_cast<EditBox *>(MakeEditBox(ControlDefinition{}, m_window.get()));
    m_box->setGeometry(16, 8, 104, 184);
    m_reference = MakeQtsBox(m_window.get());
    m_reference->setGeometry(140, 8, 104, 184);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void BoxAccessibilityTest::readsAsQtsBoxThroughRandomEdits_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("words and lines") << 1u << QStringList{u"word"_s, u" "_s, u"ab."_s, u"\n"_s, u"Yes? "_s, u"x"_s};
    QTest::newRow("wide characters") << 2u
                                     << QStringList{u"中文"_s, u"😀"_s, u"e\u0301"_s, u" "_s, u"\n"_s, u"。"_s, u"ok"_s};
    QTest::newRow("rows that wrap") << 3u
                                    << QStringList{u"longerword "_s, u"supercalifragilistic"_s, u"\n"_s, u"a b "_s};
}

// The same edits through both boxes' editable interfaces, and after each one everything a screen
// reader reads by: the text, its count, the caret, the selection, and the stretch of every kind
// before, at and after every place.
void BoxAccessibilityTest::readsAsQtsBoxThroughRandomEdits()
{
    QFETCH(quint32, seed);
    QFETCH(QStringList, pieces);
    makeBoxes();
    QRandomGenerator random(seed);
    QAccessibleTextInterface &ours = TextOf(m_box);
    QAccessibleTextInterface &qts = TextOf(m_reference);
    const auto piece = [&] {
        QString text;
        for (int n = random.bounded(1, 4); n > 0; --n)
            text += pieces[random.bounded(int(pieces.size()))];
        return text;
    };
    // A place on a character's edge.
    const auto place = [&] {
        return int(m_box->characterPosition(m_box->offsetOfCharacter(random.bounded(ours.characterCount() + 1))));
    };
    for (int step = 0; step < 40; ++step) {
        int from = place();
        int to = place();
        if (from > to)
            std::swap(from, to);
        switch (random.bounded(5)) {
        case 0:
        case 1: {
            const QString text = piece();
            EditingOf(m_box).insertText(from, text);
            EditingOf(m_reference).insertText(from, text);
            break;
        }
        case 2:
            EditingOf(m_box).deleteText(from, to);
            EditingOf(m_reference).deleteText(from, to);
            break;
        case 3: {
            const QString text = piece();
            EditingOf(m_box).replaceText(from, to, text);
            EditingOf(m_reference).replaceText(from, to, text);
            break;
        }
        case 4:
            ours.setSelection(0, from, to);
            qts.setSelection(0, from, to);
            break;
        }
        const QByteArray where = "step " + QByteArray::number(step);
        QCOMPARE(QAccessible::queryAccessibleInterface(m_box)->text(QAccessible::Value),
                 QAccessible::queryAccessibleInterface(m_reference)->text(QAccessible::Value));
        QCOMPARE(ours.characterCount(), qts.characterCount());
        QCOMPARE(ours.cursorPosition(), qts.cursorPosition());
        QCOMPARE(ours.selectionCount(), qts.selectionCount());
        int start[2] = {};
        int end[2] = {};
        ours.selection(0, &start[0], &end[0]);
        qts.selection(0, &start[1], &end[1]);
        QCOMPARE(start[0], start[1]);
        QCOMPARE(end[0], end[1]);
        const int a = place();
        const int b = place();
        QCOMPARE(ours.text(std::min(a, b), std::max(a, b)), qts.text(std::min(a, b), std::max(a, b)));
        for (int offset = 0; offset <= ours.characterCount(); ++offset) {
            for (const auto &[type, name] : Boundaries) {
                for (const Side side : {Side::Before, Side::At, Side::After}) {
                    if (Intended(*m_box, side, offset, type) != Difference::None)
                        continue;
                    const QString mine = Describe(Read(ours, side, offset, type));
                    const QString theirs = Describe(Read(qts, side, offset, type));
                    if (mine != theirs)
                        QFAIL(qPrintable(u"%1, the %2 %3 %4: %5 against %6"_s
                                             .arg(QString::fromLatin1(where), QString::fromLatin1(name))
                                             .arg(int(side))
                                             .arg(offset)
                                             .arg(mine, theirs)));
                }
            }
        }
    }
}

void BoxAccessibilityTest::intendedDifferences()
{
    makeBoxes();
    m_box->append(u"ab 😀cd\r\nef"_s.toStdString());
    QAccessibleTextInterface &ours = TextOf(m_box);
    struct Case
    {
        Difference difference;
        int offset;
        QAccessible::TextBoundaryType type;
        Stretch expected;
    };
    const std::vector<Case> cases{
        {Difference::NothingBeforeTheFirst, 1, QAccessible::WordBoundary, {u""_s, 0, 0}},
        {Difference::NothingBeforeTheFirst, 0, QAccessible::CharBoundary, {u""_s, 0, 0}},
        {Difference::WholeCharacterBefore, 5, QAccessible::CharBoundary, {u"😀"_s, 3, 5}},
        {Difference::InsideACharacter, 4, QAccessible::CharBoundary, {u"😀"_s, 3, 5}},
    };
    for (const Case &each : cases) {
        const Side side = each.difference == Difference::InsideACharacter ? Side::At : Side::Before;
        QCOMPARE(Intended(*m_box, side, each.offset, each.type), each.difference);
        QCOMPARE(Describe(Read(ours, side, each.offset, each.type)), Describe(each.expected));
    }

    // Qt's box takes a screen reader's edits even when it is read-only; the new box takes none.
    m_box->setReadOnly(true);
    EditingOf(m_box).insertText(0, u"x"_s);
    EditingOf(m_box).deleteText(0, 2);
    QCOMPARE(m_box->text().text(), "ab 😀cd\r\nef");
    QVERIFY(QAccessible::queryAccessibleInterface(m_box)->state().readOnly);
    QVERIFY(!QAccessible::queryAccessibleInterface(m_box)->state().editable);
}

void BoxAccessibilityTest::namedAndRoledAsQtsBox()
{
    makeBoxes();
    for (QWidget *widget : {static_cast<QWidget *>(m_box), static_cast<QWidget *>(m_reference)})
        widget->setAccessibleName(u"原始文本"_s);
    QAccessibleInterface *ours = QAccessible::queryAccessibleInterface(m_box);
    QAccessibleInterface *qts = QAccessible::queryAccessibleInterface(m_reference);
    QCOMPARE(ours->role(), QAccessible::EditableText);
    QCOMPARE(ours->role(), qts->role());
    QCOMPARE(ours->text(QAccessible::Name), u"原始文本"_s);
    QCOMPARE(ours->state().editable, qts->state().editable);
    QCOMPARE(ours->state().multiLine, qts->state().multiLine);
    QCOMPARE(ours->state().selectableText, qts->state().selectableText);
    QCOMPARE(ours->state().focusable, qts->state().focusable);
    // A screen reader's point on a character finds it, and its rectangle lies where it shows.
    m_box->append("abc");
    const QRect b = ours->textInterface()->characterRect(1);
    QVERIFY(QRect(m_box->mapToGlobal(QPoint()), m_box->size()).contains(b.center()));
    QCOMPARE(ours->textInterface()->offsetAtPoint(b.center()), 1);
}

// A screen reader's edit is a step of the box's own history: undo takes it back, and the
// value set as a whole is one step too.
void BoxAccessibilityTest::editsAreTheBoxsOwn()
{
    makeBoxes();
    m_box->append("one\r\ntwo");
    m_box->setSelection(0, 0);
    EditingOf(m_box).insertText(3, u" 1\n"_s);
    QCOMPARE(m_box->text().text(), "one 1\r\n\r\ntwo");
    EditingOf(m_box).replaceText(0, 3, u"ONE"_s);
    QCOMPARE(m_box->text().text(), "ONE 1\r\n\r\ntwo");
    QAccessible::queryAccessibleInterface(m_box)->setText(QAccessible::Value, u"all new"_s);
    QCOMPARE(m_box->text().text(), "all new");
    m_box->undo();
    QCOMPARE(m_box->text().text(), "ONE 1\r\n\r\ntwo");
    m_box->undo();
    m_box->undo();
    QCOMPARE(m_box->text().text(), "one\r\ntwo");
    QVERIFY(!m_box->canUndo());
}

namespace {

QStringList *Heard = nullptr;

void Hear(QAccessibleEvent *event)
{
    if (!Heard || !qobject_cast<EditBox *>(event->object()))
        return;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
        Heard->append(u"inserted %1 \"%2\""_s.arg(inserted->changePosition()).arg(inserted->textInserted()));
        break;
    }
    case QAccessible::TextRemoved: {
        auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
        Heard->append(u"removed %1 \"%2\""_s.arg(removed->changePosition()).arg(removed->textRemoved()));
        break;
    }
    case QAccessible::TextUpdated: {
        auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
        Heard->append(u"replaced %1 \"%2\" \"%3\""_s.arg(updated->changePosition())
                          .arg(updated->textRemoved(), updated->textInserted()));
        break;
    }
    case QAccessible::TextSelectionChanged: {
        auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
        Heard->append(u"selected %1-%2"_s.arg(selection->selectionStart()).arg(selection->selectionEnd()));
        break;
    }
    case QAccessible::TextCaretMoved:
        Heard->append(u"caret %1"_s.arg(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition()));
        break;
    default:
        break;
    }
}

} // namespace

// Each change of the text, the caret and the selection reaches screen readers, in UTF-16 places.
void BoxAccessibilityTest::changesAreTold()
{
    makeBoxes();
    m_box->setFocus();
    QTRY_VERIFY(m_box->hasFocus());
    QStringList heard;
    Heard = &heard;
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(Hear);
    const auto take = [&] { return std::exchange(heard, {}); };

    QTest::keyClicks(m_box, u"ab"_s);
    QCOMPARE(take(), (QStringList{u"inserted 0 \"a\""_s, u"caret 1"_s, u"inserted 1 \"b\""_s, u"caret 2"_s}));
    m_box->append("😀\r\nc");
    QCOMPARE(take(), (QStringList{u"inserted 2 \"\n\""_s, u"inserted 3 \"😀\nc\""_s, u"caret 7"_s}));
    QTest::keyClick(m_box, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(take(), (QStringList{u"selected 6-7"_s, u"caret 6"_s}));
    QTest::keyClick(m_box, Qt::Key_Backspace);
    QCOMPARE(take(), (QStringList{u"removed 6 \" \""_s, u"selected 6-6"_s}));
    m_box->selectAll();
    QCOMPARE(take(), (QStringList{u"selected 0-6"_s}));
    QTest::keyClick(m_box, Qt::Key_X);
    QCOMPARE(take(), (QStringList{u"replaced 0 \"      \" \"x\""_s, u"selected 1-1"_s, u"caret 1"_s}));
    m_box->undo();
    QCOMPARE(take(), (QStringList{u"replaced 0 \" \" \"ab\n😀\n\""_s, u"caret 6"_s}));

    QAccessible::installUpdateHandler(before);
    Heard = nullptr;
}

QTEST_MAIN(BoxAccessibilityTest)
#include "tst_boxaccessibility.moc"
