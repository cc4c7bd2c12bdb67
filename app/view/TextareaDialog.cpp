/*
 * Collects a text and a per-key delay for a script to type. On OK, check rejects empty text and
 * any character that no single key types, showing the reason in a tip under the editor. Otherwise
 * it emits the text with the spin box value and accepts. usageOf turns a character into a key
 * sequence and searches the usage table for it.
 */
#include "view/TextareaDialog.h"

#include "component/Button.h"
#include "component/ConfirmButtons.h"
#include "component/DialogTitlebar.h"
#include "helper/Translator.h"
#include "helper/vexo/StaticTables.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const int DefaultDelay = 35;
const char* const AcceptedTip = "仅支持字母、数字、空格和 ,.';[]=-\\";

QKeySequence sequenceOf(QChar ch)
{
    // Newline and tab are mapped by hand to Enter and Tab; any other character becomes the
    // sequence of its own text.
    if (ch == QLatin1Char('\n'))
        return QKeySequence(Qt::Key_Enter);
    if (ch == QLatin1Char('\t'))
        return QKeySequence(Qt::Key_Tab);
    return QKeySequence(QString(ch), QKeySequence::NativeText);
}

} // namespace

TextareaDialog::TextareaDialog(QWidget* parent)
    : CustomDialog(parent)
    , m_text(new QPlainTextEdit(this))
    , m_tip(new QLabel(this))
    , m_delay(new QSpinBox(this))
{
    setTitle(Translator::translate(QStringLiteral("请输入文本")));
    setFixedSize(500, 360);

    m_text->setPlaceholderText(Translator::translate(QStringLiteral("不区分大小写，") + QString::fromUtf8(AcceptedTip)));
    m_tip->setProperty("type", "tip");
    m_tip->hide();
    // No range is set, so QSpinBox's default range of 0 to 99 applies.
    m_delay->setValue(DefaultDelay);

    auto* delayRow = new QHBoxLayout;
    delayRow->addStretch();
    delayRow->addWidget(new QLabel(Translator::translate(QStringLiteral("延时")), this));
    delayRow->addWidget(m_delay);

    const ConfirmButtons buttons(this);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.ok, &QPushButton::clicked, this, &TextareaDialog::check);

    auto* layout = new QVBoxLayout;
    layout->addLayout(delayRow);
    layout->addWidget(m_text);
    layout->addWidget(m_tip);
    layout->addSpacing(16);
    layout->addWidget(buttons.box);
    setContentLayout(layout);
}

TextareaDialog::~TextareaDialog() = default;

int TextareaDialog::usageOf(QChar ch)
{
    const QKeySequence wanted = sequenceOf(ch);
    const QMap<int, QKeySequence>& map = Vexo::usageToKeySequence();
    // Where several usages give the same sequence, the highest one types it.
    for (auto it = map.constEnd(); it != map.constBegin();) {
        --it;
        if (it.value() == wanted)
            return it.key();
    }
    // 0 means no usage in the table gives this character's sequence.
    return 0;
}

void TextareaDialog::showTip(const QString& source)
{
    m_tip->setText(Translator::translate(source));
    m_tip->show();
}

void TextareaDialog::check()
{
    const QString text = m_text->toPlainText();
    if (text.isEmpty()) {
        showTip(QStringLiteral("内容不可为空"));
        return;
    }
    for (QChar ch : text) {
        // Newline and tab are skipped here even though usageOf would map them to Enter and Tab.
        if (ch == QLatin1Char('\n') || ch == QLatin1Char('\t'))
            continue;
        if (usageOf(ch) == 0) {
            // The tip lists the accepted characters; nothing hides it, so it stays until another
            // tip replaces its text.
            showTip(QString::fromUtf8(AcceptedTip));
            return;
        }
    }
    // Emitted before accept, so receivers get the text while the dialog is still open.
    emit valueChange(text, m_delay->value());
    accept();
}
