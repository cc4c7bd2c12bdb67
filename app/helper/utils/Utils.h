#pragma once

#include <QChar>
#include <QColor>
#include <QList>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QVariant>

#include <functional>
#include <string>

class QBoxLayout;
class QButtonGroup;
class QListWidget;
class QMouseEvent;
class QWidget;

// Keys of the settings store and their defaults. Every reader makes its own
// short-lived QSettings, so a value written anywhere is seen by the next read.
namespace Settings {
inline const QString Lang = QStringLiteral("options/lang");
inline const QString ShowToolTip = QStringLiteral("options/showtooltop");
inline const QString DebugEnable = QStringLiteral("DebugEnable");
inline const QString ShowKeyDetail = QStringLiteral("show_key_detail");
inline const QString BackupKeyboard = QStringLiteral("backupView/option/keyboard");
inline const QString BackupEncode = QStringLiteral("backupView/option/encode");
inline const QString RecordDelay = QStringLiteral("recordView/value/delay");
inline const QString RecordEnabledKey = QStringLiteral("recordView/enabled/key");
inline const QString RecordEnabledMouse = QStringLiteral("recordView/enabled/mouse");
inline const QString RecordEnabledTrack = QStringLiteral("recordView/enabled/track");
inline const QString RecordEnabledDelayImmutable = QStringLiteral("recordView/enabled/delayImmutable");
inline const QString RecordShortcutPlay = QStringLiteral("recordView/shortcut/play");

constexpr int ShowToolTipDefault = 1;
constexpr int DebugEnableDefault = 0;
constexpr int ShowKeyDetailDefault = 1;
constexpr int RecordDelayDefault = 35;
constexpr int RecordEnabledDefault = 0;       // every "recordView/enabled/..." key
inline const QString RecordShortcutPlayDefault = QStringLiteral("F1");

// "zh" on a Chinese system, "en" anywhere else.
QString defaultLanguage();

// The one default of a key, shared by whoever reads it (the recorder and its
// options row must agree); an invalid value for a key without one.
QVariant defaultValue(const QString& key);
} // namespace Settings

// Version written into backup files.
inline const QString BackupVersion = QStringLiteral("1.0");
// File name of the default local script collection.
inline const QString DefaultScriptFile = QStringLiteral("default.json");

// The data folder: "datas" in the program's folder.
QString dataDirPath();

class Utils
{
public:
    // Question asked by a file dialog: parent, caption, start folder, filter.
    // Returns the chosen path, or an empty text when cancelled.
    using FileDialog = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;

    // The program's folder: where "lang", "logo.png" and "datas" are looked for.
    static QString appDirPath();
    // Points the program's folder elsewhere (tests); an empty path restores it.
    static void setAppDirPath(const QString& path);

    // Every open and save dialog of the program goes through these two, so a
    // test can answer them. An empty function restores the platform dialog.
    // The dialog starts in dir, or in its nearest folder that exists.
    static void setFileDialogs(FileDialog open, FileDialog save);
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);

    // path when it is a folder, else the nearest folder above it that is.
    static QString existingFolder(const QString& path);

    static QString numberLabel(int index, int total = 0, QChar fill = QLatin1Char('0'));
    // Throws the plain string "It not file name." when name holds no ".".
    static QString fileBaseName(const QString& name);
    // Appends ".json" to a path whose file name has no suffix.
    static QString withJsonSuffix(const QString& path);

    static bool createNewFile(QString dir, QString name);
    // cancelled, when given, tells a declined dialog from a failed write.
    static bool exportToJson(const std::string& text, bool* cancelled = nullptr);
    static bool exportToJson(const QString& text, bool* cancelled = nullptr);
    // Every file the program saves goes through writeFile: the file at path
    // is replaced only once all bytes are on disk, else it stays as it was.
    // ownerOnly: readable by the user alone.
    static bool writeFile(const QString& path, const QByteArray& bytes, bool ownerOnly = false);
    // The text as UTF-8, through writeFile.
    static bool writeTextFile(const QString& path, const QString& text, bool ownerOnly = false);

    static QList<QColor> randomColors(int count);
    static QString randomString(int length);

    static QString settingValue(const QString& key);

    static bool contains(QWidget* widget, QMouseEvent* event);
    static QMargins margins(const QSize& size, double horizontal, double vertical);

    static void clearButtonGroup(QButtonGroup* group);
    static void clearLayout(QBoxLayout* layout, bool deleteWidgets);
    static void clearListWidget(QListWidget* list);
    // The size of a row that spans a list: a one-column list stretches its
    // rows to the visible width, while a width of the row's own (the list's,
    // frame and scroll bar included) made it wider than the view and gave
    // the list a horizontal scroll bar.
    static QSize listRowSize(int height) { return QSize(0, height); }
};
