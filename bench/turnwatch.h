#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// Watches the UI thread's turns: a 1 ms timer fires whenever the event loop gets round to it,
// so the longest gap between two firings is the longest time that input and painting had
// to wait. Each firing also calls onTurn, for sampling other figures at the same pace.
class TurnWatch : public QObject
{
public:
    explicit TurnWatch(std::function<void()> onTurn);

    void start();
    void stop();

    std::chrono::duration<double> longestGap() const { return m_longestGap; }

private:
    void turn();

    std::function<void()> m_onTurn;
    QTimer m_timer;
    std::chrono::steady_clock::time_point m_last;
    std::chrono::duration<double> m_longestGap{};
};
