#include "component/FormModule/FormSelect.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListView>

#include "helper/doc/DocHelper.h"

FormSelect::FormSelect(const QString& name, int value, QWidget* parent)
    : FormBase(parent)
    , m_value(value)
    , m_comboBox(new QComboBox(this))
{
    m_comboBox->setView(new QListView(m_comboBox));
    const QMap<int, QString>& items = m_doc->getParamDoc(name).items();
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        m_comboBox->addItem(m_doc->getItemName(name, it.key()), it.key());

    // Chosen by code: two choices may share a name. A stored value that is
    // no choice shows as itself, so picking the first choice is an edit.
    int current = m_comboBox->findData(value);
    if (current < 0) {
        m_comboBox->addItem(QString::number(value), value);
        current = m_comboBox->count() - 1;
    }
    m_comboBox->setCurrentIndex(current);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_comboBox);

    connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        m_value = m_comboBox->currentData().toInt();
        emit valueChanged(m_value);
    });
}

FormSelect::~FormSelect() = default;
