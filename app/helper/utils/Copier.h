#pragma once

#include <memory>

// A page's clipboard: one copied value and whether there is one. A page
// makes its own and shares it with its rows through a shared pointer, so
// what is copied on one page never pastes on another.
template <typename T>
class Copier
{
public:
    void copy(const T& value)
    {
        m_value = value;
        m_hasValue = true;
    }
    bool hasValue() const { return m_hasValue; }
    // Meaningful only when hasValue().
    const T& value() const { return m_value; }
    void clear()
    {
        m_value = T();
        m_hasValue = false;
    }

    static std::shared_ptr<Copier<T>> make() { return std::make_shared<Copier<T>>(); }

private:
    T m_value{};
    bool m_hasValue = false;
};
