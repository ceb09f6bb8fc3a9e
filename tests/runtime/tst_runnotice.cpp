#include "footnotice.h"
#include "nearmisswords.h"
#include "numberedlines.h"
#include "plainwindow.h"
#include "referenceremoval.h"
#include "testwindow.h"
#include "unmatchedlinesmodel.h"
#include "unmatchedlineswindow.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include <array>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int LongRun = 120000; // ms: generous for sanitizer builds on a loaded machine

// What a notice says, read back from its words.
struct NoticeFigures
{
    bool understood = false;
    std::size_t read = 0;
    std::size_t kept = 0;
    std::size_t removed = 0;
    double seconds = -1;
    std::size_t unmatched = 0; // 0 when the notice does not speak of unmatched lines
    std::array<std::size_t, NearMissKindCount> byKind{};
};

NoticeFigures Understand(const QString &notice)
{
    NoticeFigures figures;
    static const QRegularExpression counts(u"^读入 (\\d+) 行，保留 (\\d+) 行，剔除 (\\d+) 行，用时 (\\d+\\.\\d+) 秒$"_s,
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch found = counts.match(notice);
    if (!found.hasMatch())
        return figures;
    figures.read = found.captured(1).toULongLong();
    figures.kept = found.captured(2).toULongLong();
    figures.removed = found.captured(3).toULongLong();
    figures.seconds = found.captured(4).toDouble();
    static const QRegularExpression unmatched(u"^需剔除文本中 (\\d+) 行未出现在原始文本中(?:，其中(.+))?$"_s,
                                              QRegularExpression::MultilineOption);
    const QRegularExpressionMatch unmatchedFound = unmatched.match(notice);
    if (unmatchedFound.hasMatch()) {
        figures.unmatched = unmatchedFound.captured(1).toULongLong();
        for (const QString &part : unmatchedFound.captured(2).split(u"，"_s, Qt::SkipEmptyParts)) {
            bool known = false;
            for (int kind = 0; kind < NearMissKindCount; ++kind) {
                const QString label = WordsOf(static_cast<NearMissKind>(kind)).label;
                if (part.startsWith(label + u' ') && part.endsWith(u" 行"_s)) {
                    figures.byKind[std::size_t(kind)] = part.mid(label.size() + 1).chopped(2).toULongLong();
                    known = true;
                }
            }
            if (!known)
                return figures;
        }
    }
    figures.understood = true;
    return figures;
}

FootNotice &NoticeOf(const TestWindow &window)
{
    return *window.window().findChild<FootNotice *>();
}

// The texts that the notices of a window told screen readers, in order.
class Announcements
{
public:
    Announcements()
    {
        s_heard = &m_heard;
        m_before = QAccessible::installUpdateHandler(&Hear);
    }
    ~Announcements()
    {
        QAccessible::installUpdateHandler(m_before);
        s_heard = nullptr;
    }
    const QStringList &heard() const { return m_heard; }

private:
    static void Hear(QAccessibleEvent *event)
    {
        if (event->type() != QAccessible::NameChanged || !qobject_cast<FootNotice *>(event->object()))
            return;
        QAccessibleInterface *notice = event->accessibleInterface();
        if (notice && notice->role() == QAccessible::Notification)
            s_heard->append(notice->text(QAccessible::Name));
    }

    static inline QStringList *s_heard = nullptr;
    QStringList m_heard;
    QAccessible::UpdateHandler m_before = nullptr;
};

// The actions of 编辑框3's own right-click menu, as a user would find them.
QList<QAction *> ResultMenu(const TestWindow &window)
{
    EditBox &box = window.box(Box::Result);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), box.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&box, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return {};
    QList<QAction *> actions = menu->actions();
    menu->close();
    return actions;
}

QAction *VisibleAction(const QList<QAction *> &actions, const QString &text)
{
    for (QAction *action : actions) {
        if (action->text() == text && action->isVisible())
            return action;
    }
    return nullptr;
}

UnmatchedLinesWindow *OpenUnmatchedWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<UnmatchedLinesWindow *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace

// What the window says after each run, read from the real window: the notice along the foot
// of 编辑框3, its tooltip and what screen readers are told, against the plain rule's counts;
// and the list of unmatched lines that it offers.
class RunNoticeTest : public QObject
{
    Q_OBJECT

private slots:
    // Run by scripts/with-accessibility, as under a screen reader.
    void initTestCase() { QTRY_VERIFY(QAccessible::isActive()); }
    void noticeTellsWhatTheRunDid_data();
    void noticeTellsWhatTheRunDid();
    void tooltipKeepsTheNoticeUntilTheNextRun();
    void queuedRunsEachTellTheirOwnInOrder();
    void unmatchedLinesAreListedWithTheirClosestLines();
    void aLongListOfUnmatchedLinesIsListedInPart();
};

void RunNoticeTest::noticeTellsWhatTheRunDid_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("removal");
    QTest::addColumn<QList<int>>("byKind"); // in the order of the kinds

    const QList<int> none{0, 0, 0, 0, 0};
    QTest::addRow("plain: an empty source") << u"plain"_s << QByteArray() << QByteArray("a\r\nb") << none;
    QTest::addRow("plain: an empty removal box") << u"plain"_s << QByteArray("a\r\nb\r\na\r\n") << QByteArray() << none;
    QTest::addRow("plain: every removal line matched")
        << u"plain"_s << QByteArray("a\r\nb\r\n\r\nc") << QByteArray("c\r\na\r\n\r\na") << none;
    QTest::addRow("plain: repeated lines, one of them unmatched")
        << u"plain"_s << QByteArray("a\r\nb\r\na\r\n\r\nc") << QByteArray("a\r\n\r\nz\r\nz") << none;
    // Each kind once, and a line that nothing explains.
    const QByteArray source = "apple\r\nBanana\r\nＣＨＥＲＲＹ\r\nd\tate\r\nGrape fruit\r\nfig";
    const QByteArray removal = "apple \r\nbanana\r\nCHERRY\r\nd ate\r\ngrape\u00A0 FRUIT\r\nfig\r\nkiwi";
    QTest::addRow("plain: near misses of each kind") << u"plain"_s << source << removal << QList<int>{1, 1, 1, 1, 1};
    QTest::addRow("full: near misses of each kind") << u"full"_s << source << removal << QList<int>{1, 1, 1, 1, 1};
}

void RunNoticeTest::noticeTellsWhatTheRunDid()
{
    QFETCH(QString, edition);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, removal);
    QFETCH(QList<int>, byKind);
    TestWindow window(EditionWindow(edition));
    const Announcements announcements;
    window.setText(Box::Source, source.toStdString());
    window.setText(Box::Removal, removal.toStdString());
    QElapsedTimer sinceClick;
    sinceClick.start();
    window.clickStart();

    const FootNotice &notice = NoticeOf(window);
    QTRY_VERIFY_WITH_TIMEOUT(notice.isVisible(), LongRun);
    const double seenAfter = double(sinceClick.elapsed()) / 1000;
    const QString said = notice.plainText();
    QCOMPARE(window.box(Box::Result).toolTip(), said);
    QCOMPARE(announcements.heard(), QStringList{said});

    const NoticeFigures figures = Understand(said);
    QVERIFY2(figures.understood, qPrintable(said));
    const ReferenceCounts expected = ReferenceRunCounts(source.toStdString(), removal.toStdString());
    QCOMPARE(figures.read, expected.read);
    QCOMPARE(figures.kept, expected.kept);
    QCOMPARE(figures.removed, expected.removed);
    QCOMPARE(figures.unmatched, expected.unmatched);
    for (int kind = 0; kind < NearMissKindCount; ++kind)
        QCOMPARE(figures.byKind[std::size_t(kind)], std::size_t(byKind[kind]));
    // The run's time is counted from the click to its last line in the box, which came before
    // the notice.
    QVERIFY(figures.seconds > 0);
    QVERIFY(figures.seconds <= seenAfter);

    // Along the foot of 编辑框3 and over nothing but it.
    const QRect box = window.box(Box::Result).geometry();
    QVERIFY(box.contains(notice.geometry()));
    QVERIFY(notice.geometry().bottom() >= box.bottom() - 4);
    for (const MainWindow::Control &control : window.window().controls()) {
        if (control.widget != &window.box(Box::Result))
            QVERIFY2(!control.widget->geometry().intersects(notice.geometry()), qPrintable(control.definition.name));
    }
    // Only a run with unmatched lines offers them.
    const bool offered = expected.unmatched > 0;
    QCOMPARE(notice.text().contains(u"查看未匹配的行"_s), offered);
    QCOMPARE(VisibleAction(ResultMenu(window), u"查看未匹配的行"_s) != nullptr, offered);
}

// The notice goes after a few seconds; the tooltip keeps what it said until the next run
// starts, and then says what that run did.
void RunNoticeTest::tooltipKeepsTheNoticeUntilTheNextRun()
{
    TestWindow window(PlainWindowDefinition());
    EditBox &result = window.box(Box::Result);
    window.setText(Box::Source, "a\r\nb");
    window.clickStart();
    const FootNotice &notice = NoticeOf(window);
    QTRY_VERIFY(notice.isVisible());
    const QString first = notice.plainText();
    QTRY_VERIFY_WITH_TIMEOUT(!notice.isVisible(), LongRun);
    QCOMPARE(result.toolTip(), first);

    window.setText(Box::Source, NumberedLines(100000, "\r\n"));
    window.clickStart();
    QVERIFY(result.toolTip().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!result.toolTip().isEmpty(), LongRun);
    QCOMPARE(Understand(result.toolTip()).read, std::size_t(100000));
}

// Three clicks, each with a source of its own, made while the first run's lines go in: each
// run tells its own counts, in the order of the clicks.
void RunNoticeTest::queuedRunsEachTellTheirOwnInOrder()
{
    constexpr int Runs = 3;
    constexpr int Lines = 100000;
    TestWindow window(PlainWindowDefinition());
    const Announcements announcements;
    window.setText(Box::Removal, "line 5\r\nline 6\r\nnone such");
    std::size_t firstRunSize = 0;
    for (int run = 0; run < Runs; ++run) {
        const std::string source = NumberedLines(Lines + run, "\r\n");
        window.setText(Box::Source, source);
        window.clickStart();
        if (run == 0) {
            firstRunSize = source.size();
            QVERIFY(QTest::qWaitFor([&] { return !window.textOf(Box::Result).empty(); }, LongRun));
        }
        QVERIFY2(window.textOf(Box::Result).size() < firstRunSize, "the first run ended before the later clicks");
    }
    QVERIFY(announcements.heard().isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(announcements.heard().size(), Runs, LongRun);
    for (int run = 0; run < Runs; ++run) {
        const NoticeFigures figures = Understand(announcements.heard()[run]);
        QVERIFY2(figures.understood, qPrintable(announcements.heard()[run]));
        QCOMPARE(figures.read, std::size_t(Lines + run));
        QCOMPARE(figures.removed, std::size_t(2));
        QCOMPARE(figures.unmatched, std::size_t(1));
    }
    QCOMPARE(window.box(Box::Result).toolTip(), announcements.heard().back());
    QCOMPARE(NoticeOf(window).plainText(), announcements.heard().back());
}

// 查看未匹配的行 from 编辑框3's menu: a window beside the main one, which stays usable, with
// each unmatched line, what differs and the closest source line; its rows go to the clipboard
// as text, and Esc closes it.
void RunNoticeTest::unmatchedLinesAreListedWithTheirClosestLines()
{
    TestWindow window(PlainWindowDefinition());
    WaitUntilActive(window);
    window.setText(Box::Source, "apple\r\nBanana\r\nＣＨＥＲＲＹ");
    window.setText(Box::Removal, "banana\r\napple\r\nkiwi\r\nCHERRY");
    window.clickStart();
    QTRY_VERIFY(NoticeOf(window).isVisible());

    QAction *show = VisibleAction(ResultMenu(window), u"查看未匹配的行"_s);
    QVERIFY(show);
    show->trigger();
    UnmatchedLinesWindow *list = OpenUnmatchedWindow();
    QVERIFY(list);
    QVERIFY(!list->isModal());
    QVERIFY(QTest::qWaitForWindowExposed(list));

    const UnmatchedLinesModel &lines = list->lines();
    const QStringList expected{
        u"1\tbanana\t%1\t2\tBanana"_s.arg(WordsOf(NearMissKind::Case).label),
        u"3\tkiwi\t无相近的行\t\t"_s,
        u"4\tCHERRY\t%1\t3\tＣＨＥＲＲＹ"_s.arg(WordsOf(NearMissKind::Width).label),
    };
    QCOMPARE(lines.rowCount(), int(expected.size()));
    for (int row = 0; row < lines.rowCount(); ++row)
        QCOMPARE(lines.rowsAsText({lines.index(row, 0)}), expected[row] + u'\n');

    // Ctrl+A and Ctrl+C in the list put every row on the clipboard.
    QWidget *view = list->focusWidget();
    QVERIFY(view);
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected.join(u'\n') + u'\n');

    // The main window still takes input meanwhile.
    QVERIFY(window.window().isEnabled());
    window.setText(Box::Source, "apple\r\nkiwi");
    QTest::keyClick(list, Qt::Key_Escape);
    QTRY_VERIFY(!OpenUnmatchedWindow());
}

// 300,000 lines of 编辑框2 that match nothing: the notice counts them all, and the list shows
// the first of them and says how many there are.
void RunNoticeTest::aLongListOfUnmatchedLinesIsListedInPart()
{
    constexpr int Unmatched = 300000;
    TestWindow window(PlainWindowDefinition());
    window.setText(Box::Source, "a line of the source");
    window.setText(Box::Removal, NumberedLines(Unmatched, "\r\n"));
    window.clickStart();
    QTRY_VERIFY_WITH_TIMEOUT(NoticeOf(window).isVisible(), LongRun);
    QCOMPARE(Understand(NoticeOf(window).plainText()).unmatched, std::size_t(Unmatched));

    QAction *show = VisibleAction(ResultMenu(window), u"查看未匹配的行"_s);
    QVERIFY(show);
    show->trigger();
    UnmatchedLinesWindow *list = OpenUnmatchedWindow();
    QVERIFY(list);
    QVERIFY(QTest::qWaitForWindowExposed(list));
    const int listed = list->lines().rowCount();
    QVERIFY(listed > 0 && listed < Unmatched);
    QCOMPARE(list->lines().rowsAsText({list->lines().index(listed - 1, 0)}),
             u"%1\tline %1\t无相近的行\t\t\n"_s.arg(listed));
    const QString summary = list->findChild<QLabel *>()->text();
    QVERIFY2(summary.contains(QString::number(Unmatched)) && summary.contains(QString::number(listed)),
             qPrintable(summary));
    list->close();
}

QTEST_MAIN(RunNoticeTest)
#include "tst_runnotice.moc"
