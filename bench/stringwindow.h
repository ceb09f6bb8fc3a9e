#pragma once

#include "removalwindow.h"

// The window as plain strings, so that a run can be timed or checked without widgets: reading
// a box copies its text, as the real boxes do, and the result box collects the appended text.
class StringWindow final : public RemovalWindow
{
public:
    StringWindow(const Text &source, const Text &removal);

    Text ReadText(Box box) override;
    void AppendText(Box box, std::string_view text) override;
    void EnableStart() override {}

    const Text &result() const { return m_result; }

private:
    const Text &m_source;
    const Text &m_removal;
    Text m_result;
};

// The text of one run of the core on these two texts.
Text RemoveLines(const Text &source, const Text &removal);
