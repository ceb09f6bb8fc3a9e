#include "editbox.h"

#include "boxform.h"
#include "boxkey.h"
#include "boxmimedata.h"
#include "editboxaccessible.h"
#include "steppedinsertion.h"
#include "x11selectionread.h"

#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QTextFormat>
#include <QWheelEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The place units UTF-16 units of the text away from from, each line break one unit.
std::size_t MoveByUnits(const TextBuffer &text, std::size_t from, qsizetype units)
{
    while (units > 0 && from < text.size()) {
        const auto lead = static_cast<unsigned char>(text.at(from));
        if (lead == '\r') {
            from += 2;
            --units;
            continue;
        }
        do {
            ++from;
        } while (from < text.size() && IsContinuationByte(text.at(from)));
        units -= lead >= 0xF0 ? 2 : 1;
    }
    while (units < 0 && from > 0) {
        if (text.at(from - 1) == '\n') {
            from -= 2;
            ++units;
            continue;
        }
        do {
            --from;
        } while (from > 0 && IsContinuationByte(text.at(from)));
        units += static_cast<unsigned char>(text.at(from)) >= 0xF0 ? 2 : 1;
    }
    return from;
}

// The UTF-16 units of [from, to), each line break one; negative when to comes first.
qsizetype SignedUnits(const TextBuffer &text, std::size_t from, std::size_t to)
{
    return qsizetype(text.positionOf(to)) - qsizetype(text.positionOf(from));
}

QString Shown(const TextBuffer &text, std::size_t from, std::size_t to)
{
    std::string bytes;
    text.read(from, to, bytes);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))
        .replace(u"\r\n"_s, QString(QChar::ParagraphSeparator));
}

// The shortcut's text after a menu entry's, as QWidgetTextControl shows it.
QString ShortcutText(QKeySequence::StandardKey key)
{
    if (QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
        return {};
    return u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
}

QString QtText(const char *text)
{
    return QCoreApplication::translate("QWidgetTextControl", text);
}

// The bytes as the data offers them, without a round trip through UTF-16 where the platform
// gives UTF-8: X11's UTF8_STRING, or the MIME type with its charset.
std::string TextOf(const QMimeData &data)
{
    if (!data.hasText())
        return {};
    if (const auto *own = qobject_cast<const BoxMimeData *>(&data))
        return own->boxText();
    QByteArray utf8 = data.data(u"UTF8_STRING"_s);
    if (utf8.isEmpty())
        utf8 = data.data(u"text/plain;charset=utf-8"_s);
    if (utf8.isEmpty())
        utf8 = data.text().toUtf8();
    return std::string(utf8.constData(), std::size_t(utf8.size()));
}

} // namespace

EditBox::EditBox(QWidget *parent)
    : QFrame(parent)
    , m_layout(m_document.text())
    , m_view(m_layout, m_document.text())
    , m_editor(m_document, m_layout, m_view)
    , m_mouse(m_editor, m_layout, m_document.text())
{
    m_document.setChangeListener([this](const TextChange &change) { changed(change); });
    m_layout.setFont(font());
    m_layout.setPaintDevice(this);
    m_view.setArea(contentsRect());
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression);
    setInputMethodHints(Qt::ImhMultiLine);
    setAcceptDrops(true);
    setCursor(Qt::IBeamCursor);
    EditBoxAccessible::install();
}

EditBox::~EditBox() = default;

void EditBox::changed(const TextChange &change)
{
    m_layout.forget(change);
    m_view.changed(change);
    m_editor.changed(change);
    update();
    const std::size_t unitsBefore = std::exchange(m_units, text().positionOf(text().size()));
    if (QAccessible::isActive())
        tellTextChange(change, unitsBefore);
    emit textChanged(change.at, change.removed, change.added);
}

void EditBox::tellTextChange(const TextChange &change, std::size_t unitsBefore)
{
    const auto at = int(text().positionOf(change.at));
    const int added = int(text().positionOf(change.at + change.added)) - at;
    // What was removed is gone; its length is told in spaces, as Qt's own box tells it.
    const QString removed(qsizetype(unitsBefore + std::size_t(added) - m_units), u' ');
    std::string bytes;
    text().read(change.at, change.at + change.added, bytes);
    const QString inserted = QString::fromStdString(WithLineFeeds(std::move(bytes)));
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(this, at, inserted);
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, at, removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, at, removed, inserted);
        QAccessible::updateAccessibility(&event);
    }
}

void EditBox::tellCaretAndSelection()
{
    const BoxEditor::Selection &selection = m_editor.selection();
    const qsizetype caret = characterPosition(selection.position);
    // No selection is one state, wherever the caret is.
    const std::pair<qsizetype, qsizetype> selected
        = selection.empty() ? std::pair<qsizetype, qsizetype>{-1, -1}
                            : std::pair{characterPosition(selection.start()), characterPosition(selection.end())};
    if (selected != m_toldSelection) {
        const bool none = selection.empty();
        QAccessibleTextSelectionEvent event(this, int(none ? caret : selected.first),
                                            int(none ? caret : selected.second));
        event.setCursorPosition(int(caret));
        QAccessible::updateAccessibility(&event);
    }
    if (caret != m_toldCaret) {
        QAccessibleTextCursorEvent event(this, int(caret));
        QAccessible::updateAccessibility(&event);
    }
    m_toldSelection = selected;
    m_toldCaret = caret;
}

void EditBox::edited()
{
    startBlinking();
    update();
    updateMicroFocus();
    if (QAccessible::isActive())
        tellCaretAndSelection();
    emit selectionChanged();
}

void EditBox::revealCaret() const
{
    if (m_view.area() != contentsRect())
        m_view.setArea(contentsRect());
    if (m_editor.takeReveal())
        m_view.ensureVisible(m_editor.caret());
}

void EditBox::clear()
{
    finishInsertion();
    clearPreedit();
    m_document.clear();
    m_editor.select(0, 0);
    edited();
}

void EditBox::append(std::string_view text)
{
    finishInsertion();
    const TextBuffer &held = m_document.text();
    const std::size_t size = held.size();
    if (size > 0 && !(size >= 2 && held.at(size - 2) == '\r' && held.at(size - 1) == '\n'))
        m_document.append("\r\n");
    m_document.append(text);
    m_editor.moveTo(held.size(), false);
    edited();
}

void EditBox::replace(std::size_t from, std::size_t to, std::string_view text, EditHistory::Kind kind)
{
    m_editor.replace(from, to, text, kind);
    edited();
}

void EditBox::replaceBySpan(std::size_t from, std::size_t to, const TextBuffer::Span &text, EditHistory::Kind kind)
{
    m_editor.replaceBySpan(from, to, text, kind);
    edited();
}

void EditBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    updateMicroFocus();
    update();
}

void EditBox::setSelection(std::size_t anchor, std::size_t position)
{
    m_editor.select(anchor, position);
    edited();
}

void EditBox::selectAll()
{
    m_editor.selectAll();
    offerSelection();
    edited();
}

void EditBox::undo()
{
    m_editor.undo();
    edited();
}

void EditBox::redo()
{
    m_editor.redo();
    edited();
}

void EditBox::copy()
{
    const BoxEditor::Selection &selection = m_editor.selection();
    if (!selection.empty())
        QGuiApplication::clipboard()->setMimeData(new BoxMimeData(text().span(selection.start(), selection.end())));
}

void EditBox::cut()
{
    if (m_readOnly || m_editor.selection().empty())
        return;
    copy();
    m_editor.removeSelection();
    edited();
}

void EditBox::paste(QClipboard::Mode mode)
{
    if (m_readOnly)
        return;
    // Another X11 program's text comes in the background; Qt's read of it would freeze the
    // window for as long as the transfer takes.
    if (X11SelectionRead *read = X11SelectionRead::start(mode, this)) {
        startInsertion().takeFrom(read, [mode] {
            const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
            return data ? TextOf(*data) : std::string();
        });
        return;
    }
    if (const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode))
        insertFromMimeData(*data, m_editor.selection().start(), m_editor.selection().end());
}

// X11's selection: what is selected, offered to other programs as long as it stays selected.
void EditBox::offerSelection()
{
    const BoxEditor::Selection &selection = m_editor.selection();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!selection.empty() && clipboard->supportsSelection())
        clipboard->setMimeData(new BoxMimeData(text().span(selection.start(), selection.end())), QClipboard::Selection);
}

void EditBox::insertFromMimeData(const QMimeData &data, std::size_t from, std::size_t to)
{
    std::string bytes = TextOf(data);
    if (bytes.empty())
        return;
    m_editor.select(from, to);
    SteppedInsertion &insertion = startInsertion();
    insertion.add(std::move(bytes));
    insertion.end();
    // A text of one step goes in at once, as Qt's own paste would put it.
    insertion.step();
}

SteppedInsertion &EditBox::startInsertion()
{
    finishInsertion();
    m_insertion = new SteppedInsertion(*this, m_editor.selection().start(), m_editor.selection().end());
    return *m_insertion;
}

void EditBox::finishInsertion()
{
    if (m_insertion)
        m_insertion->finish();
}

QMenu *EditBox::createStandardContextMenu()
{
    auto *menu = new QMenu(this);
    const auto add = [this, menu](const QString &text, const char *name, bool enabled, auto &&act) {
        QAction *action = menu->addAction(text, this, std::forward<decltype(act)>(act));
        action->setEnabled(enabled);
        action->setObjectName(QString::fromLatin1(name));
        if (QIcon::hasThemeIcon(action->objectName()))
            action->setIcon(QIcon::fromTheme(action->objectName()));
    };
    const bool selected = !m_editor.selection().empty();
    if (!m_readOnly) {
        add(QtText("&Undo") + ShortcutText(QKeySequence::Undo), "edit-undo", canUndo(), [this] { undo(); });
        add(QtText("&Redo") + ShortcutText(QKeySequence::Redo), "edit-redo", canRedo(), [this] { redo(); });
        menu->addSeparator();
        add(QtText("Cu&t") + ShortcutText(QKeySequence::Cut), "edit-cut", selected, [this] { cut(); });
    }
    add(QtText("&Copy") + ShortcutText(QKeySequence::Copy), "edit-copy", selected, [this] { copy(); });
    if (!m_readOnly) {
        // Qt's box asks the clipboard for all of its text to see whether it is empty; a clipboard
        // that offers text is enough here.
        const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
        add(QtText("&Paste") + ShortcutText(QKeySequence::Paste), "edit-paste", clipboard && clipboard->hasText(),
            [this] { paste(); });
        add(QtText("Delete"), "edit-delete", selected, [this] {
            m_editor.removeSelection();
            edited();
        });
    }
    menu->addSeparator();
    add(QtText("Select All") + ShortcutText(QKeySequence::SelectAll), "select-all", !text().empty(),
        [this] { selectAll(); });
    return menu;
}

QRect EditBox::caretRect() const
{
    revealCaret();
    return m_view.caretRect(m_editor.caret(), m_preedit.isEmpty() ? 0 : m_preeditCursor).toRect();
}

QRect EditBox::characterRect(std::size_t offset) const
{
    revealCaret();
    const QRectF caret = m_view.caretRect(offset);
    const BoxLayout::Row row = m_layout.rowOf(offset);
    const std::size_t next = m_layout.nextCursorPosition(offset, QTextLayout::SkipCharacters);
    qreal width = 0;
    if (next > offset && m_layout.rowOf(next) == row)
        width = m_layout.xOf(row, next) - m_layout.xOf(row, offset);
    return QRectF(caret.left(), caret.top(), std::max<qreal>(width, 1), caret.height()).toRect();
}

std::size_t EditBox::offsetAt(QPoint point) const
{
    revealCaret();
    return m_view.offsetAt(point);
}

qsizetype EditBox::characterPosition(std::size_t offset) const
{
    return qsizetype(text().positionOf(std::min(offset, text().size())));
}

std::size_t EditBox::offsetOfCharacter(qsizetype position) const
{
    return text().offsetOfPosition(std::size_t(std::max<qsizetype>(position, 0)));
}

std::size_t EditBox::nextCharacter(std::size_t offset) const
{
    revealCaret();
    return m_layout.nextCursorPosition(offset, QTextLayout::SkipCharacters);
}

std::size_t EditBox::previousCharacter(std::size_t offset) const
{
    revealCaret();
    return m_layout.previousCursorPosition(offset, QTextLayout::SkipCharacters);
}

std::pair<std::size_t, std::size_t> EditBox::wordAt(std::size_t offset) const
{
    revealCaret();
    const std::size_t start = m_layout.startOfWord(offset);
    return {start, m_layout.endOfWord(start)};
}

std::pair<std::size_t, std::size_t> EditBox::rowAt(std::size_t offset) const
{
    revealCaret();
    const BoxLayout::Row row = m_layout.rowOf(offset);
    return {m_layout.rowStart(row), m_layout.endOfRow(row)};
}

QPointF EditBox::rowPoint(QPoint point) const
{
    return QPointF(point.x() - contentsRect().left() - BoxView::Margin, point.y());
}

void EditBox::startBlinking()
{
    m_caretOn = hasFocus();
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (m_caretOn && flashTime >= 2)
        m_blink.start(flashTime / 2, this);
    else
        m_blink.stop();
}

void EditBox::finishBeforeAnEdit(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::KeyPress: {
        // Tab, which moves the focus, and Esc, which no box uses, leave the text alone: a paste
        // going on goes on past them.
        const auto &key = static_cast<const QKeyEvent &>(event);
        if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab && key.key() != Qt::Key_Escape)
            finishInsertion();
        break;
    }
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::Drop:
        finishInsertion();
        break;
    default:
        break;
    }
}

bool EditBox::event(QEvent *event)
{
    finishBeforeAnEdit(*event);
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!m_readOnly && BoxKey::isTextEditShortcut(*key)) {
            key->accept();
            return true;
        }
    }
    return QFrame::event(event);
}

void EditBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(contentsRect().intersected(event->rect()), palette().brush(QPalette::Base));
    revealCaret();
    m_layout.trim();
    painter.setPen(palette().text().color());

    BoxView::Look look;
    look.highlight = palette().brush(QPalette::Active, QPalette::Highlight);
    look.highlightedText = palette().brush(QPalette::Active, QPalette::HighlightedText);
    look.cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    // The selection shows only while the box has the focus, as the windows' table has it.
    if (hasFocus()) {
        look.selectionStart = m_editor.selection().start();
        look.selectionEnd = m_editor.selection().end();
    }
    if (m_dropCaret) {
        look.caret = m_dropCaret;
    } else if (hasFocus() && m_caretOn && !m_readOnly && !m_preeditHidesCaret) {
        look.caret = m_editor.caret();
        look.preeditCursor = m_preedit.isEmpty() ? 0 : m_preeditCursor;
    }
    m_view.paint(painter, event->rect(), look);
}

void EditBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    m_view.setArea(contentsRect());
}

void EditBox::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        m_layout.setFont(font());
        update();
    }
}

void EditBox::keyPressEvent(QKeyEvent *event)
{
    using Action = BoxKey::Action;
    const BoxKey key = BoxKey::of(*event);
    const bool readOnlyMay = key.action == Action::Copy || key.action == Action::SelectAll;
    if (key.action == Action::None || (m_readOnly && !readOnlyMay)) {
        event->ignore();
        return;
    }
    switch (key.action) {
    case Action::None:
        break;
    case Action::Type:
        m_editor.type(InBoxForm(key.text));
        break;
    case Action::Move:
        m_editor.move(key.motion, key.keepAnchor);
        break;
    case Action::BreakLine:
        m_editor.breakLine();
        break;
    case Action::DeleteBackward:
        m_editor.deleteBackward();
        break;
    case Action::DeleteForward:
        m_editor.deleteForward();
        break;
    case Action::DeleteWordBackward:
        m_editor.deleteWordBackward();
        break;
    case Action::DeleteWordForward:
        m_editor.deleteWordForward();
        break;
    case Action::DeleteToEndOfLine:
        m_editor.deleteToEndOfLine();
        break;
    case Action::Undo:
        m_editor.undo();
        break;
    case Action::Redo:
        m_editor.redo();
        break;
    case Action::Cut:
        cut();
        break;
    case Action::Copy:
        copy();
        event->accept();
        return;
    case Action::Paste:
        paste();
        break;
    case Action::PasteSelection:
        paste(QClipboard::Selection);
        break;
    case Action::SelectAll:
        m_editor.selectAll();
        break;
    }
    event->accept();
    offerSelection();
    edited();
}

void EditBox::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    startBlinking();
    update();
}

void EditBox::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    m_blink.stop();
    m_caretOn = false;
    update();
}

void EditBox::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_caretOn = !m_caretOn;
        update();
    } else if (event->timerId() == m_autoScroll.timerId()) {
        // A selection dragged past the top or the bottom scrolls the box a row at a time.
        revealCaret();
        const QRect area = contentsRect();
        if (m_lastMousePoint.y() < area.top())
            m_view.scrollRows(-1);
        else if (m_lastMousePoint.y() > area.bottom())
            m_view.scrollRows(1);
        m_mouse.move(m_view.offsetAt(m_lastMousePoint), m_lastMousePoint, rowPoint(m_lastMousePoint).x());
        m_editor.takeReveal();
        update();
    } else {
        QFrame::timerEvent(event);
    }
}

void EditBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    commitPreedit();
    const QPoint point = event->position().toPoint();
    m_lastMousePoint = point;
    m_mouse.press(offsetAt(point), event->position(), rowPoint(point).x(), event->modifiers());
    edited();
}

void EditBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint point = event->position().toPoint();
    m_lastMousePoint = point;
    if (m_mouse.move(offsetAt(point), event->position(), rowPoint(point).x())) {
        startDrag();
        return;
    }
    // Qt's box does not scroll to the caret while the mouse selects; past the edges it scrolls
    // on a timer.
    m_editor.takeReveal();
    if (contentsRect().contains(point))
        m_autoScroll.stop();
    else if (!m_autoScroll.isActive())
        m_autoScroll.start(100, this);
    update();
    emit selectionChanged();
}

void EditBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const bool scrolled = m_autoScroll.isActive();
        m_autoScroll.stop();
        if (m_mouse.release(offsetAt(point)))
            offerSelection();
        if (!scrolled)
            m_editor.takeReveal();
        edited();
    } else if (event->button() == Qt::MiddleButton && !m_readOnly
               && QGuiApplication::clipboard()->supportsSelection()) {
        m_editor.moveTo(offsetAt(point), false);
        paste(QClipboard::Selection);
        edited();
    }
}

void EditBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    commitPreedit();
    m_mouse.doubleClick(offsetAt(event->position().toPoint()), event->position());
    offerSelection();
    edited();
}

void EditBox::wheelEvent(QWheelEvent *event)
{
    // As a scroll bar takes the wheel: a few rows a notch, as the platform has it, and never
    // more than a page at once.
    revealCaret();
    m_wheelDelta += event->angleDelta().y();
    const int notches = m_wheelDelta / QWheelEvent::DefaultDeltasPerStep;
    m_wheelDelta -= notches * QWheelEvent::DefaultDeltasPerStep;
    const std::size_t top = m_view.top();
    if (notches != 0) {
        const int page = m_view.pageRows();
        m_view.scrollRows(std::clamp(-notches * QApplication::wheelScrollLines(), -page, page));
    }
    event->setAccepted(notches == 0 || m_view.top() != top);
    update();
    updateMicroFocus();
}

void EditBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void EditBox::startDrag()
{
    const BoxEditor::Selection selection = m_editor.selection();
    auto *drag = new QDrag(this);
    drag->setMimeData(new BoxMimeData(text().span(selection.start(), selection.end())));
    const Qt::DropActions actions = m_readOnly ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
    const Qt::DropAction action = drag->exec(actions, m_readOnly ? Qt::CopyAction : Qt::MoveAction);
    m_mouse.dragEnded();
    // Moved into another box or program; a move within this box took the text itself.
    if (action == Qt::MoveAction && drag->target() != this) {
        m_editor.removeSelection();
        edited();
    }
}

void EditBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_readOnly || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    m_dropCaret.reset();
    event->acceptProposedAction();
}

void EditBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_readOnly || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    m_dropCaret = offsetAt(event->position().toPoint());
    update();
    event->acceptProposedAction();
}

void EditBox::dragLeaveEvent(QDragLeaveEvent *)
{
    m_dropCaret.reset();
    update();
}

void EditBox::dropEvent(QDropEvent *event)
{
    m_dropCaret.reset();
    if (m_readOnly || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    std::size_t at = offsetAt(event->position().toPoint());
    const auto *own = qobject_cast<const BoxMimeData *>(event->mimeData());
    if (event->dropAction() == Qt::MoveAction && event->source() == this && own) {
        // A move within the box: the selection goes and its text comes in at the drop, one step.
        const BoxEditor::Selection selection = m_editor.selection();
        if (at >= selection.start() && at <= selection.end())
            at = selection.start();
        else if (at > selection.end())
            at -= selection.end() - selection.start();
        m_editor.removeSelection();
        m_editor.replace(at, at, own->boxText(), EditHistory::Kind::Continued);
    } else {
        insertFromMimeData(*event->mimeData(), at, at);
    }
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
    edited();
}

BoxLayout::Segment &EditBox::surroundingSegment() const
{
    return m_layout.segment(m_layout.rowOf(m_editor.caret()));
}

void EditBox::commitPreedit()
{
    if (m_preedit.isEmpty())
        return;
    QGuiApplication::inputMethod()->commit();
    clearPreedit();
}

void EditBox::clearPreedit()
{
    m_preedit.clear();
    m_preeditCursor = 0;
    m_preeditHidesCaret = false;
    m_layout.clearPreedit();
    update();
}

void EditBox::inputMethodEvent(QInputMethodEvent *event)
{
    // As QWidgetTextControl takes an input method's event: the selection gives way to what
    // comes, the commit goes in as one step, and the text being composed shows at the caret
    // with the input method's formats.
    if (m_readOnly) {
        event->ignore();
        return;
    }
    const bool gettingInput
        = !event->commitString().isEmpty() || event->preeditString() != m_preedit || event->replacementLength() > 0;
    if (!gettingInput && event->attributes().isEmpty()) {
        event->ignore();
        return;
    }
    bool removedSelection = false;
    if (gettingInput && !m_editor.selection().empty()) {
        m_editor.removeSelection();
        removedSelection = true;
    }
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        const std::size_t from = MoveByUnits(text(), m_editor.caret(), event->replacementStart());
        const std::size_t to = MoveByUnits(text(), from, event->replacementLength());
        m_editor.replace(from, to, InBoxForm(event->commitString()),
                         removedSelection ? EditHistory::Kind::Continued : EditHistory::Kind::Single);
    }
    m_preedit = event->preeditString();
    m_preeditCursor = int(m_preedit.size());
    m_preeditHidesCaret = false;
    QList<QTextLayout::FormatRange> formats;
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Selection) {
            const std::size_t anchor = MoveByUnits(text(), surroundingSegment().start(), attribute.start);
            m_editor.select(anchor, MoveByUnits(text(), anchor, attribute.length));
        } else if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = attribute.start;
            m_preeditHidesCaret = attribute.length == 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                formats.append({attribute.start, attribute.length, format});
        }
    }
    m_layout.setPreedit(m_editor.caret(), m_preedit, formats);
    m_editor.reveal();
    edited();
}

QVariant EditBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return inputMethodQuery(query, QVariant());
}

QVariant EditBox::inputMethodQuery(Qt::InputMethodQuery query, const QVariant &argument) const
{
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled() && !m_readOnly;
    case Qt::ImHints:
    case Qt::ImInputItemClipRectangle:
        return QWidget::inputMethodQuery(query);
    case Qt::ImReadOnly:
        return m_readOnly;
    case Qt::ImFont:
        return font();
    case Qt::ImMaximumTextLength:
        return {}; // none
    default:
        break;
    }
    revealCaret();
    const TextBuffer &held = text();
    const BoxEditor::Selection &selection = m_editor.selection();
    // The text around the caret is its line, as in Qt's box; of a line of many megabytes, the
    // segment that holds the caret.
    const BoxLayout::Segment &around = surroundingSegment();
    const QPointF point = argument.toPointF();
    switch (query) {
    case Qt::ImCursorRectangle:
        return m_view.caretRect(selection.position, m_preedit.isEmpty() ? 0 : m_preeditCursor);
    case Qt::ImAnchorRectangle:
        return m_view.caretRect(selection.anchor);
    case Qt::ImCursorPosition:
        return SignedUnits(held, around.start(), point.isNull() ? selection.position : m_view.offsetAt(point));
    case Qt::ImAnchorPosition:
        return SignedUnits(held, around.start(), selection.anchor);
    case Qt::ImAbsolutePosition:
        return characterPosition(point.isNull() ? selection.position : m_view.offsetAt(point));
    case Qt::ImSurroundingText:
        return around.layout().text();
    case Qt::ImCurrentSelection:
        if (selection.end() - selection.start() <= BoxLayout::LongLine)
            return Shown(held, selection.start(), selection.end());
        return Shown(held, std::max(selection.start(), around.start()), std::min(selection.end(), around.end()));
    case Qt::ImTextAfterCursor: {
        const qsizetype wanted = argument.isValid() ? argument.toInt() : 1024;
        QString after = Shown(held, selection.position, around.end());
        for (std::size_t line = held.lineOf(selection.position) + 1; after.size() < wanted && line < held.lineCount();
             ++line)
            after += u'\n' + m_layout.segment(line, 0).layout().text();
        return after;
    }
    case Qt::ImTextBeforeCursor: {
        const qsizetype wanted = argument.isValid() ? argument.toInt() : 1024;
        QString before = Shown(held, around.start(), selection.position);
        for (std::size_t line = held.lineOf(selection.position); before.size() < wanted && line > 0; --line) {
            const std::size_t previous = line - 1;
            before.prepend(m_layout.segment(previous, m_layout.segmentCount(previous) - 1).layout().text() + u'\n');
        }
        return before;
    }
    default:
        return {};
    }
}
