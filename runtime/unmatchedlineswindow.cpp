#include "unmatchedlineswindow.h"

#include "unmatchedlinesmodel.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QString Summary(const NearMisses &unmatched)
{
    QString summary = u"需剔除文本中 %1 行未出现在原始文本中。"_s.arg(unmatched.unmatched);
    if (unmatched.listed.size() < unmatched.unmatched) {
        summary += u"下面列出前 %1 行；把两个文本框的内容对调后再运行，余下文本即是全部未出现的行。"_s.arg(
            unmatched.listed.size());
    }
    return summary;
}

} // namespace

UnmatchedLinesWindow::UnmatchedLinesWindow(QWidget &mainWindow, std::shared_ptr<const NearMisses> unmatched)
    : QDialog(&mainWindow)
    , m_unmatched(std::move(unmatched))
    , m_model(new UnmatchedLinesModel(m_unmatched, this))
    , m_view(new QTreeView(this))
{
    setWindowTitle(u"未匹配的行"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto *summary = new QLabel(Summary(*m_unmatched), this);
    summary->setWordWrap(true);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_view->setModel(m_model);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setAlternatingRowColors(true);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->header()->setStretchLastSection(true);
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *copy = new QAction(u"复制"_s, m_view);
    // Whole rows: the view's own Ctrl+C would copy the current cell alone.
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &UnmatchedLinesWindow::copySelected);
    auto *selectAll = new QAction(u"全选"_s, m_view);
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setShortcutContext(Qt::WidgetShortcut);
    connect(selectAll, &QAction::triggered, m_view, &QTreeView::selectAll);
    m_view->addActions({copy, selectAll});
    for (int column : {UnmatchedLinesModel::Position, UnmatchedLinesModel::ClosestPosition})
        m_view->resizeColumnToContents(column);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *copyAllButton = buttons->addButton(u"全部复制"_s, QDialogButtonBox::ActionRole);
    // Enter in the list copies nothing by surprise.
    copyAllButton->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Close)->setText(u"关闭"_s);
    connect(copyAllButton, &QPushButton::clicked, this, &UnmatchedLinesWindow::copyAll);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(m_view);
    layout->addWidget(buttons);
    resize(640, 360);
    m_view->setFocus();
}

void UnmatchedLinesWindow::copySelected()
{
    QModelIndexList rows = m_view->selectionModel()->selectedRows();
    std::ranges::sort(rows, [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QGuiApplication::clipboard()->setText(m_model->rowsAsText(rows));
}

void UnmatchedLinesWindow::copyAll()
{
    QModelIndexList rows;
    for (int row = 0; row < m_model->rowCount(); ++row)
        rows.append(m_model->index(row, 0));
    QGuiApplication::clipboard()->setText(m_model->rowsAsText(rows));
}
