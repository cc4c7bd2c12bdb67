#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <string>

#include "helper/LocalScript/LocalScript.h"

// Owner of the one local script collection that is open at a time: reads
// it, keeps it in memory, announces edits and saves, and writes it back.
// A script's number is always its position in the collection.
class LocalScriptManager : public QObject
{
    Q_OBJECT
public:
    static LocalScriptManager* instance();

    bool init();
    // Reads the collection the first time it is needed in a run. An empty
    // collection is a state of its own: reading the file again would drop
    // unsaved changes such as a new title.
    void ensureLoaded();
    bool load(std::string& text, const QString& path);
    // Fills the title and the scripts; false (and nothing changed) for a
    // text that is not a collection.
    bool parse(const std::string& text);
    bool createDefaultFile();
    // cancelled, when given, tells a declined dialog from a file that could
    // not be read as a collection. Either way nothing changes.
    bool openFile(bool* cancelled = nullptr);
    void newFile();
    // cancelled, when given, tells a declined save dialog from a failure.
    bool write(bool* cancelled = nullptr);
    void toJson(std::string& text) const;

    LocalScript* create();
    void remove(int number);
    void setScript(const LocalScript& script);
    void setTitle(const QString& title);
    void setSaved(bool state);
    bool isSaved() const { return m_saved; }
    void search(const QString& text, QList<LocalScript>& found) const;

    // Hold it by reference: a copied list shares the scripts, and the next
    // edit leaves the manager with fresh copies whose edits are no longer
    // announced.
    const QList<LocalScript>& scripts() const { return m_scripts; }
    // The script at that number, or null.
    LocalScript* script(int number);
    QString title() const { return m_title; }
    QString path() const { return m_path; }
    QString folder() const { return m_folder; }
    QString defaultFilePath() const;
    // The collection file that a read refused, handed out once so that it
    // is told once; empty when there is nothing to tell.
    QString takeRefusedFile();
    // Changes whenever another collection replaces the one in memory, so an
    // editor can tell that its copy came from a collection no longer open.
    int generation() const { return m_generation; }

signals:
    void saveChanged(bool state);

private:
    LocalScriptManager();
    void watchScripts();
    void renumber();

    bool m_saved = true;
    bool m_loaded = false;
    int m_generation = 0;
    QString m_folder;
    QString m_path;
    QString m_title;
    QList<LocalScript> m_scripts;
    QString m_refusedFile;
};
