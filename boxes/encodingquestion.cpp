/*
 * Lists the likely encodings, each row a label with its preview lines indented below, and keeps
 * the encodings themselves in a vector of the same order. The row number is the link between the
 * two, by which chosen() finds its answer. The constructor builds the whole dialog; the caller
 * shows it and asks chosen() once it is accepted.
 */
#include "encodingquestion.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

EncodingQuestion::EncodingQuestion(QWidget &parent, const QString &path, const std::vector<LikelyEncoding> &likely)
    : QDialog(&parent)
    , m_list(new QListWidget(this))
{
    setWindowTitle(u"选择编码"_s);
    auto *question = new QLabel(
        u"无法确定“%1”是用哪种编码写的。\n下面是它的开头几行按各种编码读出的样子，请选择读得通的一种："_s.arg(
            QFileInfo(path).fileName()),
        this);
    question->setWordWrap(true);
    for (const LikelyEncoding &encoding : likely) {
        QString text = QString::fromUtf8(InfoOf(encoding.encoding).label);
        for (const QString &line : QString::fromUtf8(encoding.preview).split(u'\n'))
            text += u"\n    "_s + line;
        m_list->addItem(text);
        m_encodings.push_back(encoding.encoding);
    }
    // With the first row selected from the start, accepting at once takes the likeliest encoding.
    m_list->setCurrentRow(0);
    m_list->setSpacing(2);
    // Tall enough for every reading, up to about five of six lines each.
    int height = 2 * m_list->frameWidth();
    // Spacing lies on both sides of a row, hence twice per row. Beyond 400 pixels the list may
    // scroll instead of growing.
    for (int row = 0; row < m_list->count(); ++row)
        height += m_list->sizeHintForRow(row) + 2 * m_list->spacing();
    m_list->setMinimumHeight(std::min(height, 400));
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"确定"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"取消"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(std::max(sizeHint().width(), 480), sizeHint().height());
}

Encoding EncodingQuestion::chosen() const
{
    const int row = m_list->currentRow();
    // The row is -1 when none is current, which counts as the first. likely must not have been
    // empty, or at() throws.
    return m_encodings.at(std::size_t(row < 0 ? 0 : row));
}
