/*
 * Shows one device text as a row: an index label, the text (or a mask of equal length), and icon
 * buttons that edit, clear, copy or replace it with a random string. Every change goes through
 * change(), which updates the shown text and emits valueChanged with the row's id. Copy emits
 * copied instead and leaves the text alone. The id stays -1 unless the id constructor or setId
 * sets it.
 */
#include "component/TextLine.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

#include "component/IMessageBox.h"
#include "component/Icon.h"
#include "component/StringEditDialog.h"
#include "helper/Translator.h"
#include "helper/utils/Utils.h"

namespace {
constexpr int EditMaxLength = 28;
constexpr int RandomLength = 27;
}

TextLine::TextLine(QWidget* parent)
    : QWidget(parent)
{
    // Lets a style sheet's background paint this plain QWidget subclass.
    setAttribute(Qt::WA_StyledBackground);
    m_index = new QLabel(QStringLiteral("No."), this);
    m_content = new QLabel(this);
    m_content->setObjectName(QStringLiteral("TextLineContent"));
    // Device texts such as "<b>" are shown as they stand, never as markup.
    m_content->setTextFormat(Qt::PlainText);
    m_edit = new Icon(0xF044, Translator::translate(QStringLiteral("编辑")), this);
    m_clear = new Icon(0xF00D, Translator::translate(QStringLiteral("清空")), this);
    m_copy = new Icon(0xF0C5, Translator::translate(QStringLiteral("拷贝")), this);
    m_random = new Icon(0xF021, Translator::translate(QStringLiteral("随机值")), this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 24, 0);
    layout->addWidget(m_index);
    layout->addWidget(m_content);
    layout->addStretch();
    layout->addWidget(m_random);
    layout->addWidget(m_copy);
    layout->addWidget(m_edit);
    layout->addWidget(m_clear);

    connect(m_edit, &QPushButton::clicked, this, &TextLine::edit);
    connect(m_clear, &QPushButton::clicked, this, &TextLine::clear);
    connect(m_copy, &QPushButton::clicked, this, &TextLine::copy);
    connect(m_random, &QPushButton::clicked, this, &TextLine::randomize);
}

TextLine::TextLine(int id, const QString& text, QWidget* parent)
    : TextLine(parent)
{
    m_id = id;
    setText(text);
}

TextLine::~TextLine() = default;

void TextLine::setText(const QString& text)
{
    m_text = text;
    if (m_masked) {
        const QChar mask(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, this));
        // One password character from the style per character of the text, so the length shows but
        // not the content; "abc" becomes three mask characters.
        m_content->setText(QString(text.size(), mask));
    } else {
        m_content->setText(text);
    }
}

void TextLine::setIndexText(const QString& text)
{
    m_index->setText(text);
}

QString TextLine::indexText() const
{
    return m_index->text();
}

void TextLine::setMasked(bool masked)
{
    m_masked = masked;
    // Redraws the stored text in the new mode; m_text itself is kept.
    setText(m_text);
}

void TextLine::edit()
{
    // The exact text: trimming blanks would silently change a password the
    // user cannot see.
    StringEditDialog dialog(m_text, this);
    dialog.setTitle(Translator::translate(QStringLiteral("修改字符串内容")));
    // The dialog takes up to 28 characters, one more than randomize produces.
    dialog.setMaxLength(EditMaxLength);
    dialog.setTip(Translator::translate(QStringLiteral("最多 29 ASCII 字符，对于 J6C, 和设备名称冲突")));
    dialog.setMasked(m_masked);
    // The dialog's textChanged feeds change(), so an edit updates the row and emits valueChanged;
    // exec() blocks until the dialog closes, and the dialog lives on the stack only that long.
    connect(&dialog, &StringEditDialog::textChanged, this, &TextLine::change);
    dialog.exec();
}

void TextLine::clear()
{
    // Any answer other than acceptance leaves the text as it is.
    if (IMessageBox::question(Translator::translate(QStringLiteral("确认清空字符？")), this) != QDialog::Accepted)
        return;
    change(QString());
}

void TextLine::copy()
{
    // The real text is copied, even in masked mode.
    QApplication::clipboard()->setText(m_text);
    emit copied(m_id, m_text);
}

void TextLine::randomize()
{
    change(Utils::randomString(RandomLength));
}

void TextLine::change(const QString& text)
{
    setText(text);
    emit valueChanged(m_id, m_text);
}
