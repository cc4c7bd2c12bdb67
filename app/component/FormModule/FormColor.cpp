/*
 * Shows the colour as the background of a colour-type button. A click opens the colour dialog at
 * the current colour. Only a valid choice, not a cancel, stores the colour, refreshes the button
 * and emits valueChanged(QColor).
 */
#include "component/FormModule/FormColor.h"

#include <QColorDialog>
#include <QHBoxLayout>

#include "component/Button.h"

FormColor::FormColor(const QColor& color, QWidget* parent)
    : FormBase(parent)
    , m_color(color)
    , m_button(new Button(QString(), Button::Color, this))
{
    showColor();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);

    connect(m_button, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(m_color, nullptr, QString());
        if (!chosen.isValid())
            return;
        m_color = chosen;
        showColor();
        m_button->repaint();
        emit valueChanged(m_color);
    });
}

FormColor::~FormColor() = default;

void FormColor::showColor()
{
    // name() writes #rrggbb, so the button never shows the colour's alpha.
    m_button->setStyleSheet(QStringLiteral("background: %1;").arg(m_color.name()));
}
