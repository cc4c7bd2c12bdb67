/*
 * Holds the language list from lang.json and the dictionary of one language, and looks texts up in
 * it. init() reads the list, then gets the stored key through currentLanguage() and installs it
 * through setLang(). setLang() accepts only listed keys, and it saves the key to the settings only
 * after install() has loaded the dictionary. translate() is static and reaches the single
 * instance, so it returns texts unchanged once that instance is destroyed or while the current key
 * is "zh".
 */
#include "helper/Translator.h"

#include "helper/utils/Utils.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSettings>

namespace {
bool instanceGone = false;
}

Translator::Translator() = default;

Translator::~Translator()
{
    instanceGone = true;
}

Translator* Translator::instance()
{
    // Function-local static built on first call; the flag set by the destructor makes later calls
    // return null instead of a destroyed object.
    static Translator translator;
    return instanceGone ? nullptr : &translator;
}

QString Translator::langDirPath()
{
    return Utils::appDirPath() + QStringLiteral("/lang");
}

void Translator::init()
{
    // Forces currentLanguage() to read the settings again instead of reusing the key cached by an
    // earlier init or setLang.
    m_langKeyRead = false;
    // When the stored key is not in the list, currentLanguage() yields an empty key and setLang()
    // refuses it, leaving the dictionary as it was.
    if (initLangs())
        setLang(currentLanguage().key);
}

bool Translator::checkDir(const QString& path)
{
    if (QDir(path).exists())
        return true;
    qInfo().noquote() << QStringLiteral("not found lang folder or json, check path: ") + path;
    return false;
}

bool Translator::initLangs()
{
    // A list that can no longer be read leaves none rather than the old one.
    m_languages.clear();
    const QString folder = langDirPath();
    if (!checkDir(folder))
        return false;
    QFile file(folder + QStringLiteral("/lang.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qInfo() << "Open lang.json file failure";
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        qInfo().noquote() << QStringLiteral("Parse langs list file error: ") + error.errorString();
        return false;
    }
    const QJsonValue list = doc.object().value(QStringLiteral("languages"));
    if (!list.isArray()) {
        qInfo() << "Not found language list, file may be corrupted";
        return false;
    }
    const QJsonArray array = list.toArray();
    // An entry that is not an object, or that lacks a field, adds a language with an empty title
    // or key.
    for (const QJsonValue& entry : array) {
        const QJsonObject object = entry.toObject();
        m_languages.append(Language{object.value(QStringLiteral("title")).toString(),
                                    object.value(QStringLiteral("key")).toString()});
    }
    return true;
}

bool Translator::install(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Used only for the message: ".../lang/en.json" is reported as en.
        QString key = QFileInfo(path).fileName();
        if (key.endsWith(QStringLiteral(".json")))
            key.chop(5);
        qInfo().noquote() << QStringLiteral("Open %1.json of lang folder failure.").arg(key);
        return false;
    }
    // Invalid UTF-8 becomes replacement characters instead of failing the parse.
    const QString text = QString::fromUtf8(file.readAll());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qInfo().noquote() << QStringLiteral("Parse error: ") + error.errorString();
        return false;
    }
    const QJsonValue dict = doc.object().value(QStringLiteral("dict"));
    if (!dict.isObject()) {
        qInfo() << "Not found language dictionary, file may be corrupted";
        return false;
    }
    // The old dictionary is cleared only after the new file has parsed, so a failed install keeps
    // the previous texts; non-text values become empty strings.
    m_dict.clear();
    const QJsonObject entries = dict.toObject();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        m_dict.insert(it.key(), it.value().toString());
    return true;
}

QList<Language>& Translator::languages()
{
    if (m_languages.isEmpty() && !m_emptyWarned) {
        m_emptyWarned = true;
        qWarning() << "languages is empty";
    }
    return m_languages;
}

Language Translator::currentLanguage()
{
    if (!m_langKeyRead) {
        m_langKey = QSettings().value(Settings::Lang, Settings::defaultLanguage()).toString();
        m_langKeyRead = true;
    }
    const QString& key = m_langKey;
    Language found;
    // There is no break: with duplicate keys the last matching entry wins, and no match returns a
    // default Language with empty title and key.
    for (const Language& language : languages()) {
        if (language.key == key)
            found = language;
    }
    return found;
}

Language Translator::languageInUse()
{
    const Language current = currentLanguage();
    // Without its dictionary a stored language shows the source texts.
    const QString key = current.key == m_installedKey && !current.key.isEmpty() ? current.key : QStringLiteral("zh");
    Language found{QStringLiteral("中文"), key};
    // The same last-match rule as currentLanguage(); if "zh" is not listed, the built-in title
    // stays.
    for (const Language& language : qAsConst(m_languages)) {
        if (language.key == key)
            found = language;
    }
    return found;
}

bool Translator::setLang(const QString& key)
{
    if (m_languages.isEmpty() || key.isEmpty())
        return false;
    // The key names a file: only keys of the shipped list may do so.
    bool listed = false;
    for (const Language& language : qAsConst(m_languages))
        listed = listed || language.key == key;
    if (listed && install(langDirPath() + QStringLiteral("/%1.json").arg(key))) {
        // The settings and the cache change only after a successful install, so a failed switch
        // keeps the previous language stored.
        QSettings().setValue(Settings::Lang, key);
        m_installedKey = key;
        m_langKey = key;
        m_langKeyRead = true;
        emit languageChanged();
        return true;
    }
    qInfo().noquote() << QStringLiteral("install lang failure, lang key:") << key;
    return false;
}

QString Translator::translate(const QString& text)
{
    Translator* self = instance();
    if (self == nullptr)
        return text;
    // A stored key missing from the list gives an empty key here, so the lookup goes to m_dict,
    // which is empty unless an earlier install succeeded.
    if (self->currentLanguage().key == QLatin1String("zh"))
        return text;
    const auto it = self->m_dict.constFind(text);
    // A text without an entry is shown as given.
    return it == self->m_dict.constEnd() ? text : it.value();
}
