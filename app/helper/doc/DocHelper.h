#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// One parameter descriptor: the label, the range and the named choices of a
// parameter slot. Texts are translated when the descriptor is loaded.
class ParamDoc
{
public:
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    int defVal() const { return m_defVal; }
    void setDefVal(int value) { m_defVal = value; }
    int min() const { return m_min; }
    void setMin(int value) { m_min = value; }
    int max() const { return m_max; }
    void setMax(int value) { m_max = value; }
    // Choice code to its name.
    const QMap<int, QString>& items() const { return m_items; }
    void setItems(const QMap<int, QString>& items) { m_items = items; }
    void setItem(int code, const QString& name) { m_items.insert(code, name); }

private:
    QString m_title;
    int m_defVal = 0;
    int m_min = 0;
    int m_max = 0;
    QMap<int, QString> m_items;
};

// One mode of a command: what a key, a light or a script step does, and the
// parameter descriptor files of its value slots ("modifier_keys.json", ...).
class ModeDoc
{
public:
    ModeDoc() = default;
    ModeDoc(const QString& name, int code, const QString& note, const QStringList& values)
        : m_name(name), m_code(code), m_note(note), m_values(values) {}

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    int code() const { return m_code; }
    void setCode(int code) { m_code = code; }
    // Not translated.
    QString note() const { return m_note; }
    void setNote(const QString& note) { m_note = note; }
    const QStringList& values() const { return m_values; }
    void setValues(const QStringList& values) { m_values = values; }

private:
    QString m_name;
    int m_code = 0;
    QString m_note;
    QStringList m_values;
};

// One device command and its modes by mode code.
class CmdDoc
{
public:
    int code() const { return m_cmdCode; }
    void setCode(int code) { m_cmdCode = code; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    const QMap<int, ModeDoc>& modes() const { return m_modes; }
    QMap<int, ModeDoc>& modes() { return m_modes; }
    void setMode(const ModeDoc& mode) { m_modes.insert(mode.code(), mode); }
    // Renames the mode of that code when the command has one.
    void setModeName(int code, const QString& name);

private:
    int m_cmdCode = 0;
    QString m_title;
    QMap<int, ModeDoc> m_modes;
};

// The main descriptor of one device model: its commands by command code.
class MainDoc
{
public:
    bool isEmpty() const { return m_empty; }
    void setEmpty(bool empty) { m_empty = empty; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    const QMap<int, CmdDoc>& cmds() const { return m_cmds; }
    QMap<int, CmdDoc>& cmds() { return m_cmds; }
    void setCmd(const CmdDoc& cmd) { m_cmds.insert(cmd.code(), cmd); }
    // Empty title and no commands; a parsed descriptor stays non-empty.
    void clear();

private:
    bool m_empty = true;
    QString m_title;
    QMap<int, CmdDoc> m_cmds;
};

// The command, mode and parameter descriptors embedded under
// ":/assets/options/", loaded once per device model, and the texts the pages
// build from them.
class DocHelper : public QObject
{
    Q_OBJECT
public:
    // The one instance; nullptr once it was destroyed at exit.
    static DocHelper* instance();

    // Loads the main descriptor of the product and every parameter
    // descriptor of the parameter kind table.
    void init(int pid);
    // Does nothing when pid is the product loaded last, so names written into
    // the modes since then are kept.
    void addMainDoc(int pid);
    // Loads a parameter descriptor once per name for the whole run.
    void addParamDoc(const QString& name);

    // Throws the QString "Not found cmd: <code>" when the loaded main
    // descriptor lacks the command.
    CmdDoc& getCmdDoc(int code);
    void setCmdDoc(const CmdDoc& cmd);
    QString getModeName(int cmd, int mode) const;

    // Stores an empty record under an unknown name first.
    ParamDoc& getParamDoc(const QString& name);
    QString getParamTitle(const QString& name) const;
    QString getItemName(const QString& name, int code) const;

    // The names of the items whose codes share a bit with value, in code
    // order, joined by " + ".
    static QString flagNames(const QMap<int, QString>& items, int value);
    QString getFlagsText(const QString& name, int value) const;
    // The label of a key function (a mode of command 6 and its values).
    QString getKeyText(int mode, const QList<int>& values) const;

    const MainDoc& mainDoc() const { return m_main; }
    const QMap<QString, ParamDoc>& params() const { return m_params; }
    // The product whose main descriptor was loaded last, -1 before.
    int productId() const { return m_pid; }

    ~DocHelper() override;

private:
    DocHelper();
    Q_DISABLE_COPY(DocHelper)

    MainDoc m_main;
    QMap<QString, ParamDoc> m_params;
    int m_pid = -1;
};
