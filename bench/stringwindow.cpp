#include "stringwindow.h"

#include "runremoval.h"

StringWindow::StringWindow(const Text &source, const Text &removal)
    : m_source(source)
    , m_removal(removal)
{
}

Text StringWindow::ReadText(Box box)
{
    switch (box) {
    case Box::Source:
        return m_source;
    case Box::Removal:
        return m_removal;
    case Box::Result:
        return m_result;
    }
    return {};
}

void StringWindow::AppendText(Box, std::string_view text)
{
    m_result.append(text);
}

Text RemoveLines(const Text &source, const Text &removal)
{
    StringWindow window(source, removal);
    RunRemoval(window, StartButton::StaysEnabled);
    return window.result();
}
