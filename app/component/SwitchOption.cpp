/*
 * Builds a labelled row with a check box on the right whose state is loaded from, and written back
 * to, one QSettings key.
 */
#include "component/SwitchOption.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>

SwitchOption::SwitchOption(const QString& label, const QString& key, QWidget* parent)
    : QWidget(parent)
    , m_key(key)
{
    m_box = new QCheckBox(this);
    m_box->setCursor(Qt::PointingHandCursor);
    // Only a stored 2 (Qt::Checked) ticks the box; a missing key reads as 0 and leaves it
    // unticked.
    m_box->setChecked(QSettings().value(m_key, 0).toInt() == Qt::Checked);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(label, this));
    layout->addStretch();
    layout->addWidget(m_box);

    connect(m_box, &QCheckBox::stateChanged, this, [this](int state) { QSettings().setValue(m_key, state); });
}

SwitchOption::~SwitchOption() = default;

void SwitchOption::forceOn()
{
    // Written here too, because setChecked emits no stateChanged when the box is already ticked.
    QSettings().setValue(m_key, int(Qt::Checked));
    m_box->setChecked(true);
    m_box->setEnabled(false);
}
