/*
 * Checks the translation files against the program: the English dictionary in lang/en.json is
 * parsed once, then tested for its layout and content. The program's sources and option
 * descriptors are also scanned for texts that need an English entry. translatedLiterals finds each
 * translate call and decodes its literal argument with readLiteral, and descriptorTexts pulls
 * texts out of the option descriptors. Both feed one text-to-origin map, so a missing entry is
 * reported with the file it came from. One test also drives the real Translator singleton through
 * the settings store chosen in initTestCase.
 */
#include "helper/Translator.h"
#include "helper/utils/Utils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

// Checks the language files that ship beside the program, and that the
// English dictionary has a text for everything the program translates.

namespace {

// Root of the source tree, fixed at build time; every path below is built from it.
const QString sourceDir = QStringLiteral(VEXO_SOURCE_DIR);

// A file that cannot be opened yields an empty array, which callers then treat as empty source or
// invalid JSON.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool isSourceText(const QString& text)
{
    // Texts written in ASCII are shown as they stand in every language.
    for (QChar c : text) {
        // Any code point above 0x7f marks the text as needing a dictionary entry; an empty or
        // all-ASCII text such as "[%0]" returns false.
        if (c.unicode() > 0x7f)
            return true;
    }
    return false;
}

bool hasCjk(const QString& text)
{
    for (QChar c : text) {
        // Code points U+3000 to U+9FFF count as CJK; an English value containing any of them is
        // reported.
        if (c.unicode() >= 0x3000 && c.unicode() <= 0x9fff)
            return true;
    }
    return false;
}

// Reads one C++ string literal starting at pos (after an optional prefix);
// appends its decoded text and moves pos past it.
bool readLiteral(const QString& src, int& pos, QString& out)
{
    // \G anchors the match at pos, so the literal must start exactly there; the prefix is accepted
    // but otherwise ignored.
    static const QRegularExpression prefix(QStringLiteral("\\G(u8|u|U|L)?\""));
    const QRegularExpressionMatch m = prefix.match(src, pos);
    if (!m.hasMatch())
        return false;
    int i = m.capturedEnd();
    QByteArray bytes; // escapes like \xNN are bytes of UTF-8
    while (i < src.size() && src.at(i) != QLatin1Char('"')) {
        QChar c = src.at(i);
        // A raw newline means this is not a one-line literal, so nothing is read.
        if (c == QLatin1Char('\n'))
            return false;
        if (c != QLatin1Char('\\')) {
            // Plain characters are re-encoded into the same byte buffer as the escapes, which is
            // decoded once at the end.
            bytes += QString(c).toUtf8();
            ++i;
            continue;
        }
        const QChar e = src.at(i + 1);
        i += 2;
        switch (e.unicode()) {
        case 'n': bytes += '\n'; break;
        case 't': bytes += '\t'; break;
        case 'r': bytes += '\r'; break;
        case '0': bytes += '\0'; break;
        case 'x': {
            int j = i;
            // At most two hex digits are read, so the three escapes in test row g give three bytes
            // that decode together into one character.
            while (j < src.size() && j < i + 2 && isxdigit(src.at(j).toLatin1()))
                ++j;
            bytes += char(src.mid(i, j - i).toInt(nullptr, 16));
            i = j;
            break;
        }
        case 'u': {
            bytes += QString(QChar(src.mid(i, 4).toUShort(nullptr, 16))).toUtf8();
            i += 4;
            break;
        }
        default: bytes += QString(e).toUtf8(); break;
        }
    }
    // Reaching the end without a closing quote rejects the literal and leaves pos unchanged.
    if (i >= src.size())
        return false;
    // Appending rather than replacing lets the caller join adjacent literals such as "灯" "光" into
    // one text.
    out += QString::fromUtf8(bytes);
    pos = i + 1;
    return true;
}

void skipSpace(const QString& src, int& pos)
{
    while (pos < src.size() && src.at(pos).isSpace())
        ++pos;
}

// Every literal text handed to Translator::translate in one source file.
QStringList translatedLiterals(const QString& src)
{
    // Matches both the static call and the instance()-> form; the match ends just after the
    // opening parenthesis.
    static const QRegularExpression call(
        QStringLiteral("Translator::(?:instance\\(\\)\\s*->\\s*)?translate\\s*\\("));
    static const QRegularExpression wrapper(
        QStringLiteral("\\G(?:QStringLiteral|QString::fromUtf8|QString|QLatin1String|tr)\\s*\\("));
    QStringList found;
    auto it = call.globalMatch(src);
    while (it.hasNext()) {
        int pos = it.next().capturedEnd();
        skipSpace(src, pos);
        // closing counts the parentheses that must follow the literals: one for translate itself,
        // two once a wrapper such as QStringLiteral( has been opened.
        int closing = 1;
        const QRegularExpressionMatch w = wrapper.match(src, pos);
        if (w.hasMatch()) {
            pos = w.capturedEnd();
            closing = 2;
        }
        QString text;
        bool any = false;
        // Reads as many adjacent literals as follow; a call with no literal, such as
        // translate(name), leaves any false.
        for (;;) {
            skipSpace(src, pos);
            if (!readLiteral(src, pos, text))
                break;
            any = true;
        }
        // Only a call whose whole argument is the literal.
        for (int k = 0; any && k < closing; ++k) {
            skipSpace(src, pos);
            // After the literals only closing parentheses may come, so "前" + name is skipped
            // because '+' follows the literal.
            any = pos < src.size() && src.at(pos) == QLatin1Char(')');
            ++pos;
        }
        if (any)
            found << text;
    }
    return found;
}

QJsonDocument parseDescriptor(const QString& path)
{
    QByteArray bytes = readAll(path);
    // A leading UTF-8 byte-order mark is dropped before parsing.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QJsonDocument::fromJson(bytes);
}

// Titles, mode names and choice names of every embedded descriptor.
void descriptorTexts(const QString& path, QMultiMap<QString, QString>& texts)
{
    const QJsonObject root = parseDescriptor(path).object();
    const QString name = QFileInfo(path).fileName();
    // A missing key inserts an empty string, which isSourceText later ignores.
    texts.insert(root.value(QStringLiteral("title")).toString(), name);
    const QJsonArray data = root.value(QStringLiteral("data")).toArray();
    for (const QJsonValue& entry : data) {
        const QJsonObject item = entry.toObject();
        // An item with a mode list contributes its title and each mode's name; any other item
        // contributes only its name.
        if (item.contains(QStringLiteral("mode"))) {
            texts.insert(item.value(QStringLiteral("title")).toString(), name);
            for (const QJsonValue& mode : item.value(QStringLiteral("mode")).toArray())
                texts.insert(mode.toObject().value(QStringLiteral("name")).toString(), name);
        } else {
            texts.insert(item.value(QStringLiteral("name")).toString(), name);
        }
    }
}

} // namespace

// english holds the "dict" object of en.json, filled in initTestCase, which QtTest runs before the
// other slots.
class TestLangFiles : public QObject
{
    Q_OBJECT

    QJsonObject english;

private slots:
    void initTestCase()
    {
        // Fixed organization and application names select the store that QSettings() writes in
        // shippedBesideProgram.
        QCoreApplication::setOrganizationName(QStringLiteral("Vexo"));
        QCoreApplication::setApplicationName(QStringLiteral("VexoDevice"));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(readAll(sourceDir + QStringLiteral("/lang/en.json")), &error);
        // A parse error fails here with the parser's message, before the dictionary tests read an
        // empty object.
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        english = doc.object().value(QStringLiteral("dict")).toObject();
        QVERIFY(!english.isEmpty());
    }

    void shippedBesideProgram()
    {
        // The real program folder, where the build copies lang/.
        Translator* t = Translator::instance();
        // The choice is stored before init() so the Translator starts in English, as the next
        // comparisons expect.
        QSettings().setValue(Settings::Lang, QStringLiteral("en"));
        t->init();
        QCOMPARE(t->languages().size(), 2);
        QCOMPARE(t->languages().at(0).key, QStringLiteral("zh"));
        QCOMPARE(t->languages().at(1).key, QStringLiteral("en"));
        QCOMPARE(Translator::translate(QStringLiteral("按键")), QStringLiteral("Key"));
        // Chinese can be chosen again.
        QVERIFY(t->setLang(QStringLiteral("zh")));
        // In Chinese the source text comes back unchanged.
        QCOMPARE(Translator::translate(QStringLiteral("按键")), QStringLiteral("按键"));
        QVERIFY(t->setLang(QStringLiteral("en")));
        QCOMPARE(Translator::translate(QStringLiteral("灯光")), QStringLiteral("Lighting"));
    }

    // Duplicates would be dropped silently by the reader; sorted keys keep
    // concurrent additions mergeable (tools/sort-lang.py sorts them).
    void dictionaryLayout()
    {
        const QList<QByteArray> lines = readAll(sourceDir + QStringLiteral("/lang/en.json")).split('\n');
        // Matches one "key": "value" pair per line, with escaped quotes allowed; group 1 keeps the
        // key with its quotes.
        static const QRegularExpression entry(QStringLiteral("^\\s*(\"(?:[^\"\\\\]|\\\\.)*\")\\s*:\\s*\"(?:[^\"\\\\]|\\\\.)*\",?$"));
        QStringList keys;
        // Each captured key is wrapped in brackets and parsed as JSON, so its escapes decode the
        // same way the dictionary reader decodes them.
        for (const QByteArray& line : lines) {
            const QRegularExpressionMatch m = entry.match(QString::fromUtf8(line));
            if (m.hasMatch())
                keys << QJsonDocument::fromJson("[" + m.captured(1).toUtf8() + "]").array().at(0).toString();
        }
        // The parsed object keeps one value per key, so a repeated key, or an entry on a line the
        // pattern misses, makes the counts differ.
        QCOMPARE(keys.size(), english.size());
        for (int i = 1; i < keys.size(); ++i) {
            QVERIFY2(keys.at(i - 1) != keys.at(i), qPrintable(QStringLiteral("duplicate key: ") + keys.at(i)));
            // QString ordering compares UTF-16 code units, so the file must be sorted in that
            // order.
            QVERIFY2(keys.at(i - 1) < keys.at(i),
                     qPrintable(QStringLiteral("not sorted at: ") + keys.at(i) + QStringLiteral(" (run tools/sort-lang.py)")));
        }
    }

    void englishTextsAreEnglish()
    {
        QStringList bad;
        for (auto it = english.constBegin(); it != english.constEnd(); ++it) {
            // A value fails if it is not a string, is blank after trimming, or contains CJK.
            if (!it.value().isString() || it.value().toString().trimmed().isEmpty() || hasCjk(it.value().toString()))
                bad << it.key();
        }
        QVERIFY2(bad.isEmpty(), qPrintable(QStringLiteral("no English text for: ") + bad.join(QStringLiteral(" | "))));
    }

    void literalExtraction()
    {
        const QString src = QStringLiteral(
            "a = Translator::translate(\"按键\");\n"
            "b = Translator::translate( QStringLiteral(\"灯\" \"光\") ).arg(1);\n"
            "c = Translator::translate(QString(\"[%0]\")).arg(x);\n"
            "d = Translator::translate(name);\n"
            "e = Translator::translate(\"前\" + name);\n"
            "f = Translator::instance()->translate(u8\"颜\\\"色\");\n"
            "g = Translator::translate(\"\\xe8\\x89\\xb2\");\n");
        // Rows d and e are left out: d has no literal and e continues after its literal; b joins
        // two literals and g decodes hex escapes.
        QCOMPARE(translatedLiterals(src),
                 QStringList({QStringLiteral("按键"), QStringLiteral("灯光"), QStringLiteral("[%0]"),
                              QStringLiteral("颜\"色"), QStringLiteral("色")}));
    }

    void everyTranslatedTextHasEnglish()
    {
        QMultiMap<QString, QString> texts; // text -> where it comes from
        QDirIterator sources(sourceDir + QStringLiteral("/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                             QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (sources.hasNext()) {
            const QString path = sources.next();
            ++files;
            // Each literal is recorded with its path relative to the source root, so a report
            // points at the file.
            for (const QString& text : translatedLiterals(QString::fromUtf8(readAll(path))))
                texts.insert(text, QDir(sourceDir).relativeFilePath(path));
        }
        // A wrong source root would find no files and pass with nothing checked.
        QVERIFY(files > 0);

        QDirIterator descriptors(sourceDir + QStringLiteral("/assets/options"), {QStringLiteral("*.json")}, QDir::Files,
                                 QDirIterator::Subdirectories);
        while (descriptors.hasNext())
            descriptorTexts(descriptors.next(), texts);

        QStringList missing;
        for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
            // Only texts with non-ASCII characters need an entry.
            if (isSourceText(it.key()) && !english.contains(it.key()))
                missing << QStringLiteral("%1 (%2)").arg(it.key(), it.value());
        }
        // The same text used several times in one file gives identical lines, which are reported
        // once.
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("lang/en.json lacks:\n") + missing.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestLangFiles)
#include "test_lang_files.moc"
