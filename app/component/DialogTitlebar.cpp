/*
 * Lays out the title label, a stretch and then each added button in turn, so the buttons line up
 * on the right; the button group tracks them for clearButtons. The 24-pixel bottom margin spaces
 * the title from the content until setBottomMargin replaces it.
 */
#include "component/DialogTitlebar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>

#include "helper/utils/Utils.h"

DialogTitlebar::DialogTitlebar(QWidget* parent)
    : QWidget(parent)
{
    m_title = new QLabel(QStringLiteral("Title"), this);
    QFont font = m_title->font();
    font.setPointSize(20);
    // 75 is the bold weight on Qt 5's scale.
    font.setWeight(75);
    m_title->setFont(font);

    m_buttons = new QButtonGroup(this);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 24);
    m_layout->addWidget(m_title);
    m_layout->addStretch();
}

DialogTitlebar::~DialogTitlebar() = default;

void DialogTitlebar::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString DialogTitlebar::title() const
{
    return m_title->text();
}

void DialogTitlebar::addButton(QAbstractButton* button)
{
    m_layout->addWidget(button);
    // An id of -1 lets the group assign one itself.
    m_buttons->addButton(button, -1);
}

void DialogTitlebar::clearButtons()
{
    Utils::clearButtonGroup(m_buttons);
}

void DialogTitlebar::setBottomMargin(int pixels)
{
    m_layout->setContentsMargins(0, 0, 0, pixels);
}
