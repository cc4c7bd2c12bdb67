#pragma once

// What the modal guard (ModalGuard.cpp, built into every test program that
// shows widgets) asks before it fails a test on an open modal window: does an
// answer still wait for this window, or is one handling it right now? The
// answering helpers (ModalHelper.h, viewtest::whenModal) register here.

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace modalguard {

namespace detail {

struct Waiting
{
    QPointer<QTimer> answer;
    std::function<bool(QWidget*)> takes;
};

inline std::vector<Waiting>& waiting()
{
    static std::vector<Waiting> list;
    return list;
}

inline std::vector<QPointer<QWidget>>& handled()
{
    static std::vector<QPointer<QWidget>> list;
    return list;
}

} // namespace detail

// An answer that waits, while `answer` runs, for a window `takes` accepts.
inline void expect(QTimer* answer, std::function<bool(QWidget*)> takes)
{
    auto& list = detail::waiting();
    list.erase(std::remove_if(list.begin(), list.end(), [](const detail::Waiting& w) { return !w.answer; }),
               list.end());
    list.push_back({answer, std::move(takes)});
}

// The window an answer was given, while the answer runs: it may take its
// time with it. A window it opens from there is not covered.
class Handling
{
public:
    explicit Handling(QWidget* window) { detail::handled().push_back(window); }
    ~Handling() { detail::handled().pop_back(); }
    Handling(const Handling&) = delete;
    Handling& operator=(const Handling&) = delete;
};

inline bool expected(QWidget* window)
{
    for (const QPointer<QWidget>& w : detail::handled()) {
        if (w == window)
            return true;
    }
    for (const detail::Waiting& w : detail::waiting()) {
        if (w.answer && w.answer->isActive() && w.takes(window))
            return true;
    }
    return false;
}

} // namespace modalguard
