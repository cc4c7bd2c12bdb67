/*
 * Declares the title row that CustomDialog places at the top of its container; it owns the label,
 * the button group and the layout that its methods change.
 */
#pragma once

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLabel;

// Title row of a CustomDialog: the title, a stretch, then its buttons.
class DialogTitlebar : public QWidget
{
    Q_OBJECT
public:
    explicit DialogTitlebar(QWidget* parent = nullptr);
    ~DialogTitlebar() override;

    void setTitle(const QString& title);
    QString title() const;
    QLabel* titleLabel() const { return m_title; }

    void addButton(QAbstractButton* button);
    void clearButtons();
    QButtonGroup* buttons() const { return m_buttons; }
    // Sets only the bottom margin; the other three stay zero.
    void setBottomMargin(int pixels);

private:
    QLabel* m_title = nullptr;
    QButtonGroup* m_buttons = nullptr;
    QHBoxLayout* m_layout = nullptr;
};
