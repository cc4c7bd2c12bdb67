#pragma once

#include "component/FormModule/FormBase.h"

class QButtonGroup;

// One radio button per choice of the descriptor.
class FormSwitch : public FormBase
{
    Q_OBJECT
public:
    FormSwitch(const QString& name, int value, QWidget* parent = nullptr);
    ~FormSwitch() override;

    int value() const { return m_value; }
    QButtonGroup* group() const { return m_group; }

private:
    int m_value;
    QButtonGroup* m_group;
};
