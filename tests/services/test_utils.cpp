/*
 * Checks the Utils helpers that format labels and file names, compute margins, read settings, pick
 * the data folder, create and write files, export JSON, make random text and colours, and clear
 * layouts, button groups and lists. initTestCase points Utils at an app folder under
 * VEXO_TEST_TMP, and every path the slots expect is built from that root. The export slots replace
 * the platform save dialog with lambdas through Utils::setFileDialogs, and cleanup passes empty
 * functions after each slot. The support helpers FileSizeLimit and ModalHelper let the write slot
 * hit a size limit and let the dialog slot inspect and reject the next file dialog.
 */
#include "helper/utils/Utils.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QButtonGroup>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

#include "support/FileSizeLimit.h"
#include "support/ModalHelper.h"

namespace {

// A file that cannot be opened gives the marker <missing>, so a comparison with real content fails
// visibly instead of matching empty bytes.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// What exportToJson passed to the replaced save dialog, and how often it was called.
struct DialogCall
{
    int calls = 0;
    // Starts as a non-null value that is never dereferenced, so finding nullptr afterwards proves
    // the dialog was really handed no parent.
    QWidget* parent = reinterpret_cast<QWidget*>(1);
    QString caption, dir, filter;
};

} // namespace

class TestUtils : public QObject
{
    Q_OBJECT

    QString tmp;

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Vexo"));
        QCoreApplication::setApplicationName(QStringLiteral("VexoDevice"));
        tmp = qEnvironmentVariable("VEXO_TEST_TMP");
        if (tmp.isEmpty())
            QSKIP("run through run-test.sh");
        QDir().mkpath(tmp + QStringLiteral("/app"));
        // Utils derives the data folder and the dialogs' start folder from this app path.
        Utils::setAppDirPath(tmp + QStringLiteral("/app"));
    }

    void cleanup()
    {
        // Passing empty functions after each slot means no lambda that captures a finished slot's
        // locals stays installed.
        Utils::setFileDialogs({}, {});
    }

    void numberLabel_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("total");
        QTest::addColumn<QChar>("fill");
        QTest::addColumn<QString>("expected");
        // The index is shown one-based and padded to the digit count of the total: 0 of 12 gives
        // No.01. The width grows and is never cut, so 999 of 5 gives No.1000, and a total of 0
        // means no padding.
        QTest::newRow("first of twelve") << 0 << 12 << QChar('0') << "No.01";
        QTest::newRow("last of twelve") << 11 << 12 << QChar('0') << "No.12";
        QTest::newRow("tenth of nine grows") << 9 << 9 << QChar('0') << "No.10";
        QTest::newRow("never cut") << 999 << 5 << QChar('0') << "No.1000";
        QTest::newRow("no total") << 4 << 0 << QChar('0') << "No.5";
        QTest::newRow("space fill") << 2 << 100 << QChar(' ') << "No.  3";
    }

    void numberLabel()
    {
        QFETCH(int, index);
        QFETCH(int, total);
        QFETCH(QChar, fill);
        QFETCH(QString, expected);
        QCOMPARE(Utils::numberLabel(index, total, fill), expected);
    }

    void fileBaseName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("simple") << "u8.json" << "u8";
        QTest::newRow("two dots") << "a.b.json" << "a.b";
        // Only the last suffix is removed: a.b.json keeps a.b, and a dot inside a folder name
        // stays.
        QTest::newRow("folder kept") << "dir.d/x.json" << "dir.d/x";
        QTest::newRow("only a dot") << "." << "";
    }

    void fileBaseName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(Utils::fileBaseName(name), expected);
    }

    void fileBaseNameThrows()
    {
        // A name without a dot makes fileBaseName throw a bare C string, not a std::exception.
        try {
            Utils::fileBaseName(QStringLiteral("abc"));
            QFAIL("no exception");
        } catch (const char* text) {
            QCOMPARE(QString::fromLatin1(text), QStringLiteral("It not file name."));
        }
    }

    void margins()
    {
        // Left and right are the width times the first factor, top and bottom the width times the
        // second: 400*0.2 is 80 and 400*0.1 is 40. Below, 99*0.25 is 24.75 and 99*0.15 is 14.85,
        // giving 24 and 14.
        QCOMPARE(Utils::margins(QSize(400, 300), 0.2, 0.1), QMargins(80, 40, 80, 40));
        // Cut toward zero, and the height plays no part.
        QCOMPARE(Utils::margins(QSize(99, 5000), 0.25, 0.15), QMargins(24, 14, 24, 14));
    }

    void settingValue()
    {
        QSettings().remove(Settings::RecordShortcutPlay);
        // An unset RecordShortcutPlay falls back to the default F1; the literal key path reads the
        // same stored value, and an unknown key gives an empty string.
        QCOMPARE(Utils::settingValue(Settings::RecordShortcutPlay), QStringLiteral("F1"));
        QSettings().setValue(Settings::RecordShortcutPlay, QStringLiteral("Ctrl+F2"));
        QCOMPARE(Utils::settingValue(QStringLiteral("recordView/shortcut/play")), QStringLiteral("Ctrl+F2"));
        QCOMPARE(Utils::settingValue(QStringLiteral("no/such/key")), QString());
        QSettings().remove(Settings::RecordShortcutPlay);
    }

    void settingsStoredUnderProgramName()
    {
        {
            // The inner scope destroys the QSettings object, which writes its change to the file
            // before the file is read.
            QSettings().setValue(Settings::DebugEnable, 1);
        }
        // The file name comes from the organization and application names set in initTestCase,
        // under XDG_CONFIG_HOME.
        const QString file = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Vexo/VexoDevice.conf");
        QVERIFY2(readAll(file).contains("DebugEnable=1"), qPrintable(file));
        QSettings().remove(Settings::DebugEnable);
    }

    void dataFolder()
    {
        QCOMPARE(dataDirPath(), tmp + QStringLiteral("/app/datas"));
        // dataDirPath only computes the path; the folder is not created by asking for it.
        QVERIFY(!QFileInfo::exists(dataDirPath())); // not made in advance
    }

    void dataFolderOfReadOnlyProgram()
    {
        // The fallback when the program folder cannot hold a data folder: the user's writable app
        // data location plus datas, expected to lie under XDG_DATA_HOME.
        const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/datas");
        QVERIFY(userData.startsWith(qEnvironmentVariable("XDG_DATA_HOME")));

        // "datas" taken by a file: no data folder can be made there.
        const QString blocked = tmp + QStringLiteral("/blocked");
        QDir().mkpath(blocked);
        QFile file(blocked + QStringLiteral("/datas"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Utils::setAppDirPath(blocked);
        QCOMPARE(dataDirPath(), userData);
        Utils::setAppDirPath(tmp + QStringLiteral("/app"));

        const QString ro = tmp + QStringLiteral("/ro");
        QDir().mkpath(ro);
        // The owner may read and enter this folder but not write to it.
        QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (QFileInfo(ro).isWritable())
            QSKIP("running with rights that ignore permissions");
        // A program folder that cannot be written also falls back to userData; the app path is
        // restored before the comparison, so a failure does not leave Utils pointing at ro.
        Utils::setAppDirPath(ro);
        const QString data = dataDirPath();
        Utils::setAppDirPath(tmp + QStringLiteral("/app"));
        QCOMPARE(data, userData);
    }

    void createNewFile()
    {
        const QString dir = tmp + QStringLiteral("/new/a/b");
        // createNewFile makes the missing folders a and b, then an empty file.
        QVERIFY(Utils::createNewFile(dir, QStringLiteral("f.json")));
        QCOMPARE(readAll(dir + QStringLiteral("/f.json")), QByteArray());

        QFile file(dir + QStringLiteral("/f.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        // An existing file is truncated to empty, not kept.
        QVERIFY(Utils::createNewFile(dir, QStringLiteral("f.json")));
        QCOMPARE(readAll(dir + QStringLiteral("/f.json")), QByteArray());

        // A name that is a folder cannot be opened as a file.
        QVERIFY(!Utils::createNewFile(tmp + QStringLiteral("/new"), QStringLiteral("a")));
    }

    void exportToJson_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("written");
        QTest::newRow("suffix added") << "out" << "out.json";
        QTest::newRow("suffix kept") << "kept.json" << "kept.json";
        QTest::newRow("other suffix kept") << "other.txt" << "other.txt";
    }

    void exportToJson()
    {
        QFETCH(QString, answer);
        QFETCH(QString, written);
        DialogCall call;
        const QString dir = tmp + QStringLiteral("/export");
        QDir().mkpath(dir);
        // The replacement dialog records its arguments and answers with a path inside the export
        // folder.
        Utils::setFileDialogs({}, [&](QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
            ++call.calls;
            call.parent = parent;
            call.caption = caption;
            call.dir = start;
            call.filter = filter;
            return dir + QLatin1Char('/') + answer;
        });
        QVERIFY(Utils::exportToJson(QStringLiteral("[{\"a\":1}]")));
        QCOMPARE(call.calls, 1);
        QCOMPARE(call.parent, nullptr);
        QCOMPARE(call.caption, QStringLiteral("Save File"));
        // The data folder is not there yet: the dialog starts above it.
        QCOMPARE(call.dir, tmp + QStringLiteral("/app"));
        QCOMPARE(call.filter, QStringLiteral("Json (*.json)"));
        // A name without a suffix gets .json appended, while a name with any suffix is kept as
        // given.
        QCOMPARE(readAll(dir + QLatin1Char('/') + written), QByteArray("[{\"a\":1}]"));
    }

    void exportToJsonReplacesAndDecodes()
    {
        const QString path = tmp + QStringLiteral("/replace.json");
        Utils::setFileDialogs({}, [&](QWidget*, const QString&, const QString&, const QString&) { return path; });
        // A long text followed by a short one shows the file is replaced, not overwritten in
        // place, which would leave the tail of the first text. The std::string form is written as
        // UTF-8, so the two-byte sequence comes back unchanged.
        QVERIFY(Utils::exportToJson(std::string("a much longer first text")));
        QVERIFY(Utils::exportToJson(std::string("\"\xc3\xa9\"")));
        QCOMPARE(readAll(path), QByteArray("\"\xc3\xa9\""));
    }

    void exportToJsonCancelled()
    {
        const QString dir = tmp + QStringLiteral("/cancel");
        QDir().mkpath(dir);
        // An empty answer means the dialog was cancelled: nothing is written, neither in the
        // target folder nor in the app folder.
        Utils::setFileDialogs({}, [](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
        QVERIFY(!Utils::exportToJson(QStringLiteral("[]")));
        QVERIFY(QDir(dir).entryList(QDir::Files).isEmpty());
        QVERIFY(QDir(tmp + QStringLiteral("/app")).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    }

    void exportToJsonFailureReported()
    {
        // Into a folder that does not exist.
        Utils::setFileDialogs({}, [&](QWidget*, const QString&, const QString&, const QString&) {
            return tmp + QStringLiteral("/missing/x.json");
        });
        // Writing into a missing folder fails and does not create that folder.
        QVERIFY(!Utils::exportToJson(QStringLiteral("[]")));
        QVERIFY(!QFileInfo::exists(tmp + QStringLiteral("/missing")));

        // Onto a folder of that name.
        QDir().mkpath(tmp + QStringLiteral("/taken.json"));
        Utils::setFileDialogs({}, [&](QWidget*, const QString&, const QString&, const QString&) {
            // The answer has no suffix, so .json is appended and the target is the folder
            // taken.json; the write fails and the folder stays.
            return tmp + QStringLiteral("/taken");
        });
        QVERIFY(!Utils::exportToJson(QStringLiteral("[]")));
        QVERIFY(QFileInfo(tmp + QStringLiteral("/taken.json")).isDir());

        // Into a folder that cannot be written: the old file stays whole.
        const QString dir = tmp + QStringLiteral("/locked");
        QDir().mkpath(dir);
        QFile old(dir + QStringLiteral("/x.json"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // x.json itself keeps its write permission, so the failure and the intact old content show
        // the new text goes into a new file in the folder that then replaces x.json, not into
        // x.json opened directly.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (QFileInfo(dir).isWritable())
            QSKIP("running with rights that ignore permissions");
        Utils::setFileDialogs({}, [&](QWidget*, const QString&, const QString&, const QString&) {
            return dir + QStringLiteral("/x.json");
        });
        QVERIFY(!Utils::exportToJson(QStringLiteral("[1]")));
        QCOMPARE(readAll(dir + QStringLiteral("/x.json")), QByteArray("old"));
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The platform's dialog, given a folder that does not exist, starts in
    // the folder above with its name typed in as the file name.
    void dialogsStartInAFolderThatExists_data()
    {
        QTest::addColumn<bool>("save");
        // start is the folder passed in, shown is where the dialog opens: the nearest existing
        // folder above it, so app/datas/script opens at app.
        QTest::addColumn<QString>("start"); // under tmp
        QTest::addColumn<QString>("shown");
        QTest::newRow("save, no data folder") << true << "/app/datas" << "/app";
        QTest::newRow("open, no data folder") << false << "/app/datas" << "/app";
        QTest::newRow("save, two levels missing") << true << "/app/datas/script" << "/app";
        QTest::newRow("save, folder there") << true << "/there" << "/there";
    }

    void dialogsStartInAFolderThatExists()
    {
        QFETCH(bool, save);
        QFETCH(QString, start);
        QFETCH(QString, shown);
        QDir().mkpath(tmp + QStringLiteral("/there"));
        QVERIFY(!QFileInfo::exists(tmp + QStringLiteral("/app/datas")));
        QString directory;
        QString name = QStringLiteral("<not shown>");
        // The callback runs on the next QFileDialog shown modally, reads its folder and file name
        // field, then rejects it so the call returns an empty answer.
        ModalHelper::onNextModal<QFileDialog>([&](QFileDialog* dialog) {
            directory = dialog->directory().absolutePath();
            // If no field has this object name, name stays <not shown> and the final comparison
            // fails.
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name = edit->text();
            dialog->reject();
        });
        const QString answer = save ? Utils::getSaveFileName(nullptr, QStringLiteral("Save File"), tmp + start, QString())
                                    : Utils::getOpenFileName(nullptr, QStringLiteral("Open File"), tmp + start, QString());
        QVERIFY(answer.isEmpty());
        QCOMPARE(directory, tmp + shown);
        // The missing folder's name must not be typed into the file name field.
        QCOMPARE(name, QString());
    }

    // The disk fills while the new text is written: the old file must stay
    // as it was, and the caller must hear of it.
    void writeOntoFullDisk_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("ownerOnly");
        // Under Qt's write buffer the bytes reach the disk only at the flush.
        QTest::newRow("buffered") << 11500 << false;
        QTest::newRow("buffered, owner only") << 11500 << true;
        // 40000 bytes do not fit in the buffer, so the limit is hit while writing rather than only
        // at the flush.
        QTest::newRow("larger than the buffer") << 40000 << false;
    }

    void writeOntoFullDisk()
    {
        QFETCH(int, size);
        QFETCH(bool, ownerOnly);
        const QString dir = tmp + QStringLiteral("/full/") + QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(dir));
        const QString path = dir + QStringLiteral("/c.json");
        const QByteArray old(94, 'o');
        // The first write gives a short known content, well under the limit used below.
        QVERIFY(Utils::writeTextFile(path, QString::fromLatin1(old)));

        bool written = true;
        {
            // The limit applies only inside this scope; active() confirms it could be set, so the
            // failure below comes from the limit and not from something else.
            FileSizeLimit full(4096);
            QVERIFY(full.active());
            written = Utils::writeTextFile(path, QString(size, QLatin1Char('n')), ownerOnly);
        }
        QVERIFY(!written);
        QCOMPARE(readAll(path), old);
        // No cut temporary file left behind either.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("c.json")});

        // With room again the same write goes through.
        QVERIFY(Utils::writeTextFile(path, QString(size, QLatin1Char('n')), ownerOnly));
        QCOMPARE(readAll(path), QByteArray(size, 'n'));
    }

    void randomString()
    {
        const QString a = Utils::randomString(27);
        const QString b = Utils::randomString(27);
        QCOMPARE(a.size(), 27);
        QVERIFY(a.contains(QRegularExpression(QStringLiteral("^[0-9a-zA-Z]{27}$"))));
        // Two calls in the same millisecond must not repeat.
        QVERIFY(a != b);
        QCOMPARE(Utils::randomString(0), QString());
        // Every character of the alphabet can come up.
        QSet<QChar> seen;
        // Each of the 62 symbols, 10 digits and 26 letters of each case, is missing from 20000
        // draws with chance about (61/62)^20000, practically zero, so seen must reach all 62.
        const QString many = Utils::randomString(20000);
        for (QChar c : many)
            seen.insert(c);
        QCOMPARE(seen.size(), 62);
    }

    void randomColors()
    {
        const QList<QColor> colors = Utils::randomColors(10);
        QCOMPARE(colors.size(), 10);
        for (const QColor& c : colors)
            QCOMPARE(c.alpha(), 255);
        QVERIFY(Utils::randomColors(0).isEmpty());
        // Every run of the program starts the C library's generator alike:
        // the fill must not repeat what an earlier run gave.
        std::srand(1);
        const QList<QColor> first = Utils::randomColors(10);
        std::srand(1);
        QVERIFY(Utils::randomColors(10) != first);
    }

    void contains_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<bool>("inside");
        QTest::newRow("top left corner") << QPoint(0, 0) << true;
        QTest::newRow("bottom right corner") << QPoint(99, 49) << true;
        QTest::newRow("right of it") << QPoint(100, 10) << false;
        QTest::newRow("below it") << QPoint(10, 50) << false;
        QTest::newRow("left of it") << QPoint(-1, 10) << false;
    }

    void contains()
    {
        QFETCH(QPoint, pos);
        QFETCH(bool, inside);
        QWidget parent;
        QWidget widget(&parent);
        // The event position is in the widget's own coordinates, so the 100x50 rectangle covers x
        // 0 to 99 and y 0 to 49 wherever the widget sits in its parent.
        widget.setGeometry(30, 30, 100, 50);
        QMouseEvent event(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCOMPARE(Utils::contains(&widget, &event), inside);
    }

    void clearContainers()
    {
        QWidget host;
        auto* layout = new QHBoxLayout(&host);
        QPointer<QLabel> kept = new QLabel(&host);
        layout->addWidget(kept);
        layout->addStretch();
        // With false the items leave the layout but the widgets stay alive; the stretch item goes
        // too, so the count drops to 0.
        Utils::clearLayout(layout, false);
        QCOMPARE(layout->count(), 0);
        // Flushing deferred deletes proves nothing was scheduled for deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!kept.isNull());

        QPointer<QLabel> gone = new QLabel(&host);
        layout->addWidget(gone);
        layout->addWidget(kept);
        // With true each widget is given to deleteLater, so it survives until posted events are
        // processed.
        Utils::clearLayout(layout, true);
        QCOMPARE(layout->count(), 0);
        QVERIFY(!gone.isNull()); // deleted later, not at once
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(gone.isNull());
        QVERIFY(kept.isNull());

        QButtonGroup group;
        QPointer<QPushButton> b1 = new QPushButton(&host);
        QPointer<QPushButton> b2 = new QPushButton(&host);
        group.addButton(b1);
        group.addButton(b2);
        // clearButtonGroup deletes the buttons at once: they are null without any flush of
        // deferred deletes.
        Utils::clearButtonGroup(&group);
        QVERIFY(group.buttons().isEmpty());
        QVERIFY(b1.isNull() && b2.isNull());

        QListWidget list;
        list.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        Utils::clearListWidget(&list);
        QCOMPARE(list.count(), 0);
    }

    void defaultLanguage()
    {
        // The same locale rule Translator's test checks, here with no stored setting involved.
        const QString expected = QLocale::system().language() == QLocale::Chinese ? QStringLiteral("zh") : QStringLiteral("en");
        QCOMPARE(Settings::defaultLanguage(), expected);
    }
};

QTEST_MAIN(TestUtils)
#include "test_utils.moc"
