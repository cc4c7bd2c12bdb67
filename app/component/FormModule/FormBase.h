#pragma once

#include <QColor>
#include <QWidget>

class DocHelper;

// Base of the parameter editors: each reports its new value with one of the
// two signals.
class FormBase : public QWidget
{
    Q_OBJECT
public:
    explicit FormBase(QWidget* parent = nullptr);
    ~FormBase() override;

signals:
    void valueChanged(int code);
    void valueChanged(QColor color);

protected:
    DocHelper* m_doc;
};
