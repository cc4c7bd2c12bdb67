/*
 * Fills a list widget with TextLine rows, each on its own item, and forwards each row's
 * valueChanged as the list's own signal.
 */
#include "component/TextManage.h"

#include "component/TextLine.h"
#include "helper/utils/Utils.h"

TextManage::TextManage(QWidget* parent)
    : QListWidget(parent)
{
}

TextManage::~TextManage() = default;

TextLine* TextManage::addItem(int id, const QString& text)
{
    auto* line = new TextLine(this);
    line->setId(id);
    // Masked before setText, so the plain text never reaches the label; only rows added later pick
    // up a change to m_masked.
    line->setMasked(m_masked);
    line->setText(text);
    line->setIndexText(Utils::numberLabel(id));

    auto* item = new QListWidgetItem(this);
    item->setSizeHint(Utils::listRowSize(40));
    setItemWidget(item, line);
    connect(line, &TextLine::valueChanged, this, &TextManage::valueChanged);
    return line;
}

void TextManage::renumber()
{
    const int rows = count();
    for (int row = 0; row < rows; ++row) {
        if (TextLine* l = line(row))
            l->setIndexText(Utils::numberLabel(l->id(), rows));
    }
}

TextLine* TextManage::line(int row) const
{
    return qobject_cast<TextLine*>(itemWidget(item(row)));
}
