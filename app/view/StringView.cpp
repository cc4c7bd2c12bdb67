/*
 * Shows the device's strings in a text list and writes edited ones back. The encoding is picked
 * with two radio buttons: id 0 is GBK, id 1 is Unicode. Each reload clears the rows, sets the
 * manager's encoding from the checked id and refills the list. Device changes reach the page
 * through a RowRebuilder whose callback is reload.
 */
#include "view/StringView.h"

#include "component/IMessageBox.h"
#include "component/TextManage.h"
#include "helper/Translator.h"
#include "helper/manager/StringManager.h"
#include "helper/manager/VexoDevice.h"
#include "view/PageRows.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

StringView::StringView(QWidget* parent)
    : QWidget(parent)
    , m_manager(VexoDevice::instance()->stringManager())
    , m_list(new TextManage(this))
    , m_encodings(new QButtonGroup(this))
    , m_rebuilder(new RowRebuilder(this, [this] { reload(); }))
{
    auto* gbk = new QRadioButton(QStringLiteral("GBK"), this);
    auto* unicode = new QRadioButton(QStringLiteral("Unicode"), this);
    m_encodings->setExclusive(true);
    m_encodings->addButton(gbk, 0);
    m_encodings->addButton(unicode, 1);

    auto* choice = new QHBoxLayout;
    choice->addStretch();
    choice->addWidget(gbk);
    choice->addSpacing(8);
    choice->addWidget(unicode);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(m_list);

    // An empty page is no answer: a read that fails is told.
    connect(m_encodings, &QButtonGroup::idClicked, this, [this] {
        if (!reload())
            IMessageBox::showError(this);
    });
    connect(m_manager, &Manager::valueChanged, m_rebuilder, &RowRebuilder::onValueChanged);
    connect(m_list, &TextManage::valueChanged, this, &StringView::onValueChanged);
    // setChecked does not emit idClicked, so the first read is the reload below, with no error
    // box; its result is kept in m_loaded.
    gbk->setChecked(true);
    m_loaded = reload();
}

StringView::~StringView() = default;

bool StringView::reload()
{
    PageRows::clear(m_list);
    // The rows are refilled from the manager's list even when setting the encoding fails; only the
    // return value reports the failure.
    const bool ok = m_manager->setEncoding(m_encodings->checkedId());
    for (const Vexo::String& string : m_manager->list())
        m_list->addItem(string.number(), string.text());
    m_list->renumber();
    return ok;
}

void StringView::onValueChanged(int id, const QString& text)
{
    // Written in another form, the text would come back as something else.
    if (!Vexo::String::fits(text)) {
        // The edit is not written; the rebuilder is given this message instead.
        m_rebuilder->request(Translator::translate("所选编码无法保存这段文字，未写入设备"));
        return;
    }
    m_rebuilder->watchWrites(m_manager, [this, id, &text] { m_manager->setItem(Vexo::String(id, text)); });
}
