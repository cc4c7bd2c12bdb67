/*
 * Gathers file, folder, dialog, label, random, settings and widget-clearing helpers. The program
 * folder and both file dialogs sit in function-local statics that tests can replace, and every
 * dialog starts in a folder that exists. Every file write goes through QSaveFile, so a target is
 * replaced only by a complete file.
 */
#include "helper/utils/Utils.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

namespace {

// An empty value means the application's own folder is used.
QString& appDirOverride()
{
    static QString path;
    return path;
}

// An empty function here means the platform dialog is shown.
Utils::FileDialog& openDialog()
{
    static Utils::FileDialog dialog;
    return dialog;
}

Utils::FileDialog& saveDialog()
{
    static Utils::FileDialog dialog;
    return dialog;
}

bool isWritableDir(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

} // namespace

QString Settings::defaultLanguage()
{
    return QLocale::system().language() == QLocale::Chinese ? QStringLiteral("zh") : QStringLiteral("en");
}

QVariant Settings::defaultValue(const QString& key)
{
    // A key left out of this table reads back as an invalid QVariant. All four "enabled" record
    // keys share one default.
    static const QHash<QString, QVariant> defaults = {
        {ShowToolTip, ShowToolTipDefault},
        {DebugEnable, DebugEnableDefault},
        {ShowKeyDetail, ShowKeyDetailDefault},
        {RecordDelay, RecordDelayDefault},
        {RecordEnabledKey, RecordEnabledDefault},
        {RecordEnabledMouse, RecordEnabledDefault},
        {RecordEnabledTrack, RecordEnabledDefault},
        {RecordEnabledDelayImmutable, RecordEnabledDefault},
        {RecordShortcutPlay, RecordShortcutPlayDefault},
    };
    return defaults.value(key);
}

QString dataDirPath()
{
    const QString appDir = Utils::appDirPath();
    const QString data = appDir + QStringLiteral("/datas");
    // "datas" is kept when it is writable, or when it is missing but the program folder is
    // writable, so it can still be created there.
    if (isWritableDir(data) || (!QFileInfo::exists(data) && isWritableDir(appDir)))
        return data;
    // An installed copy lives in a folder the user cannot write to.
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // With no user location to fall back on, the program folder's path is returned even though it
    // cannot be written.
    if (user.isEmpty())
        return data;
    return user + QStringLiteral("/datas");
}

QString Utils::appDirPath()
{
    if (!appDirOverride().isEmpty())
        return appDirOverride();
    return QCoreApplication::applicationDirPath();
}

void Utils::setAppDirPath(const QString& path)
{
    appDirOverride() = path;
}

void Utils::setFileDialogs(FileDialog open, FileDialog save)
{
    openDialog() = std::move(open);
    saveDialog() = std::move(save);
}

QString Utils::existingFolder(const QString& path)
{
    // A dialog given a folder that does not exist takes its last part for a
    // file name: start in the nearest folder that is there instead.
    QString folder = QDir::cleanPath(QDir(path).absolutePath());
    // Walks up one level at a time: for "/a/b/c" with only "/a" present, "/a/b" and then "/a" are
    // tried. At the root the parent equals the path itself, so home is used instead.
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).path();
        if (up == folder)
            return QDir::homePath();
        folder = up;
    }
    return folder;
}

QString Utils::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    const QString start = existingFolder(dir);
    // A function set by setFileDialogs takes the place of the platform dialog.
    if (openDialog())
        return openDialog()(parent, caption, start, filter);
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

QString Utils::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    const QString start = existingFolder(dir);
    if (saveDialog())
        return saveDialog()(parent, caption, start, filter);
    QFileDialog dialog(parent, caption, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds the suffix itself, before it asks whether to replace
    // a file of that name; added afterwards it would replace one unasked.
    if (filter.contains(QLatin1String("*.json")))
        dialog.setDefaultSuffix(QStringLiteral("json"));
    // A cancelled dialog gives an empty text, as the FileDialog contract expects.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString Utils::numberLabel(int index, int total, QChar fill)
{
    // The width is the digit count of total, so total 120 and index 4 give "No.005". A total of 0
    // has one digit, so no padding shows.
    const int width = QString::number(total).size();
    return QStringLiteral("No.%1").arg(index + 1, width, 10, fill);
}

QString Utils::fileBaseName(const QString& name)
{
    // The last dot is used, so "a.b.json" gives "a.b", and ".json" gives an empty name.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        throw "It not file name.";
    return name.left(dot);
}

QString Utils::withJsonSuffix(const QString& path)
{
    // An empty path, as from a cancelled dialog, stays empty. "x.txt" keeps its own suffix, and
    // "out" becomes "out.json".
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QStringLiteral(".json");
}

bool Utils::createNewFile(QString dir, QString name)
{
    // The result of mkpath is not checked here; when the folder cannot be made, the open below
    // fails and false is returned.
    if (!QDir(dir).exists()) {
        qInfo().noquote() << QStringLiteral("路径不存在，创建该路径:") << dir;
        QDir().mkpath(dir);
    }
    QFile file(QStringLiteral("%1/%2").arg(dir, name));
    // Truncate empties a file that already exists.
    const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.close();
    return ok;
}

bool Utils::writeTextFile(const QString& path, const QString& text, bool ownerOnly)
{
    return writeFile(path, text.toUtf8(), ownerOnly);
}

bool Utils::writeFile(const QString& path, const QByteArray& bytes, bool ownerOnly)
{
    // An empty path fails without touching the disk.
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Before the first byte, so the text is never readable by others.
    bool written = !ownerOnly || file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    written = written && file.write(bytes) == bytes.size();
    // A short file's bytes wait in the buffer: a full disk shows only when
    // they are flushed, and commit() would still put the cut file in place.
    written = written && file.flush();
    if (!written) {
        qWarning().noquote() << "Writing" << path << "failed:" << file.errorString();
        // Once writing is cancelled, commit discards the temporary file and returns false, so the
        // old file at path stays untouched.
        file.cancelWriting();
        file.commit();
        return false;
    }
    // The temporary file is moved into place only here, and the result of that move is the result
    // of the whole write.
    return file.commit();
}

bool Utils::exportToJson(const std::string& text, bool* cancelled)
{
    return exportToJson(QString::fromUtf8(text.data(), int(text.size())), cancelled);
}

bool Utils::exportToJson(const QString& text, bool* cancelled)
{
    QString path = getSaveFileName(nullptr, QStringLiteral("Save File"), dataDirPath(), QStringLiteral("Json (*.json)"));
    // Set from the dialog alone: a chosen path whose write fails leaves cancelled false and
    // returns false.
    if (cancelled)
        *cancelled = path.isEmpty();
    if (!path.isEmpty()) {
        // The platform dialog has already added the suffix for the json filter; this covers
        // dialogs set for tests.
        path = withJsonSuffix(path);
        if (writeTextFile(path, text))
            return true;
    }
    qDebug() << "open json file failed!";
    return false;
}

QList<QColor> Utils::randomColors(int count)
{
    // Seeded afresh in every run, unlike the C library's generator.
    QRandomGenerator* generator = QRandomGenerator::global();
    QList<QColor> colors;
    for (int i = 0; i < count; ++i) {
        // The order of the draws only decides which random value goes to which channel. Every
        // color is opaque, and a count of zero or less gives an empty list.
        const int blue = generator->bounded(256);
        const int green = generator->bounded(256);
        const int red = generator->bounded(256);
        colors.append(QColor(red, green, blue, 255));
    }
    return colors;
}

QString Utils::randomString(int length)
{
    static const QString alphabet =
        QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The result fills password fields: it must not be guessable.
    QRandomGenerator* generator = QRandomGenerator::system();
    QString result;
    // qMax keeps reserve from getting a negative size. A negative length also skips the loop and
    // gives an empty text.
    result.reserve(qMax(length, 0));
    for (int i = 0; i < length; ++i)
        result.append(alphabet.at(int(generator->bounded(quint32(alphabet.size())))));
    return result;
}

QString Utils::settingValue(const QString& key)
{
    // The stored value comes first, then the key's default. A key with neither gives an empty
    // text.
    return QSettings().value(key, Settings::defaultValue(key)).toString();
}

bool Utils::contains(QWidget* widget, QMouseEvent* event)
{
    // The event's position is compared with the widget's own rectangle, so it must be in that
    // widget's coordinates.
    return widget->rect().contains(event->pos());
}

QMargins Utils::margins(const QSize& size, double horizontal, double vertical)
{
    // Each margin is a fraction of the width, truncated: width 200 at 0.1 gives 20.
    const int h = int(size.width() * horizontal);
    const int v = int(size.width() * vertical);
    return QMargins(h, v, h, v);
}

void Utils::clearButtonGroup(QButtonGroup* group)
{
    const QList<QAbstractButton*> buttons = group->buttons();
    for (QAbstractButton* button : buttons) {
        // The button leaves the group and then its parent before it is deleted, so neither keeps a
        // pointer to it.
        group->removeButton(button);
        button->setParent(nullptr);
        delete button;
    }
}

void Utils::clearLayout(QBoxLayout* layout, bool deleteWidgets)
{
    // takeAt(0) is repeated until it returns null, which empties the layout. Widgets are deleted
    // later through the event loop, so a widget whose own signal led here outlives the call.
    // Without deleteWidgets they stay with their parent.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (deleteWidgets) {
            if (QWidget* widget = item->widget())
                widget->deleteLater();
        }
        delete item;
    }
}

void Utils::clearListWidget(QListWidget* list)
{
    // takeItem returns null once the list is empty, which ends the loop.
    while (QListWidgetItem* item = list->takeItem(0))
        delete item;
}
