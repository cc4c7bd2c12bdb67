/*
 * Two spin boxes, each limited to the given bounds and starting at one of them, feed a single
 * rangeChanged on OK; Cancel rejects without emitting.
 */
#include "component/RangeDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "component/Button.h"
#include "component/ConfirmButtons.h"
#include "component/DialogTitlebar.h"
#include "helper/Translator.h"

RangeDialog::RangeDialog(int minimum, int maximum, QWidget* parent)
    : CustomDialog(parent)
{
    setTitle(Translator::translate(QStringLiteral("输入区间")));
    titleBar()->setBottomMargin(0);
    setMinimumSize(480, 300);

    m_min = new QSpinBox(this);
    m_max = new QSpinBox(this);
    // Each box allows the whole span, so Min may be set above Max; OK puts the pair in order.
    m_min->setRange(minimum, maximum);
    m_max->setRange(minimum, maximum);
    m_min->setValue(minimum);
    m_max->setValue(maximum);

    auto* row = new QHBoxLayout;
    row->setAlignment(Qt::AlignCenter);
    row->addWidget(new QLabel(QStringLiteral("Min:"), this));
    row->addSpacing(8);
    row->addWidget(m_min);
    row->addSpacing(24);
    row->addWidget(new QLabel(QStringLiteral("Max:"), this));
    row->addSpacing(8);
    row->addWidget(m_max);

    ConfirmButtons buttons(this);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        const int a = m_min->value();
        const int b = m_max->value();
        // Ordering here means a Min of 80 and a Max of 20 still report (20, 80).
        emit rangeChanged(qMin(a, b), qMax(a, b));
        // Emitted before accept, so directly connected receivers run before the dialog closes.
        accept();
    });

    auto* content = new QVBoxLayout;
    content->addStretch();
    content->addLayout(row);
    content->addStretch();
    content->addWidget(buttons.box);
    setContentLayout(content);
}

RangeDialog::~RangeDialog() = default;
