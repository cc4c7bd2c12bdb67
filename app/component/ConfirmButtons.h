#pragma once

class Button;
class QDialogButtonBox;
class QWidget;

// The Cancel/OK row that ends the kit's confirming dialogs. Both buttons
// share one role so the row keeps Cancel before OK on every desktop; OK is
// the default button. The caller connects the clicks.
struct ConfirmButtons
{
    QDialogButtonBox* box = nullptr;
    Button* cancel = nullptr;
    Button* ok = nullptr;

    explicit ConfirmButtons(QWidget* parent);
};
