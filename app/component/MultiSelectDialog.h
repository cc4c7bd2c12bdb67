#pragma once

#include <QMap>

#include "component/CustomDialog.h"

class FlowLayout;
class QButtonGroup;

// Asks for a set of flags; the answer is the sum of their codes.
class MultiSelectDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit MultiSelectDialog(QWidget* parent = nullptr);
    ~MultiSelectDialog() override;

    void setOptions(const QMap<int, QString>& options);
    void setValue(int mask);
    QButtonGroup* group() const { return m_group; }

signals:
    void selected(int code);

private:
    QButtonGroup* m_group = nullptr;
    FlowLayout* m_flow = nullptr;
};
