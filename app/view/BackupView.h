#pragma once

#include <QList>
#include <QWidget>

#include <string>

#include "helper/vexo/VexoData.h"

class BackUp;
class CheckTree;
class DocHelper;
class Icon;
class QLabel;
class QTreeWidgetItem;
class VexoDevice;

// The backup page: in backup mode a tree of the device's settings to save
// into a file; in restore mode a tree of a backup file's content to write
// back to the device.
class BackupView : public QWidget
{
    Q_OBJECT
public:
    explicit BackupView(QWidget* parent = nullptr);
    ~BackupView() override;

    // Back to backup mode, with the tree read from the device's settings.
    void refresh();

    int mode() const { return m_mode; }
    CheckTree* tree() const { return m_tree; }
    Icon* optionIcon() const { return m_optionIcon; }
    Icon* backupIcon() const { return m_backupIcon; }
    Icon* restoreIcon() const { return m_restoreIcon; }
    Icon* confirmIcon() const { return m_confirmIcon; }

signals:
    void restored();

private:
    void switchToBackup();
    void switchToRestore();
    void updateStatus();
    void createBackupTree(const QList<int>& codes);
    void createRestoreTree(const std::string& text);
    void createGroups(const QList<int>& codes, bool fromBackup);
    QTreeWidgetItem* addGroupItem(int code);
    void addChild(QTreeWidgetItem* group, const QString& text, int id);
    void addKeyGroup(const QList<Vexo::Key>& keys);
    void addSimpleKeyGroup(const QList<Vexo::SimpleKey>& keys);
    void addLightGroup(const QList<Vexo::Light>& lights);
    void addPaletteGroup(const QList<Vexo::Palette>& palettes);
    void addPaletteItems(QTreeWidgetItem* group, const QList<Vexo::Palette>& palettes);
    void addPasswordGroup(const QList<Vexo::Password>& passwords);
    void addStringGroup(const QList<Vexo::String>& strings);
    void addTouchGroup(const QList<Vexo::Touch>& touches);
    void addScriptGroup(const QList<Vexo::Script>& scripts);
    static QString itemText(int number, int count, const QString& text);
    void onClickOption();
    void onClickConfirm();
    void confirmRestore();

    VexoDevice* device;
    DocHelper* doc;
    BackUp* backUp;
    int m_mode = 0;
    QLabel* m_status;
    Icon* m_optionIcon;
    Icon* m_backupIcon;
    Icon* m_restoreIcon;
    Icon* m_confirmIcon;
    CheckTree* m_tree;
};
