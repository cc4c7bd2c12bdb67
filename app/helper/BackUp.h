#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <string>

#include "helper/vexo/VexoData.h"

class QTreeWidget;
class QTreeWidgetItem;
class VexoDevice;

// Writes the ticked parts of the device's settings into a backup file and
// writes the ticked parts of a loaded backup back to the device.
//
// The tree: one top-level group per command code, one child per item; the
// id of each (command code, item number or layer index) is the data of
// column 1 under IdRole, and the ticks live in column 1. A group takes part
// unless unchecked; a child only when fully checked.
class BackUp : public QObject
{
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole + 1;

    enum class Outcome { Written, Cancelled, Failed };

    static BackUp* instance();
    // The key map goes key by key, else layer by layer (the default).
    static bool keyMode();

    // Asks for a file and writes the backup into it. Scripts whose steps
    // could not be read are left out (skippedScripts()).
    Outcome backupToFile(QTreeWidget* tree);
    QList<int> skippedScripts() const { return m_skippedScripts; }

    // Empties what is loaded, asks for a JSON file and reads it whole. A
    // file larger than any backup is refused unread (readFault()).
    // cancelled, when given, tells a declined dialog from a file that could
    // not be read.
    bool fromString(std::string& text, bool* cancelled = nullptr);
    QString readFault() const { return m_readFault; }
    // Loads a backup file's text on top of what is loaded. False when the
    // text is no backup file; entries and items that cannot be used are
    // kept out and named by restore(), and of a code or an item number
    // repeated only the first is kept.
    bool init(const std::string& text);
    // Writes the ticked groups and items of the loaded backup to the device.
    // False when nothing is loaded, or anything chosen was not written as
    // the file holds it or has no place on this device: report() then
    // tells what.
    bool restore(QTreeWidget* tree);
    QStringList report() const { return reportLines(m_notes); }
    void clear();

    // An item the restore did not write as the file holds it: by its
    // number, else by a label ("Fn 5"); with neither, the whole group.
    struct Note
    {
        int code = 0;
        int number = -1;
        QString item;
        const char* reason = nullptr;
    };
    // One line per group and reason, its numbers as ranges, so that a file
    // from a larger device stays readable.
    static QStringList reportLines(const QList<Note>& notes);

    // Files above this size are no backup and are not read.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

    // The name of a group of settings, by command code; empty when unknown.
    static QString groupName(int code);
    // The same in the restore report, where the simple keys and the key map
    // must not read alike.
    static QString reportName(int code);
    static QList<int> checkedIds(const QTreeWidgetItem* group);
    static QList<Vexo::Key> filterKeys(const QList<Vexo::Key>& list, const QTreeWidgetItem* group);
    static QList<Vexo::Light> filterLights(const QList<Vexo::Light>& list, const QTreeWidgetItem* group);
    static QList<Vexo::Palette> filterPalettes(const QList<Vexo::Palette>& list, const QTreeWidgetItem* group);
    static QList<Vexo::Password> filterPasswords(const QList<Vexo::Password>& list, const QTreeWidgetItem* group);
    static QList<Vexo::SimpleKey> filterSimpleKeys(const QList<Vexo::SimpleKey>& list, const QTreeWidgetItem* group);
    static QList<Vexo::String> filterStrings(const QList<Vexo::String>& list, const QTreeWidgetItem* group);
    static QList<Vexo::Touch> filterTouches(const QList<Vexo::Touch>& list, const QTreeWidgetItem* group);

    QList<int> codes() const { return m_codes; }
    bool isEmpty() const { return m_codes.isEmpty(); }
    const Vexo::Text& name() const { return m_name; }
    const QList<Vexo::String>& strings() const { return m_strings; }
    const QList<Vexo::Password>& passwords() const { return m_passwords; }
    const QList<Vexo::Key>& keys() const { return m_keys; }
    const QList<Vexo::SimpleKey>& simpleKeys() const { return m_simpleKeys; }
    const QList<Vexo::Script>& scripts() const { return m_scripts; }
    const QList<Vexo::OptionByte>& optionBytes() const { return m_optionBytes; }
    const QList<Vexo::Touch>& touches() const { return m_touches; }
    const QList<Vexo::Light>& lights() const { return m_lights; }
    const QList<Vexo::Palette>& palettes() const { return m_palettes; }

private:
    BackUp();

    // An item of the file that is not taken. One without a usable number,
    // or an entry without a usable code (NoGroup), is named by its place in
    // the file.
    struct Refusal
    {
        int code;
        int number;
        const char* reason;
        int place;
    };
    static constexpr int NoGroup = -1;

    Json::Value backupData(int code, const QTreeWidgetItem* group);
    Json::Value backupScripts(const QTreeWidgetItem* group);
    void readEntry(int code, const Json::Value& entry);
    template <typename T>
    void appendItems(QList<T>& list, int code, const Json::Value& data);
    void readScripts(const Json::Value& data);
    void refuse(int code, int number, const char* reason);
    void note(const Refusal& refusal);
    void note(int code, int number, const char* reason);
    void note(int code, const QString& item, const char* reason);
    template <typename T>
    QList<T> presentOn(int code, const QList<T>& items, const QList<T>& own, bool& ok);
    template <typename M, typename T>
    bool writePresent(int code, M* manager, const QList<T>& chosen);
    bool restoreGroup(int code, const QTreeWidgetItem* group);
    bool restoreKeys(const QTreeWidgetItem* group);
    bool restoreStrings(const QTreeWidgetItem* group);
    bool restoreScripts(const QTreeWidgetItem* group, bool& written);
    bool restoreOptionBytes();

    VexoDevice* device;
    QList<int> m_codes;
    Vexo::Text m_name;
    QList<Vexo::String> m_strings;
    QList<Vexo::Password> m_passwords;
    QList<Vexo::Key> m_keys;
    QList<Vexo::SimpleKey> m_simpleKeys;
    QList<Vexo::Script> m_scripts;
    QList<Vexo::OptionByte> m_optionBytes;
    QList<Vexo::Touch> m_touches;
    QList<Vexo::Light> m_lights;
    QList<Vexo::Palette> m_palettes;
    // Not in the file's layout, but needed to restore it faithfully.
    bool m_hasName = false;
    int m_stringMode = 1;
    QList<int> m_skippedScripts;
    QList<Refusal> m_refusals;
    QList<Note> m_notes;
    QString m_readFault;
};
