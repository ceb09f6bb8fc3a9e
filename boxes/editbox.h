#pragma once

#include "boxdocument.h"
#include "boxeditor.h"
#include "boxlayout.h"
#include "boxmouse.h"
#include "boxview.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QFrame>
#include <QPointer>

#include <optional>
#include <string>
#include <string_view>

class QMenu;
class QMimeData;
class SteppedInsertion;

// The text box of both editions, a widget of its own because the boxes have no scroll bars:
// nothing ever needs the height of the whole wrapped text, only the rows shown and those around
// the caret, so that a box takes a million lines as fast as their bytes can be moved.
//
// The text is held once, as UTF-8 in the box's form (CR LF between lines, boxform.h), in a
// TextBuffer with its undo history (BoxDocument); BoxLayout lays out the lines as they are
// needed, BoxView shows them, and BoxEditor holds the caret and the selection and makes the edits
// that the keys (BoxKey), the mouse (BoxMouse), input methods, the clipboard and drops ask for.
// It looks and behaves as Qt's QPlainTextEdit does with the settings of the windows' table:
// wrapping at its edge, the selection shown while it has the focus, Qt's menu, keys and undo
// steps.
//
// A paste or a drop goes in as a stepped insertion (SteppedInsertion). While one goes on, the
// user's next edit (a key, a click, a menu, a drop) first finishes it, so that everything happens
// in the order in which it was asked for.
class EditBox : public QFrame
{
    Q_OBJECT

public:
    explicit EditBox(QWidget *parent = nullptr);
    ~EditBox() override;

    const TextBuffer &text() const { return m_document.text(); }
    // Empties the box and its undo history.
    void clear();
    // The run's append: text in the box's form goes in at the end, after a line break when the
    // box holds text whose last line has none, so that no line is ever continued; the caret goes
    // to the end and the box scrolls to it. An empty text only moves the caret. The history
    // stays valid and takes no step for it: Ctrl+Z cannot take a run's lines back.
    void append(std::string_view text);
    // Replaces [from, to) with text in the box's form, as a step of that kind, and puts the caret
    // after it.
    void replace(std::size_t from, std::size_t to, std::string_view text, EditHistory::Kind kind);
    void replaceBySpan(std::size_t from, std::size_t to, const TextBuffer::Span &text, EditHistory::Kind kind);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    const BoxEditor::Selection &selection() const { return m_editor.selection(); }
    void setSelection(std::size_t anchor, std::size_t position);
    void selectAll();

    bool canUndo() const { return m_document.canUndo(); }
    bool canRedo() const { return m_document.canRedo(); }
    void undo();
    void redo();
    // Forgets what could be redone.
    void discardRedo() { m_document.discardRedo(); }
    // The bytes of text no longer in the box that its undo history holds.
    std::size_t historyBytes() const { return m_document.historyBytes(); }

    void copy();
    void cut();
    void paste(QClipboard::Mode mode = QClipboard::Clipboard);

    // Starts an insertion in place of the selection; one still going is finished first.
    SteppedInsertion &startInsertion();
    // Inserts the rest of an insertion that is still going, at once.
    void finishInsertion();

    // Qt's menu of a text box, in the order and with the words of QPlainTextEdit's; the caller
    // owns it.
    QMenu *createStandardContextMenu();

    // Places on the screen, in the box's coordinates, for input methods and screen readers. A
    // place out of reach of what is shown lies just above or below the box.
    QRect caretRect() const;
    QRect characterRect(std::size_t offset) const;
    // The place of the text nearest to point.
    std::size_t offsetAt(QPoint point) const;
    // Where the top row shown starts.
    std::size_t topOffset() const { return m_view.top(); }

    // Places counted as Qt's box counts them, in UTF-16 units with each line break one: what
    // screen readers and input methods are given.
    qsizetype characterPosition(std::size_t offset) const;
    std::size_t offsetOfCharacter(qsizetype position) const;

    // The stretches that screen readers read by, as Qt's box finds them: the character (a
    // grapheme) after or before offset, the word at it as Qt's box reads a word, and the row that
    // shows it, to where End puts the caret.
    std::size_t nextCharacter(std::size_t offset) const;
    std::size_t previousCharacter(std::size_t offset) const;
    std::pair<std::size_t, std::size_t> wordAt(std::size_t offset) const;
    std::pair<std::size_t, std::size_t> rowAt(std::size_t offset) const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // The query with its argument, which QInputMethod asks for by name, as of Qt's own box.
    Q_INVOKABLE QVariant inputMethodQuery(Qt::InputMethodQuery query, const QVariant &argument) const;

signals:
    // After each change of the text, in bytes of the text as it was and is.
    void textChanged(std::size_t at, std::size_t removed, std::size_t added);
    void selectionChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void changed(const TextChange &change);
    // Screen readers hear of each change of the text, of the caret and of the selection.
    void tellTextChange(const TextChange &change, std::size_t unitsBefore);
    void tellCaretAndSelection();
    // After a command: the caret is shown and blinks anew, input methods hear of it.
    void edited();
    void revealCaret() const;
    void startBlinking();
    void offerSelection();
    void insertFromMimeData(const QMimeData &data, std::size_t from, std::size_t to);
    void commitPreedit();
    void clearPreedit();
    void startDrag();
    // The caret's line's segment that input methods see as the text around the caret.
    BoxLayout::Segment &surroundingSegment() const;
    QPointF rowPoint(QPoint point) const;
    void finishBeforeAnEdit(const QEvent &event);

    BoxDocument m_document;
    mutable BoxLayout m_layout;
    mutable BoxView m_view;
    mutable BoxEditor m_editor;
    BoxMouse m_mouse;
    bool m_readOnly = false;
    bool m_caretOn = false;
    QBasicTimer m_blink;
    QBasicTimer m_autoScroll;
    QPoint m_lastMousePoint;
    int m_wheelDelta = 0; // eighths of a degree not yet scrolled
    std::optional<std::size_t> m_dropCaret;
    QString m_preedit;
    int m_preeditCursor = 0;
    bool m_preeditHidesCaret = false;
    QPointer<SteppedInsertion> m_insertion;
    // The text's UTF-16 units, and the caret and selection that screen readers were last told of.
    std::size_t m_units = 0;
    qsizetype m_toldCaret = 0;
    std::pair<qsizetype, qsizetype> m_toldSelection{-1, -1}; // none
};
