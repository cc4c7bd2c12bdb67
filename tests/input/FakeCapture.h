#pragma once
// A capture backend that delivers nothing by itself: the test calls the
// hook procedures as the X11 thread would.

#include <functional>
#include <memory>

#include "helper/input/InputHook.h"

struct FakeCaptureState
{
    bool available = true;
    int starts = 0;
    int stops = 0;
    bool running = false;
    // Runs as the capture starts: input the user makes at that moment.
    std::function<void()> onStart;
};

class FakeCapture : public CaptureBackend
{
public:
    explicit FakeCapture(FakeCaptureState* state) : m_state(state) {}
    bool start() override
    {
        ++m_state->starts;
        m_state->running = m_state->available;
        if (m_state->onStart)
            m_state->onStart();
        return m_state->available;
    }
    void stop() override
    {
        ++m_state->stops;
        m_state->running = false;
    }

private:
    FakeCaptureState* m_state;
};

// Installs a fresh fake backend and returns its state (owned by the caller).
inline std::unique_ptr<FakeCaptureState> useFakeCapture(bool available = true)
{
    auto state = std::make_unique<FakeCaptureState>();
    state->available = available;
    setCaptureBackend(std::make_unique<FakeCapture>(state.get()));
    return state;
}
