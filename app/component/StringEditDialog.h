#pragma once

#include "component/CustomDialog.h"

class QLabel;
class QLineEdit;

// Asks for one line of text of limited length. In masked mode the text is
// never shown.
class StringEditDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit StringEditDialog(const QString& text, QWidget* parent = nullptr);
    ~StringEditDialog() override;

    void setMaxLength(int length);
    void setTip(const QString& tip);
    using CustomDialog::setTitle;
    void setMasked(bool masked);
    bool isMasked() const;

    QLineEdit* lineEdit() const { return m_edit; }
    QString counterText() const;

signals:
    void textChanged(QString result);

private:
    void onTextEdited(const QString& text);
    void updateCounter();

    QLineEdit* m_edit = nullptr;
    QLabel* m_tip = nullptr;
    QLabel* m_counter = nullptr;
};
