#include "programwindow.h"

#include "loadstartupwindow.h"
#include "runnotice.h"
#include "startbutton.h"
#include "uirequests.h"

#include <algorithm>
#include <vector>

namespace {

// UI thread only, as the windows are.
std::vector<ProgramWindow *> g_programWindows;

} // namespace

ProgramWindow::ProgramWindow(const WindowDefinition &definition)
    : m_pump(std::make_shared<UiRequests>())
    , m_runs(
          [this] {
              if (m_notice)
                  m_notice->runStarted();
          },
          [this](RunOutcome outcome) {
              if (m_notice)
                  m_notice->runEnded(std::move(outcome));
          })
{
    LoadedWindow loaded = LoadStartupWindow(definition);
    m_window = loaded.window;
    m_failure = std::move(loaded.failure);
    if (EditBox *result = box(Box::Result))
        m_notice = new RunNotice(*result);
    g_programWindows.push_back(this);
}

ProgramWindow::~ProgramWindow()
{
    end();
    std::erase(g_programWindows, this);
}

ProgramWindow *ProgramWindow::of(const MainWindow &window)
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
    m_runs.close();
    delete m_window.data();
}
