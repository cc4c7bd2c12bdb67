#include "component/FormModule/FormCommon.h"

#include <QHBoxLayout>
#include <QLabel>

#include "component/GeneralKeyDialog.h"
#include "component/Icon.h"
#include "helper/vexo/Key.h"

FormCommon::FormCommon(int code, QWidget* parent)
    : FormBase(parent)
    , m_value(code)
    , m_label(new QLabel(Vexo::Key::keyName(code), this))
    , m_icon(new Icon(0xF013, this))
{
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(m_label);
    layout->addSpacing(8);
    layout->addWidget(m_icon);

    connect(m_icon, &QPushButton::clicked, this, [this] {
        GeneralKeyDialog dialog(m_value, this);
        bool picked = false;
        connect(&dialog, &GeneralKeyDialog::selected, this, [this, &picked](int code) {
            m_value = code;
            picked = true;
            m_label->setText(Vexo::Key::keyName(code));
            m_label->repaint();
        });
        dialog.exec();
        // Reported once the picker is gone, so a receiver that rebuilds the
        // form does not pull the editor from under the open dialog.
        if (picked)
            emit valueChanged(m_value);
    });
}

FormCommon::~FormCommon() = default;
