/*
 * One-line text editor with a tip, a length counter and OK/Cancel. Each edit goes through
 * onTextEdited, which drops surrogates left without their partner and refreshes the length/maximum
 * counter. OK emits the edited text and accepts. setMaxLength changes the limit and the counter
 * together.
 */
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
    // NUL characters are removed from the starting text.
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

    // Connected after the edit is filled, so the initial text is counted by updateCounter below,
    // not by this handler.
    connect(m_edit, &QLineEdit::textChanged, this, &StringEditDialog::onTextEdited);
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

namespace {

// The text without surrogates that lost their other half.
QString wholeCharacters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high surrogate directly followed by a low one is a whole character and is copied as a
        // pair; i skips the low half.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
        } else if (!c.isSurrogate()) {
            out.append(c);
        }
    }
    return out;
}

} // namespace

void StringEditDialog::onTextEdited(const QString& text)
{
    // The length limit counts UTF-16 units and cuts a character of two in
    // half when only one is left; half a character is none.
    const QString whole = wholeCharacters(text);
    if (whole.size() != text.size()) {
        // The cursor is mapped by cleaning only the text left of it: "a" plus a lone high
        // surrogate, with the cursor at 2, gives 1.
        const int cursor = wholeCharacters(text.left(m_edit->cursorPosition())).size();
        // setText fires textChanged again; the cleaned text passes the check on that call, and the
        // counter is updated there.
        m_edit->setText(whole);
        m_edit->setCursorPosition(cursor);
        return;
    }
    updateCounter();
}

void StringEditDialog::updateCounter()
{
    // Counts UTF-16 units, the same units as maxLength, so one character outside the basic plane
    // counts as 2.
    m_counter->setText(QStringLiteral("%1/%2").arg(m_edit->text().length()).arg(m_edit->maxLength()));
}
