#pragma once
// A capture backend that delivers nothing by itself: the test calls the
// hook procedures as the X11 thread would.

#include <memory>

#include "helper/input/InputHook.h"

struct FakeCaptureState
{
    bool available = true;
    int starts = 0;
    int stops = 0;
    bool running = false;
};

class FakeCapture : public CaptureBackend
{
public:
    explicit FakeCapture(FakeCaptureState* state) : m_state(state) {}
    bool start() override
    {
        ++m_state->starts;
        m_state->running = m_state->available;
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
