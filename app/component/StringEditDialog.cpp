#include "component/StringEditDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "component/Button.h"
#include "component/ConfirmButtons.h"

StringEditDialog::StringEditDialog(const QString& text, QWidget* parent)
    : CustomDialog(parent)
{
    setFixedWidth(420);

    QString initial = text;
    initial.remove(QChar(0));
    m_edit = new QLineEdit(initial, this);

    m_tip = new QLabel(this);
    m_tip->setProperty("type", QStringLiteral("tip"));
    m_counter = new QLabel(this);
    m_counter->setProperty("type", QStringLiteral("tip"));

    // A translated tip may be longer than the row: it wraps beside the counter.
    m_tip->setWordWrap(true);
    auto* tipRow = new QHBoxLayout;
    tipRow->setContentsMargins(4, 0, 4, 0);
    tipRow->addWidget(m_tip, 1);
    tipRow->addSpacing(16);
    tipRow->addWidget(m_counter, 0, Qt::AlignTop);

    ConfirmButtons buttons(this);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        emit textChanged(m_edit->text());
        accept();
    });

    auto* content = new QVBoxLayout;
    content->addWidget(m_edit);
    content->addLayout(tipRow);
    content->addSpacing(16);
    content->addWidget(buttons.box);
    setContentLayout(content);

    connect(m_edit, &QLineEdit::textChanged, this, &StringEditDialog::updateCounter);
    updateCounter();
}

StringEditDialog::~StringEditDialog() = default;

void StringEditDialog::setMaxLength(int length)
{
    m_edit->setMaxLength(length);
    updateCounter();
}

void StringEditDialog::setTip(const QString& tip)
{
    m_tip->setText(tip);
}

void StringEditDialog::setMasked(bool masked)
{
    m_edit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

bool StringEditDialog::isMasked() const
{
    return m_edit->echoMode() != QLineEdit::Normal;
}

QString StringEditDialog::counterText() const
{
    return m_counter->text();
}

void StringEditDialog::updateCounter()
{
    m_counter->setText(QStringLiteral("%1/%2").arg(m_edit->text().length()).arg(m_edit->maxLength()));
}
