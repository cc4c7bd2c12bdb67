/*
 * Keeps a collection of local scripts read from a JSON file and writes it back. Reading is load()
 * for the bytes, then parse(). parse() first uses findScripts to find the span of each script
 * object and parses each span by itself; if the scan or any piece fails, it parses the whole text
 * instead. m_generation goes up whenever the list is replaced. Edits mark the collection unsaved
 * through saveChanged. Script numbers follow their position: parse and create assign the index,
 * and remove renumbers.
 */
#include "helper/LocalScript/LocalScriptManager.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <memory>
#include <utility>
#include <vector>
#include <sstream>

#include "helper/Translator.h"
#include "helper/utils/Utils.h"

namespace {

// The text of a newly created default file: a null scripts list and a title.
const char* const DefaultCollection = "{\"scripts\":null,\"title\":\"Default collection\"}";
const QString FileFilter = QStringLiteral("Json (*.json)");

// A collection read as one JSON tree takes many times its file's size
// (20,000 scripts: well over a gigabyte), so the scripts are parsed one at
// a time. The quick scan below only finds where each script's text begins
// and ends; whatever it does not follow (comments, a root it cannot walk,
// a "scripts" key twice) sends the whole text to the ordinary parser.
constexpr size_t NotFound = std::string::npos;

// Only the four JSON whitespace characters are skipped; at the end it returns t.size(), not
// NotFound.
size_t skipBlanks(const std::string& t, size_t i)
{
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r'))
        ++i;
    return i;
}

// One past the string that starts at i.
size_t skipString(const std::string& t, size_t i)
{
    // A backslash skips the next character, so in "a\"b" the escaped quote does not end the
    // string. An unterminated string gives NotFound.
    for (++i; i < t.size(); ++i) {
        if (t[i] == '\\')
            ++i;
        else if (t[i] == '"')
            return i + 1;
    }
    return NotFound;
}

// One past the value that starts at i.
size_t skipValue(const std::string& t, size_t i)
{
    if (i >= t.size())
        return NotFound;
    if (t[i] == '"')
        return skipString(t, i);
    // Numbers, true, false and null end at the first delimiter or blank and are not checked here.
    // They stay in the rest text, which the full parser judges.
    if (t[i] != '{' && t[i] != '[') {
        while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' && t[i] != '/' && t[i] != ' '
               && t[i] != '\t' && t[i] != '\n' && t[i] != '\r')
            ++i;
        return i;
    }
    int depth = 0;
    while (i < t.size()) {
        const char c = t[i];
        // Strings are skipped whole, so brackets inside them are not counted.
        if (c == '"') {
            i = skipString(t, i);
            if (i == NotFound)
                return NotFound;
            continue;
        }
        // A slash outside a string starts a comment the scan does not follow, so the caller falls
        // back.
        if (c == '/')
            return NotFound;
        // Braces and brackets count alike; how they pair is left to the parser of the span.
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 0)
                return i + 1;
        }
        ++i;
    }
    return NotFound;
}

// Each pair holds the begin offset and the one-past-end offset of a script object in the text.
struct ScriptSpans {
    size_t open = NotFound;  // the '[' of "scripts"
    size_t close = NotFound; // its ']'
    std::vector<std::pair<size_t, size_t>> scripts;
};

// False when the quick scan cannot vouch for the text's shape.
bool findScripts(const std::string& t, ScriptSpans& spans)
{
    size_t i = skipBlanks(t, 0);
    if (i >= t.size() || t[i] != '{')
        return false;
    i = skipBlanks(t, i + 1);
    // "{}" is accepted with open still NotFound, so parse() still takes the full path.
    if (i < t.size() && t[i] == '}')
        return true;
    while (i < t.size()) {
        if (t[i] != '"')
            return false;
        const size_t keyEnd = skipString(t, i);
        if (keyEnd == NotFound)
            return false;
        const bool isScripts = t.compare(i, keyEnd - i, "\"scripts\"") == 0;
        i = skipBlanks(t, keyEnd);
        if (i >= t.size() || t[i] != ':')
            return false;
        i = skipBlanks(t, i + 1);
        // A second "scripts" key sends the text to the full parser.
        if (isScripts && spans.open != NotFound)
            return false;
        // A scripts value that is not an array, such as null, is skipped like any other value and
        // leaves open unset.
        if (isScripts && i < t.size() && t[i] == '[') {
            spans.open = i;
            i = skipBlanks(t, i + 1);
            while (i < t.size() && t[i] != ']') {
                // Objects only: their end is certain, a bare word's is not.
                if (t[i] != '{')
                    return false;
                const size_t end = skipValue(t, i);
                if (end == NotFound)
                    return false;
                spans.scripts.emplace_back(i, end);
                i = skipBlanks(t, end);
                if (i < t.size() && t[i] == ',')
                    i = skipBlanks(t, i + 1);
                else if (i >= t.size() || t[i] != ']')
                    return false;
            }
            // The text ended before the closing ']'.
            if (i >= t.size())
                return false;
            // close is the index of ']', so text.substr(close) begins with it.
            spans.close = i;
            ++i;
        } else {
            i = skipValue(t, i);
            if (i == NotFound)
                return false;
        }
        i = skipBlanks(t, i);
        if (i < t.size() && t[i] == ',')
            i = skipBlanks(t, i + 1);
        else
            return i < t.size() && t[i] == '}';
    }
    return false;
}

} // namespace

LocalScriptManager* LocalScriptManager::instance()
{
    // Allocated on first call; the static holds only the pointer, so the manager is not destroyed
    // at exit.
    static LocalScriptManager* manager = new LocalScriptManager;
    return manager;
}

LocalScriptManager::LocalScriptManager()
    : m_saved(true)
    , m_folder(dataDirPath() + QStringLiteral("/script"))
    , m_path(m_folder + QLatin1Char('/') + DefaultScriptFile)
{
}

QString LocalScriptManager::defaultFilePath() const
{
    return m_folder + QLatin1Char('/') + DefaultScriptFile;
}

bool LocalScriptManager::load(std::string& text, const QString& path)
{
    QFile file(path);
    // On failure the text is left untouched.
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "open json file failed!";
        return false;
    }
    // Straight into the text: a second copy of a large file is its size
    // again.
    const qint64 size = file.size();
    // Sequential devices, and files reporting size 0, are read with readAll.
    if (file.isSequential() || size <= 0) {
        const QByteArray bytes = file.readAll();
        text.assign(bytes.constData(), size_t(bytes.size()));
        return true;
    }
    text.resize(size_t(size));
    const qint64 got = file.read(&text[0], size);
    // A short read shrinks the text to the bytes read. A failed read (-1) leaves it empty but
    // still returns true, and parse then refuses it.
    text.resize(size_t(qMax<qint64>(0, got)));
    return true;
}

bool LocalScriptManager::parse(const std::string& text)
{
    ScriptSpans spans;
    if (findScripts(text, spans) && spans.open != NotFound) {
        // The rest of the file with an empty scripts array: its title, and
        // the proof that it is well formed.
        Json::Value root;
        // For {"title":"T","scripts":[{..},{..}]} this gives {"title":"T","scripts":[]}:
        // everything up to '[' plus everything from ']'.
        const std::string rest = text.substr(0, spans.open + 1) + text.substr(spans.close);
        if (Vexo::asJsonCpp(rest, root) && root.isObject()) {
            const Json::Value& scripts = Vexo::member(root, "scripts");
            QList<LocalScript> read;
            read.reserve(int(spans.scripts.size()));
            // An empty array here confirms that the key the scan found is the one the parser sees.
            bool ok = scripts.isArray() && scripts.empty();
            // In place: a copy of each script's text costs more than its parse.
            const Json::CharReaderBuilder builder;
            const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
            for (const auto& span : spans.scripts) {
                Json::Value entry;
                std::string errors;
                try {
                    // Parses straight from pointers into the text with one shared reader. Any
                    // error text counts as failure.
                    ok = ok && reader->parse(text.data() + span.first, text.data() + span.second, &entry, &errors)
                        && errors.empty();
                } catch (const std::exception&) {
                    ok = false; // nested too deep; the whole read below says so
                }
                // One bad script abandons the whole fast path. Nothing has been committed yet, so
                // the full parse below starts from the same state.
                if (!ok)
                    break;
                read.append(LocalScript(read.size()));
                read.last().fromJson(entry);
            }
            // Title and scripts are replaced only when every span was read.
            if (ok) {
                m_title = Vexo::readString(root, "title");
                m_scripts.swap(read);
                ++m_generation;
                return true;
            }
        }
    }

    Json::Value root;
    // Returns before m_title or m_scripts are touched, which keeps the promise made in openFile.
    if (!Vexo::asJsonCpp(text, root) || !root.isObject()) {
        qWarning() << "not a script collection";
        return false;
    }
    m_title = Vexo::readString(root, "title");
    m_scripts.clear();
    ++m_generation;
    const Json::Value& scripts = Vexo::member(root, "scripts");
    if (scripts.isArray()) {
        for (Json::ArrayIndex i = 0; i < scripts.size(); ++i) {
            LocalScript script(static_cast<int>(i));
            const Json::Value& entry = scripts[i];
            // A non-object entry still becomes a script, read from null, so later entries keep
            // their numbers.
            script.fromJson(entry.isObject() ? entry : Json::Value(Json::nullValue));
            m_scripts.append(script);
        }
    }
    return true;
}

void LocalScriptManager::watchScripts()
{
    for (LocalScript& script : m_scripts)
        connect(&script, &Vexo::Script::valueChanged, this, [this] { emit saveChanged(false); });
}

void LocalScriptManager::ensureLoaded()
{
    // init() sets m_loaded first, even when it fails, so a refused file is not tried again.
    if (!m_loaded)
        init();
}

bool LocalScriptManager::init()
{
    m_loaded = true;
    if (QFileInfo(m_path).isFile()) {
        std::string text;
        if (!load(text, m_path)) {
            // Unreadable: an empty collection, as for a new file.
            m_title.clear();
            m_scripts.clear();
            return true;
        }
        if (!parse(text)) {
            // Keep what is in memory, and never overwrite that file unasked.
            qWarning() << "refused to open" << m_path << "as a script collection";
            // Remembered for takeRefusedFile. Clearing m_path makes a later write() ask for a
            // target.
            m_refusedFile = m_path;
            m_path.clear();
            return false;
        }
        watchScripts();
        return true;
    }

    m_title.clear();
    m_scripts.clear();
    // When something already exists at the default path, nothing is created.
    if (QFileInfo::exists(defaultFilePath()))
        return true;
    // Writes DefaultCollection to disk; memory keeps the cleared, empty collection.
    if (!Utils::createNewFile(m_folder, DefaultScriptFile)) {
        qDebug() << "failure to create new file!";
        return false;
    }
    return createDefaultFile();
}

QString LocalScriptManager::takeRefusedFile()
{
    QString file;
    // Returns and clears the path, so each refusal is reported once.
    file.swap(m_refusedFile);
    return file;
}

bool LocalScriptManager::createDefaultFile()
{
    if (!Utils::writeFile(defaultFilePath(), QByteArray(DefaultCollection))) {
        qDebug() << "open json file failed!";
        return false;
    }
    return true;
}

bool LocalScriptManager::openFile(bool* cancelled)
{
    const QString chosen = Utils::getOpenFileName(nullptr, QStringLiteral("Open File"), m_folder, FileFilter);
    // cancelled is true only for a declined dialog; a load or parse failure returns false with it
    // false.
    if (cancelled)
        *cancelled = chosen.isEmpty();
    if (chosen.isEmpty())
        return false;

    std::string text;
    if (!load(text, chosen))
        return false;
    // parse() changes nothing when the file is not a collection.
    if (!parse(text)) {
        qWarning() << "refused to open" << chosen << "as a script collection";
        return false;
    }
    // The path and saved state change only after a successful parse.
    m_path = chosen;
    m_loaded = true;
    m_saved = true;
    emit saveChanged(true);
    watchScripts();
    return true;
}

void LocalScriptManager::newFile()
{
    m_loaded = true;
    ++m_generation;
    // Marked saved although nothing is on disk; the empty path makes the first write() ask for a
    // file.
    m_saved = true;
    m_scripts.clear();
    m_title = Translator::translate(QStringLiteral("未命名"));
    m_path.clear();
}

void LocalScriptManager::toJson(std::string& text) const
{
    Json::Value root(Json::objectValue);
    // An empty list is written as null, like the default file.
    if (m_scripts.isEmpty()) {
        root["scripts"] = Json::Value(Json::nullValue);
    } else {
        Json::Value list(Json::arrayValue);
        for (const LocalScript& script : m_scripts)
            list.append(script.toJson());
        root["scripts"] = list;
    }
    root["title"] = m_title.toStdString();

    Json::StreamWriterBuilder builder;
    // An empty indentation gives compact output without line breaks.
    builder["indentation"] = "";
    std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
    std::ostringstream out;
    writer->write(root, &out);
    text = out.str();
}

bool LocalScriptManager::write(bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    QString target = m_path;
    if (target.isEmpty()) {
        target = Utils::getSaveFileName(nullptr, QStringLiteral("Save File"), m_folder, FileFilter);
        if (target.isEmpty()) {
            if (cancelled)
                *cancelled = true;
            return false;
        }
        // A chosen name gets the JSON suffix; a known path is used unchanged.
        target = Utils::withJsonSuffix(target);
    }
    std::string text;
    toJson(text);
    if (!Utils::writeFile(target, QByteArray(text.data(), int(text.size())))) {
        qDebug() << "open json file failed!";
        qWarning() << "script collection not saved:" << target;
        return false;
    }
    // The target becomes the path only after a successful write.
    m_path = target;
    setSaved(true);
    return true;
}

LocalScript* LocalScriptManager::create()
{
    // The number is the current size, which matches its position. The returned pointer is into
    // m_scripts, so later changes to the list can invalidate it.
    LocalScript script(m_scripts.size());
    script.setName(Translator::translate(QStringLiteral("未命名")));
    script.setNote(Translator::translate(QStringLiteral("这是一个脚本备注")));
    m_scripts.append(script);
    m_saved = false;
    emit saveChanged(false);
    return &m_scripts.last();
}

void LocalScriptManager::renumber()
{
    for (int i = 0; i < m_scripts.size(); ++i)
        m_scripts[i].setNumber(i);
}

void LocalScriptManager::remove(int number)
{
    // Walks backwards so removeAt does not skip the next element. Every script with that number
    // goes, then numbers close up: removing 1 from 0,1,2 leaves 0,1. The collection is marked
    // unsaved even when nothing matched.
    for (int i = m_scripts.size() - 1; i >= 0; --i) {
        if (m_scripts.at(i).number() == number)
            m_scripts.removeAt(i);
    }
    renumber();
    m_saved = false;
    emit saveChanged(false);
}

void LocalScriptManager::setScript(const LocalScript& script)
{
    // Every element with the same number is replaced, with one saveChanged per match; with no
    // match nothing changes.
    for (LocalScript& element : m_scripts) {
        if (element.number() == script.number()) {
            element = script;
            m_saved = false;
            emit saveChanged(false);
        }
    }
}

void LocalScriptManager::setTitle(const QString& title)
{
    m_title = title;
    m_saved = false;
    emit saveChanged(false);
}

void LocalScriptManager::setSaved(bool state)
{
    m_saved = state;
    emit saveChanged(state);
}

void LocalScriptManager::search(const QString& text, QList<LocalScript>& found) const
{
    found.clear();
    for (const LocalScript& script : m_scripts) {
        // A case-insensitive substring match on the name; an empty text matches every script.
        // found receives copies.
        if (script.name().contains(text, Qt::CaseInsensitive))
            found.append(script);
    }
}

LocalScript* LocalScriptManager::script(int number)
{
    for (LocalScript& element : m_scripts) {
        // First script with that number, or nullptr when none has it.
        if (element.number() == number)
            return &element;
    }
    return nullptr;
}
