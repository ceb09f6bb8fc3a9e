#include "programwindow.h"

#include "loadstartupwindow.h"
#include "startbutton.h"
#include "uirequests.h"

#include <algorithm>
#include <vector>

namespace {

// UI thread only, as the windows are.
std::vector<const ProgramWindow *> g_programWindows;

} // namespace

ProgramWindow::ProgramWindow(const WindowDefinition &definition)
    : m_pump(std::make_shared<UiRequests>())
{
    LoadedWindow loaded = LoadStartupWindow(definition);
    m_window = loaded.window;
    m_failure = std::move(loaded.failure);
    g_programWindows.push_back(this);
}

ProgramWindow::~ProgramWindow()
{
    end();
    std::erase(g_programWindows, this);
}

const ProgramWindow *ProgramWindow::of(const MainWindow &window)
{
    const auto found = std::ranges::find_if(
        g_programWindows, [&window](const ProgramWindow *program) { return program->m_window == &window; });
    return found == g_programWindows.end() ? nullptr : *found;
}

EditBox *ProgramWindow::box(Box box) const
{
    return m_window ? m_window->control<EditBox>(BoxName(box)) : nullptr;
}

QWidget *ProgramWindow::startButton() const
{
    return m_window ? m_window->control(StartButtonName()) : nullptr;
}

void ProgramWindow::end()
{
    requests()->close();
    delete m_window.data();
}
