/*
 * Lists the device's passwords in a masked TextManage and writes each edit at once as one Password
 * item through the manager. Text too long for the device's field is refused instead.
 */
#include "view/PasswordView.h"

#include "component/TextManage.h"
#include "helper/Translator.h"
#include "helper/manager/PasswordManager.h"
#include "helper/manager/VexoDevice.h"
#include "view/PageRows.h"

#include <QVBoxLayout>

namespace {
// What the device's password field holds, in UTF-8 bytes.
constexpr int kPasswordBytes = 57;
} // namespace

PasswordView::PasswordView(QWidget* parent)
    : QWidget(parent)
    , m_manager(VexoDevice::instance()->passwordManager())
    , m_list(new TextManage(this))
    , m_rebuilder(new RowRebuilder(this, [this] { createList(); }))
{
    m_list->setMasked(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    createList();
    // Any failed write of the manager rebuilds the list from the device's values.
    connect(m_manager, &Manager::valueChanged, m_rebuilder, &RowRebuilder::onValueChanged);
    connect(m_list, &TextManage::valueChanged, this, &PasswordView::onValueChanged);
}

PasswordView::~PasswordView() = default;

void PasswordView::createList()
{
    PageRows::clear(m_list);
    for (const Vexo::Password& password : m_manager->list())
        m_list->addItem(password.number(), password.text());
    m_list->renumber();
}

void PasswordView::onValueChanged(int id, const QString& text)
{
    // The device would keep only the first bytes: refuse rather than cut.
    if (text.toUtf8().size() > kPasswordBytes) {
        // For example, 20 three-byte characters make 60 bytes, more than 57, so nothing is written
        // and the rebuild puts the device's value back, followed by this warning.
        m_rebuilder->request(Translator::translate("密码最长 57 字节（一个汉字占 3 字节），未写入设备"));
        return;
    }
    // text is taken by reference; watchWrites runs the write before returning, while text is still
    // valid.
    m_rebuilder->watchWrites(m_manager, [this, id, &text] { m_manager->setItem(Vexo::Password(id, text)); });
}
