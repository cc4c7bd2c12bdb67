/*
 * Builds a checkable tree of setting groups, either from the connected device (backup mode, m_mode
 * 0) or from a loaded backup (restore mode, m_mode 1). It then hands that tree to BackUp to write
 * a file or to restore. Each mode switch clears the tree and rebuilds it through createGroups,
 * which maps each setting code to a group builder. Every builder adds a top-level item through
 * addGroupItem, then one child per entry, with the entry's number or layer index as its id; these
 * ids are what BackUp reads from the tree on confirm. A failed load falls back to backup mode
 * instead of leaving an empty restore tree on show.
 */
#include "view/BackupView.h"

#include "component/CheckTree.h"
#include "component/IMessageBox.h"
#include "component/Icon.h"
#include "helper/BackUp.h"
#include "helper/Translator.h"
#include "helper/doc/DocHelper.h"
#include "helper/manager/KeyManager.h"
#include "helper/manager/LightManager.h"
#include "helper/manager/PaletteManager.h"
#include "helper/manager/PasswordManager.h"
#include "helper/manager/ScriptManager.h"
#include "helper/manager/SimpleKeyManager.h"
#include "helper/manager/StringManager.h"
#include "helper/manager/TouchManager.h"
#include "helper/manager/VexoDevice.h"
#include "helper/utils/Utils.h"
#include "view/BackupOption.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// This group code gets a group item with no children, and restoring it needs the user's
// confirmation first.
constexpr int OptionBytesCode = 252;

} // namespace

BackupView::BackupView(QWidget* parent)
    : QWidget(parent)
    , device(VexoDevice::instance())
    , doc(DocHelper::instance())
    , backUp(BackUp::instance())
    , m_status(new QLabel(this))
    , m_optionIcon(new Icon(0xF1DE, Translator::translate("选项"), this))
    , m_backupIcon(new Icon(0xF019, Translator::translate("切换到备份"), this))
    , m_restoreIcon(new Icon(0xF093, Translator::translate("切换到恢复"), this))
    , m_confirmIcon(new Icon(0xF00C, Translator::translate("确认操作"), this))
    , m_tree(new CheckTree(this))
{
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_status);
    bar->addStretch();
    bar->addWidget(m_optionIcon);
    bar->addWidget(m_backupIcon);
    bar->addWidget(m_restoreIcon);
    bar->addWidget(m_confirmIcon);

    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({QString(), QStringLiteral("ID")});
    m_tree->setColumnWidth(0, 36);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_tree);

    connect(m_optionIcon, &QPushButton::clicked, this, &BackupView::onClickOption);
    connect(m_backupIcon, &QPushButton::clicked, this, &BackupView::switchToBackup);
    connect(m_restoreIcon, &QPushButton::clicked, this, &BackupView::switchToRestore);
    connect(m_confirmIcon, &QPushButton::clicked, this, &BackupView::onClickConfirm);

    // Builds the first tree from the device; by now the tree and the status label already exist,
    // since they are initialised above.
    switchToBackup();
}

BackupView::~BackupView() = default;

void BackupView::refresh()
{
    // Any caller of refresh lands in backup mode, and a restore tree on show is discarded.
    switchToBackup();
}

void BackupView::switchToBackup()
{
    m_mode = 0;
    updateStatus();
    m_tree->clear();
    // Groups appear in the order of the device's supported codes; a code with no builder adds
    // nothing.
    createBackupTree(device->meta().supports());
}

void BackupView::switchToRestore()
{
    m_mode = 1;
    updateStatus();
    std::string text;
    // The text is handed to createRestoreTree only after fromString succeeds; on failure a warning
    // appears only if BackUp reports a fault, so an empty readFault falls back silently.
    if (!backUp->fromString(text)) {
        if (!backUp->readFault().isEmpty())
            IMessageBox::warn(backUp->readFault(), this);
        // Nothing is loaded any more: the tree on show could not be restored.
        switchToBackup();
        return;
    }
    // The tree is cleared only once a backup text is in hand; on a failed read, switchToBackup
    // rebuilds it instead.
    m_tree->clear();
    createRestoreTree(text);
}

void BackupView::updateStatus()
{
    m_status->setText(Translator::translate(m_mode == 0 ? "状态：备份" : "状态：恢复"));
}

void BackupView::createBackupTree(const QList<int>& codes)
{
    createGroups(codes, false);
}

void BackupView::createRestoreTree(const std::string& text)
{
    // A text BackUp cannot parse clears any half-loaded backup before falling back, so
    // confirmRestore later finds it empty.
    if (!backUp->init(text)) {
        qDebug() << "Restore failed!";
        backUp->clear();
        IMessageBox::warn(Translator::translate("所选文件不是备份文件"), this);
        switchToBackup();
        return;
    }
    // In restore mode the groups follow the backup's own codes, not the device's.
    createGroups(backUp->codes(), true);
}

void BackupView::createGroups(const QList<int>& codes, bool fromBackup)
{
    // Each code selects one builder, and fromBackup picks BackUp's stored lists over the device
    // managers' live ones; for example, code 16 in restore mode builds the light group from
    // backUp->lights().
    for (int code : codes) {
        switch (code) {
        case 6:
            addSimpleKeyGroup(fromBackup ? backUp->simpleKeys() : device->simpleKeyManager()->list());
            break;
        case 8:
        // Codes 8 and OptionBytesCode are offered as whole groups, with no children to pick from.
        case OptionBytesCode:
            addGroupItem(code);
            break;
        case 10:
            addTouchGroup(fromBackup ? backUp->touches() : device->touchManager()->list());
            break;
        case 11:
            addPasswordGroup(fromBackup ? backUp->passwords() : device->passwordManager()->list());
            break;
        case 12:
            addStringGroup(fromBackup ? backUp->strings() : device->stringManager()->list());
            break;
        case 16:
            addLightGroup(fromBackup ? backUp->lights() : device->lightManager()->list());
            break;
        case 17:
            addPaletteGroup(fromBackup ? backUp->palettes() : device->paletteManager()->list());
            break;
        case 22:
            addKeyGroup(fromBackup ? backUp->keys() : device->keyManager()->list());
            break;
        case 241:
            addScriptGroup(fromBackup ? backUp->scripts() : device->scriptManager()->scripts());
            break;
        // Unknown codes are skipped without adding a group.
        default:
            break;
        }
    }
}

QTreeWidgetItem* BackupView::addGroupItem(int code)
{
    // The tree's setupItem gives the group its name and stores code as its id; the group is made
    // even when no children follow.
    auto* group = new QTreeWidgetItem;
    m_tree->setupItem(group, BackUp::groupName(code), code);
    return group;
}

void BackupView::addChild(QTreeWidgetItem* group, const QString& text, int id)
{
    // The child is attached to group through its constructor, then the tree gives it its text and
    // id.
    m_tree->addChildItem(new QTreeWidgetItem(group), text, id);
}

QString BackupView::itemText(int number, int count, const QString& text)
{
    // The label is the entry number formatted by Utils::numberLabel, with the list size and '0' as
    // fill, followed by the entry's text.
    return QStringLiteral("%1 - %2").arg(Utils::numberLabel(number, count, QLatin1Char('0')), text);
}

void BackupView::addKeyGroup(const QList<Vexo::Key>& keys)
{
    QTreeWidgetItem* group = addGroupItem(22);
    // In key mode each key becomes a child whose id is its number; otherwise the children are
    // layers.
    if (BackUp::keyMode()) {
        for (const Vexo::Key& key : keys)
            addChild(group, itemText(key.number(), keys.size(), Translator::translate("按键")), key.number());
        return;
    }
    // With no keys there is no layer list to read, so the group stays empty.
    if (keys.isEmpty())
        return;
    // Layers a backup brings beyond the device's are offered too: restoring
    // them names them, where leaving them out would drop them unsaid.
    const QList<Vexo::KeyFunction> functions = keys.first().functions();
    // Layers are read from the first key only: an index i whose mode is not -1 becomes "Fn i+1"
    // with id i. For example, modes 4, -1, 2 give Fn 1 (id 0) and Fn 3 (id 2).
    for (int i = 0; i < functions.size(); ++i) {
        if (functions.at(i).mode() != -1)
            addChild(group, QStringLiteral("Fn %1").arg(i + 1), i);
    }
}

void BackupView::addSimpleKeyGroup(const QList<Vexo::SimpleKey>& keys)
{
    QTreeWidgetItem* group = addGroupItem(6);
    for (const Vexo::SimpleKey& key : keys) {
        const Vexo::KeyFunction function = key.function();
        // The child's text is the key's function as DocHelper renders it from mode and values.
        addChild(group, itemText(key.number(), keys.size(), doc->getKeyText(function.mode(), function.values())),
                 key.number());
    }
}

void BackupView::addLightGroup(const QList<Vexo::Light>& lights)
{
    QTreeWidgetItem* group = addGroupItem(16);
    for (const Vexo::Light& light : lights)
        addChild(group, itemText(light.number(), lights.size(), Translator::translate("灯光")), light.number());
}

void BackupView::addPaletteGroup(const QList<Vexo::Palette>& palettes)
{
    addPaletteItems(addGroupItem(17), palettes);
}

void BackupView::addPaletteItems(QTreeWidgetItem* group, const QList<Vexo::Palette>& palettes)
{
    for (const Vexo::Palette& palette : palettes)
        addChild(group, itemText(palette.number(), palettes.size(), Translator::translate("调色板")), palette.number());
}

void BackupView::addPasswordGroup(const QList<Vexo::Password>& passwords)
{
    QTreeWidgetItem* group = addGroupItem(11);
    // Password texts are masked, so only the number identifies the entry.
    for (const Vexo::Password& password : passwords)
        addChild(group, itemText(password.number(), passwords.size(), QStringLiteral("******")), password.number());
}

void BackupView::addStringGroup(const QList<Vexo::String>& strings)
{
    QTreeWidgetItem* group = addGroupItem(12);
    for (const Vexo::String& string : strings)
        addChild(group, itemText(string.number(), strings.size(), string.text()), string.number());
}

void BackupView::addTouchGroup(const QList<Vexo::Touch>& touches)
{
    QTreeWidgetItem* group = addGroupItem(10);
    // A touch entry shows its value as a plain number.
    for (const Vexo::Touch& touch : touches)
        addChild(group, itemText(touch.number(), touches.size(), QString::number(touch.value())), touch.number());
}

void BackupView::addScriptGroup(const QList<Vexo::Script>& scripts)
{
    QTreeWidgetItem* group = addGroupItem(241);
    for (const Vexo::Script& script : scripts)
        addChild(group, itemText(script.number(), scripts.size(), script.name()), script.number());
}

void BackupView::onClickOption()
{
    // The dialog is modal and local. valueChanged fires as it closes by any way, so the tree is
    // rebuilt in backup mode under the key-or-layer choice, whether it changed or not.
    BackupOption dialog;
    connect(&dialog, &BackupOption::valueChanged, this, [this] {
        updateStatus();
        switchToBackup();
    });
    dialog.exec();
}

void BackupView::onClickConfirm()
{
    bool chosen = false;
    // A group counts as chosen when its column-1 check is anything but unchecked, so a partly
    // checked group is enough.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        if (m_tree->topLevelItem(i)->checkState(1) != Qt::Unchecked)
            chosen = true;
    }
    if (!chosen) {
        qDebug() << "Not Selection!";
        return;
    }
    // Restore mode branches off here; the rest writes a backup file.
    if (m_mode == 1) {
        confirmRestore();
        return;
    }
    const BackUp::Outcome outcome = backUp->backupToFile(m_tree);
    // A failure is reported, yet skipped scripts are still listed afterwards; only a cancel
    // silences both.
    if (outcome == BackUp::Outcome::Failed)
        IMessageBox::warn(Translator::translate("备份文件写入失败"), this);
    if (outcome != BackUp::Outcome::Cancelled && !backUp->skippedScripts().isEmpty()) {
        QStringList numbers;
        // Script ids are shown one-based: ids 0 and 3 read "1, 4".
        for (int id : backUp->skippedScripts())
            numbers << QString::number(id + 1);
        IMessageBox::warn(Translator::translate("以下脚本读取失败，未备份：%1").arg(numbers.join(QStringLiteral(", "))), this);
    }
}

void BackupView::confirmRestore()
{
    // A cancelled file dialog, or a read elsewhere, empties the backup: the
    // tree on show no longer has anything behind it.
    if (backUp->isEmpty()) {
        // Falling back to backup mode replaces the stale restore tree.
        qInfo() << "No backup loaded; choose a file again.";
        switchToBackup();
        return;
    }
    // Only a fully checked option-bytes group asks for confirmation. Any answer but 1 aborts the
    // whole restore, and the scan stops at the first such group.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = m_tree->topLevelItem(i);
        if (group->checkState(1) == Qt::Checked && group->data(1, BackUp::IdRole).toInt() == OptionBytesCode) {
            if (IMessageBox::question(Translator::translate("选项字节包含 2.4G 无线配对和其他重要信息，恢复该选项可能导致无线不能正常使用。"), this) != 1)
                return;
            break;
        }
    }
    // On failure, BackUp's report lists what was not restored; an empty report falls back to a
    // pointer to the log.
    if (!backUp->restore(m_tree)) {
        const QStringList report = backUp->report();
        if (report.isEmpty())
            IMessageBox::warn(Translator::translate("部分设置未能恢复，详见日志"), this);
        else
            IMessageBox::warn(Translator::translate("以下设置未能恢复：") + QLatin1Char('\n') + report.join(QLatin1Char('\n')), this);
    }
    // restored is emitted after a failed restore as well as a successful one.
    emit restored();
}
