/*
 * A button showing the stored key. Clicking it shows a prompt and gives the button focus. The
 * widget's keyPressEvent then takes the next key pressed with no modifier, stores its portable
 * text in settings, moves focus off the button and emits valueChange.
 */
#include "component/ShortcutOption.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QSettings>

#include "component/Button.h"
#include "helper/Translator.h"
#include "helper/utils/Utils.h"

ShortcutOption::ShortcutOption(const QString& label, const QString& key, QWidget* parent)
    : QWidget(parent)
    , m_key(key)
{
    m_button = new Button(Utils::settingValue(m_key), Button::Primary, this);
    m_button->setCursor(Qt::PointingHandCursor);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(label, this));
    layout->addStretch();
    layout->addWidget(m_button);

    connect(m_button, &QPushButton::clicked, this, [this] {
        m_button->setText(Translator::translate(QStringLiteral("按下快捷键")));
        m_button->setFocus(Qt::OtherFocusReason);
    });
}

ShortcutOption::~ShortcutOption() = default;

void ShortcutOption::keyPressEvent(QKeyEvent* event)
{
    // The keypad counts as a modifier here: its digits are no hot key.
    const int key = event->key();
    // Any other key, or any key while the button lacks focus, goes to the default handling.
    if (!m_button->hasFocus() || event->modifiers() != Qt::NoModifier || key == 0 || key == Qt::Key_unknown) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QString text = QKeySequence(key).toString(QKeySequence::PortableText);
    m_button->setText(text);
    QSettings().setValue(m_key, text);
    // Focus leaves the button, so later keys are not captured until it is clicked again.
    setFocus(Qt::OtherFocusReason);
    emit valueChange(m_key);
}

bool ShortcutOption::focusNextPrevChild(bool)
{
    return false;
}
