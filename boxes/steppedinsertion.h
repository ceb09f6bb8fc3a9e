#pragma once

#include "textbuffer.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>

class EditBox;
class X11SelectionRead;

// Inserts a text into a box in place of a stretch of it, in steps of bounded size over several
// turns of the event loop, so that the window keeps answering while megabytes go in. The text is
// UTF-8 with line breaks in any form, each step put in the box's form as it goes in; it may be
// given whole or in pieces as they come. All of it is one undo step, as one insertion would be,
// and the box's caret follows the inserted text. The insertion is a child of the box: it ends
// with the box, and deletes itself once the text is all in and no more is to come.
class SteppedInsertion : public QObject
{
    Q_OBJECT

public:
    // A turn of insertions never holds up input or painting for longer than this.
    static constexpr std::chrono::milliseconds TurnBudget{8};
    // The most bytes one step puts in: about a millisecond into the box, whatever it holds.
    static constexpr std::size_t StepBytes = std::size_t{256} * 1024;

    SteppedInsertion(EditBox &box, std::size_t from, std::size_t to);

    // More text, inserted after what came before.
    void add(std::string piece);
    // More text in the box's form already, as a file's reader gives it: it goes in as it is,
    // without a second pass over it.
    void addInBoxForm(std::string piece);
    // A text in the box's form held in stores of its own, filled elsewhere: it goes in whole,
    // as one step, without a copy.
    void addInBoxForm(TextBuffer::Span piece);
    // No more text is to come.
    void end();
    // The text comes from another program's selection as it hands it over, or from otherwise
    // where it refuses. The insertion takes the read as its child.
    void takeFrom(X11SelectionRead *read, std::function<std::string()> otherwise);

    // Inserts the next step's text now, the rest in later turns.
    void step();
    // Inserts all the text given so far now, and first waits for the rest of a selection read.
    void finish();

private:
    // Inserts up to one step's text; false when nothing can go in yet.
    bool insertStep();
    void deleteWhenDone();

    EditBox &m_box;
    std::size_t m_at; // where the next step goes
    std::size_t m_to; // the end of what the first step replaces
    struct Piece
    {
        std::string text;
        bool inBoxForm;
        TextBuffer::Span stored; // in place of text
    };

    void add(std::string text, bool inBoxForm);

    std::deque<Piece> m_pieces;
    std::size_t m_pieceOffset = 0;
    bool m_started = false;
    bool m_ended = false;
    QPointer<X11SelectionRead> m_read;
    QTimer m_nextTurn;
};
