#pragma once

#include <QPushButton>

// Push button whose look the style sheet picks by its "type" property.
class Button : public QPushButton
{
    Q_OBJECT
public:
    enum Type { Basic = 0, Primary = 1, Accent = 2, Warn = 3, Color = 4 };

    explicit Button(QWidget* parent = nullptr);
    Button(const QString& text, int type, QWidget* parent = nullptr);
    ~Button() override;

    // Types outside 0..4 remove the property, leaving the plain button look.
    void setType(int type);
};
