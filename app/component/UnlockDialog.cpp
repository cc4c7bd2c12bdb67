/*
 * Builds a fixed-width password dialog: a masked edit of at most 28 characters, a tip with a live
 * length counter, a check box to also delete the lock, and OK/Cancel buttons. OK emits unlock with
 * the typed password and the box state, then accepts; Cancel rejects without emitting. The counter
 * follows every text change and is set once during construction.
 */
#include "component/UnlockDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "component/Button.h"
#include "component/ConfirmButtons.h"
#include "helper/Translator.h"

UnlockDialog::UnlockDialog(QWidget* parent)
    : CustomDialog(parent)
{
    setTitle(Translator::translate(QStringLiteral("输入密码解锁")));
    setFixedWidth(420);

    m_password = new QLineEdit(this);
    // The counter reads this limit back as its denominator, so it starts at "0/28".
    m_password->setMaxLength(28);
    m_password->setEchoMode(QLineEdit::Password);

    m_tip = new QLabel(Translator::translate(QStringLiteral("密码长度 6~28，修改后设备断电并重启程序.")), this);
    m_tip->setProperty("type", QStringLiteral("tip"));
    m_counter = new QLabel(this);
    m_counter->setProperty("type", QStringLiteral("tip"));
    m_deleteLock = new QCheckBox(Translator::translate(QStringLiteral("同时删除锁")), this);

    // A translated tip may be longer than the row: it wraps beside the counter.
    m_tip->setWordWrap(true);
    auto* tipRow = new QHBoxLayout;
    tipRow->setContentsMargins(4, 0, 4, 0);
    tipRow->addWidget(m_tip, 1);
    tipRow->addSpacing(16);
    tipRow->addWidget(m_counter, 0, Qt::AlignTop);

    auto* checkRow = new QHBoxLayout;
    checkRow->addStretch();
    checkRow->addWidget(m_deleteLock);

    ConfirmButtons buttons(this);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    // unlock is emitted before accept() closes the dialog.
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        emit unlock(m_password->text(), m_deleteLock->isChecked());
        accept();
    });

    auto* content = new QVBoxLayout;
    content->addWidget(m_password);
    content->addLayout(tipRow);
    content->addSpacing(16);
    content->addLayout(checkRow);
    content->addSpacing(16);
    content->addWidget(buttons.box);
    setContentLayout(content);

    connect(m_password, &QLineEdit::textChanged, this, &UnlockDialog::updateCounter);
    // Sets the counter once here, since textChanged fires only on later edits.
    updateCounter();
}

UnlockDialog::~UnlockDialog() = default;

QString UnlockDialog::counterText() const
{
    return m_counter->text();
}

void UnlockDialog::updateCounter()
{
    // Counts the QString length, so seven typed characters read "7/28".
    m_counter->setText(QStringLiteral("%1/%2").arg(m_password->text().length()).arg(m_password->maxLength()));
}
