#include "controls.h"
#include "textbox.h"
#include "windowfont.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A window with the new box and Qt's box of today's windows side by side, each as the windows'
// table makes a box.
class SideBySide
{
public:
    SideBySide()
    {
        m_window.setFont(WindowFont());
        m_window.resize(400, 220);
        m_box = new TextBox(&m_window);
        m_box->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        QPalette palette = m_box->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        m_box->setPalette(palette);
        m_box->setGeometry(16, 8, 104, 184);
        m_reference = static_cast<QPlainTextEdit *>(MakeEditBox(ControlDefinition{}, &m_window));
        m_reference->setGeometry(140, 8, 104, 184);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    TextBox &box() const { return *m_box; }
    QPlainTextEdit &reference() const { return *m_reference; }

    void setText(const QString &text)
    {
        m_box->clear();
        m_box->append(text.toStdString());
        m_box->setSelection(0, 0);
        m_reference->setPlainText(QString(text).replace(u"\r\n"_s, u"\n"_s));
    }

private:
    QWidget m_window;
    TextBox *m_box;
    QPlainTextEdit *m_reference;
};

} // namespace

class EditBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void looksAsQtsBox_data();
    void looksAsQtsBox();
};

void EditBoxTest::looksAsQtsBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("empty") << QString();
    QTest::addRow("lines") << u"first line\r\nsecond\r\n\r\n第四行 中文"_s;
    QTest::addRow("wrapped words") << u"some words that wrap at the edge of the box, more than once, here"_s;
    QTest::addRow("wrapped anywhere") << u"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"_s;
    QTest::addRow("chinese wrapped") << u"原始文本需剔除文本余下文本原始文本需剔除文本余下文本，原始文本。"_s;
}

void EditBoxTest::looksAsQtsBox()
{
    QFETCH(QString, text);
    SideBySide boxes;
    boxes.setText(text);
    boxes.box().clearFocus();
    const QImage mine = boxes.box().grab().toImage();
    const QImage qts = boxes.reference().grab().toImage();
    mine.save(u"/tmp/editbox/mine-%1.png"_s.arg(QTest::currentDataTag()));
    qts.save(u"/tmp/editbox/qts-%1.png"_s.arg(QTest::currentDataTag()));
    QCOMPARE(mine, qts);
}

QTEST_MAIN(EditBoxTest)
#include "tst_editbox.moc"
