#pragma once

#include <QAccessibleWidget>

class EditBox;

// What screen readers are given of an EditBox, as Qt gives them its own plain text box: an
// editable text whose characters, words, rows and lines they read, whose caret and selection
// they follow and set, and which they may edit through the box's own editing, so that Ctrl+Z
// takes their edits back as it takes the user's. Places are UTF-16 units with each line break
// one, as Qt counts them; the box turns them into its byte offsets in O(log n).
class EditBoxAccessible :
    public QAccessibleWidget,
    public QAccessibleTextInterface,
    public QAccessibleEditableTextInterface
{
public:
    explicit EditBoxAccessible(EditBox *box);

    // Makes Qt give every EditBox this interface.
    static void install();

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString &text) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    EditBox *box() const;
    std::size_t offsetOf(int position) const;
    std::size_t characterAt(int position) const;
    int positionOf(std::size_t offset) const;
    // The stretch of the kind that holds offset, in bytes.
    std::pair<std::size_t, std::size_t> stretchAt(std::size_t offset, QAccessible::TextBoundaryType type) const;
    QString textOf(std::pair<std::size_t, std::size_t> stretch, int *startOffset, int *endOffset) const;
};
