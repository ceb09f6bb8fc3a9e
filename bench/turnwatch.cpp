#include "turnwatch.h"

TurnWatch::TurnWatch(std::function<void()> onTurn)
    : m_onTurn(std::move(onTurn))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, &TurnWatch::turn);
}

void TurnWatch::start()
{
    m_longestGap = {};
    m_last = std::chrono::steady_clock::now();
    m_timer.start();
}

void TurnWatch::stop()
{
    turn();
    m_timer.stop();
}

void TurnWatch::turn()
{
    const auto now = std::chrono::steady_clock::now();
    m_longestGap = std::max<std::chrono::duration<double>>(m_longestGap, now - m_last);
    m_last = now;
    m_onTurn();
}
