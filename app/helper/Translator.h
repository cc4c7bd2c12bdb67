#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// One entry of the language list.
struct Language
{
    QString title; // shown in the language choice
    QString key;   // the dictionary's file name without ".json"
};

// The languages read from "lang/lang.json" beside the program and the
// dictionary of the chosen one. Source texts are Chinese: the key "zh"
// shows them unchanged.
class Translator : public QObject
{
    Q_OBJECT
public:
    // The one instance; nullptr once it was destroyed at exit.
    static Translator* instance();

    // Reads the language list and the stored language again, and installs it.
    void init();
    bool initLangs();
    bool checkDir(const QString& path);
    bool install(const QString& path);
    QList<Language>& languages();
    Language currentLanguage();
    // The language the texts are shown in: the stored one once its
    // dictionary is installed, else the source language (key "zh"), whose
    // title is "中文" when the list does not name it.
    Language languageInUse();
    bool setLang(const QString& key);

    static QString translate(const QString& text);

    // Folder of the language files: "lang" in the program's folder.
    static QString langDirPath();

    ~Translator() override;

signals:
    void languageChanged();

private:
    Translator();
    Q_DISABLE_COPY(Translator)

    QList<Language> m_languages;
    QMap<QString, QString> m_dict;
    // Whose dictionary m_dict holds; empty before the first install.
    QString m_installedKey;
    bool m_emptyWarned = false;
    // The stored language key, read once: every translated text asks for it.
    QString m_langKey;
    bool m_langKeyRead = false;
};
