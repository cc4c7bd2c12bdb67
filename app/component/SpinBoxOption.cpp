/*
 * A spin box bound to a settings key. showStored loads the value with signals blocked, and
 * valueChanged writes each later change back.
 */
#include "component/SpinBoxOption.h"

#include <QHBoxLayout>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>

#include "helper/utils/Utils.h"

namespace {
// For a key without a default of its own.
constexpr int FallbackValue = 10;
}

SpinBoxOption::SpinBoxOption(const QString& key, QWidget* parent)
    : QWidget(parent)
    , m_key(key)
{
    m_box = new QSpinBox(this);
    showStored();

    auto* layout = new QHBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_box);

    connect(m_box, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int value) { QSettings().setValue(m_key, value); });
}

SpinBoxOption::~SpinBoxOption() = default;

void SpinBoxOption::setRange(int minimum, int maximum)
{
    const QSignalBlocker blocker(m_box);
    m_box->setRange(minimum, maximum);
    showStored();
}

void SpinBoxOption::showStored()
{
    const QSignalBlocker blocker(m_box);
    const QVariant fallback = Settings::defaultValue(m_key);
    // Uses the key's own default when Settings has one, else 10. A stored 25 under a range of
    // 0..20 shows as 20 without being written back.
    m_box->setValue(QSettings().value(m_key, fallback.isValid() ? fallback : FallbackValue).toInt());
}
