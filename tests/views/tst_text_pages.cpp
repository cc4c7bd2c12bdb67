/*
 * Qt Test cases for the pages that list device texts and values (passwords, strings and touch
 * keys), plus the main window's menu order. Each case opens a simulated device with openDevice,
 * builds a page over it, and drives rows through their icons or dialogs. It then checks both what
 * the page shows and what the simulated device stored or was sent. Modal dialogs and message boxes
 * are answered ahead of time with whenModal and answerBox, so the click that raises them does not
 * block. cleanup closes the device and resets the global string encoding mode after every case,
 * since both outlive a single test.
 */
#include <QtTest>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

#include "PageFixture.h"
#include "component/Icon.h"
#include "component/NumberSlider.h"
#include "component/TextLine.h"
#include "component/TextManage.h"
#include "helper/manager/PasswordManager.h"
#include "support/StoredState.h"
#include "view/MainWindow.h"
#include "view/OptionByteView.h"
#include "view/PageRows.h"
#include "view/PaletteView.h"
#include "view/PasswordView.h"
#include "view/StringView.h"
#include "view/TouchView.h"

using namespace viewtest;
using namespace pagetest;

namespace {

// Reads device bytes as UTF-8 so stored texts can be compared with QStrings; an empty Bytes gives
// an empty string.
QString textOf(const sim::Bytes& bytes)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

// Confirms the row's edit dialog with text; tells whether it was masked.
void editRow(TextLine* row, const QString& text, bool* masked = nullptr)
{
    // Registered before the click because the dialog opens modally and blocks it; the handler
    // fills the dialog's line edit, records whether its echo mode is Password, and presses OK.
    whenModal("StringEditDialog", [text, masked](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>();
        if (masked)
            *masked = edit->echoMode() == QLineEdit::Password;
        edit->setText(text);
        clickOk(w);
    });
    row->editIcon()->click();
}

// Every log line, whatever its level.
QStringList& logLines()
{
    // Function-local static so the free handler keepLine can reach it; passwordSession clears it
    // before each session.
    static QStringList lines;
    return lines;
}

void keepLine(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logLines() << message;
}

QStringList labelTexts(QWidget* page)
{
    QStringList texts;
    for (QLabel* label : page->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// Counts the 0x0C commands whose fourth byte is zero, which these tests treat as string reads; the
// other 0x0C commands are writes.
int stringReads(sim::Device& dev)
{
    int reads = 0;
    for (const sim::Bytes& w : dev.writesOf(0x0C))
        reads += w[3] == 0 ? 1 : 0;
    return reads;
}

} // namespace

class TestTextPages : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        closeDevice();
        // The encoding mode is global to Vexo::String, so a case that stops with mode 1 would
        // otherwise change how later cases read strings.
        Vexo::String::setEncodingMode(0);
    }

    // The pages stand in the menu in the order of the device's list.
    void mainWindowMenu()
    {
        sim::Profile p;
        // The menu is expected to follow supportList's order, so a page's position comes from the
        // device, not from a fixed table.
        p.supportList = {252, 12, 10, 17, 11};
        openDevice(p);
        MainWindow window;
        window.render();
        const QStringList labels {"选项字节", "字符串", "触摸", "调色板", "密码"};
        // At least five entries, since the menu may carry more after the five pages checked here.
        QVERIFY(window.menu()->count() >= labels.size());
        for (int i = 0; i < labels.size(); ++i)
            QCOMPARE(window.menu()->item(i)->data(Qt::UserRole + 1).toString(), labels.at(i));
        QVERIFY(qobject_cast<OptionByteView*>(window.pages()->widget(0)));
        QVERIFY(qobject_cast<StringView*>(window.pages()->widget(1)));
        QVERIFY(qobject_cast<TouchView*>(window.pages()->widget(2)));
        QVERIFY(qobject_cast<PaletteView*>(window.pages()->widget(3)));
        QVERIFY(qobject_cast<PasswordView*>(window.pages()->widget(4)));
    }

    // A whole edit session: nothing of a password reaches the screen or the
    // log. Items stand at numbers 0, 3, 6...: rows are found by number.
    void passwordSession()
    {
        // The second argument of 3 spaces item numbers by three, so row 1 carries id 3 and rows
        // cannot be found by their index alone.
        sim::Device& dev = openDevice(sim::Profile(), 3);
        logLines().clear();
        // Installed before the page exists and restored only after its scope closes, so messages
        // from construction and destruction are both searched.
        const QtMessageHandler previous = qInstallMessageHandler(keepLine);
        QStringList secrets;
        // Seeds the list with every stored password; each text typed or generated below is added
        // too.
        for (const sim::Password& p : dev.working().passwords)
            secrets << textOf(p.text);
        {
            PasswordView page;
            page.show();
            TextManage* list = page.list();
            QCOMPARE(list->count(), 8);
            QCOMPARE(list->line(1)->id(), 3);

            bool masked = false;
            // masked reports the dialog's echo mode; the new text must land in the device's item
            // 1.
            editRow(list->line(1), QStringLiteral("s3cr3t-Edit"), &masked);
            QVERIFY(masked);
            QCOMPARE(textOf(dev.working().passwords[1].text), QStringLiteral("s3cr3t-Edit"));
            secrets << QStringLiteral("s3cr3t-Edit");

            list->line(2)->randomIcon()->click();
            const QString random = textOf(dev.working().passwords[2].text);
            // A random fill gives a 27-character password.
            QCOMPARE(random.size(), 27);
            secrets << random;

            answerBox(nullptr);
            list->line(3)->clearIcon()->click();
            QVERIFY(dev.working().passwords[3].text.empty());

            // Refused: told, and the row shows (masked) what the device holds.
            dev.addFault({0x0B, sim::Fault::Refuse, 0, 1});
            QString told;
            answerBox(&told);
            editRow(list->line(4), QStringLiteral("never-Stored"));
            secrets << QStringLiteral("never-Stored");
            QTRY_VERIFY(!told.isEmpty());
            // The item keeps its simulated value pwd4, and the row count stays 8 because a failed
            // write does not drop rows.
            QCOMPARE(textOf(dev.working().passwords[4].text), QStringLiteral("pwd4"));
            QCOMPARE(list->count(), 8);

            // Every label on the page is scanned; a password shown in clear in any of them fails
            // with that secret as the message.
            const QStringList shown = labelTexts(&page);
            for (const QString& secret : secrets)
                QVERIFY2(!shown.contains(secret), qPrintable(secret));
        }
        qInstallMessageHandler(previous);
        // Keeps the log check from passing on nothing: the session must have logged something for
        // the scan below to mean anything.
        QVERIFY(!logLines().isEmpty());
        for (const QString& line : logLines()) {
            for (const QString& secret : secrets)
                QVERIFY2(!line.contains(secret), qPrintable(line));
        }
    }

    // The device field holds 57 UTF-8 bytes: a longer text is refused whole.
    void passwordLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("written");
        QTest::newRow("28 ASCII characters") << QString(28, QLatin1Char('x')) << true;
        // The character used is three bytes in UTF-8: 19 × 3 = 57 fits exactly, while 20 × 3 = 60
        // is three bytes over.
        QTest::newRow("19 Chinese characters, 57 bytes") << QString(19, QChar(0x4E2D)) << true;
        QTest::newRow("20 Chinese characters, 60 bytes") << QString(20, QChar(0x4E2D)) << false;
        QTest::newRow("14 emoji, 56 bytes") << QString::fromUtf8("\xF0\x9F\x98\x80").repeated(7) << true;
    }

    void passwordLength()
    {
        QFETCH(QString, text);
        QFETCH(bool, written);
        sim::Device& dev = openDevice();
        PasswordView page;
        QString told;
        // Only the refused case raises a message box, so only that case answers one.
        if (!written)
            answerBox(&told);
        editRow(page.list()->line(0), text);
        if (written) {
            QCOMPARE(textOf(dev.working().passwords[0].text), text);
        } else {
            QTRY_VERIFY(!told.isEmpty());
            // The length check runs before sending: no 0x0B command reaches the device and item 0
            // keeps pwd0.
            QVERIFY(dev.writesOf(0x0B).empty());
            QCOMPARE(textOf(dev.working().passwords[0].text), QStringLiteral("pwd0"));
        }
    }

    // A device that also knows the old single password command: a one-key
    // password it refuses or leaves unanswered is a failed write, and no
    // other password (nor the single one) takes its text.
    void passwordWriteFailed_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("row");
        QTest::newRow("refused, No.1") << int(sim::Fault::Refuse) << 0;
        QTest::newRow("refused, No.4") << int(sim::Fault::Refuse) << 3;
        QTest::newRow("unanswered, No.1") << int(sim::Fault::NoAnswer) << 0;
        QTest::newRow("unanswered, No.4") << int(sim::Fault::NoAnswer) << 3;
    }

    void passwordWriteFailed()
    {
        QFETCH(int, fault);
        QFETCH(int, row);
        sim::Profile profile;
        // Adds command 0x09 so the device also offers the single password, which must stay
        // untouched when 0x0B fails.
        profile.commands.push_back(0x09);
        sim::Device& dev = openDevice(profile, 1, [](sim::State& s) { s.singlePassword = sim::bytesOf("single"); });
        // Full state copied before the edit; no differences may remain afterwards, whether the
        // write was refused or never answered.
        const sim::State before = dev.working();
        PasswordView page;
        dev.addFault({0x0B, sim::Fault(fault), 0, 1});
        QString told;
        answerBox(&told);
        editRow(page.list()->line(row), QStringLiteral("never-Stored"));
        QTRY_VERIFY(!told.isEmpty());
        QCOMPARE(told, RowRebuilder::refusedText());
        QCOMPARE(storedstate::differences(before, dev.working()), QStringList());
        QVERIFY(dev.writesOf(0x09).empty());
        QCOMPARE(page.list()->count(), 8);
        // Both the row and the password manager's list must show the old text, so neither kept the
        // text that failed.
        QCOMPARE(page.list()->line(row)->text(), textOf(before.passwords[size_t(row)].text));
        QCOMPARE(VexoDevice::instance()->passwordManager()->list().at(row).text(),
                 textOf(before.passwords[size_t(row)].text));
    }

    // Every click reads the strings again; a write follows the chosen form.
    void stringEncodings()
    {
        sim::Device& dev = openDevice(sim::Profile(), 1, [](sim::State& s) {
            // Item 1 is stored as wide units with no padding, to check how the Unicode view shows
            // it.
            s.strings[1].bytes = sim::wideUnits(u"Hi");
        });
        StringView page;
        // Each load reads nine times, and every encoding click reloads, giving 18, 27 and 36 after
        // the three clicks, even when the clicked button was already checked.
        QCOMPARE(stringReads(dev), 9); // eight strings and the end
        QCOMPARE(page.list()->count(), 8);
        QCOMPARE(page.list()->line(0)->text(), QStringLiteral("str0"));

        QAbstractButton* unicode = page.encodings()->button(1);
        unicode->click();
        QCOMPARE(stringReads(dev), 18);
        QCOMPARE(Vexo::String::encodingMode(), 1);
        // No padding shows as zero characters.
        QCOMPARE(page.list()->line(1)->text(), QStringLiteral("Hi"));
        unicode->click();
        QCOMPARE(stringReads(dev), 27);

        editRow(page.list()->line(2), QStringLiteral("Wide"));
        // While Unicode is chosen, a write is stored as wide units.
        QVERIFY(dev.working().strings[2].bytes == sim::wideUnits(u"Wide"));

        page.encodings()->button(0)->click();
        QCOMPARE(stringReads(dev), 36);
        editRow(page.list()->line(3), QStringLiteral("中文"));
        // Back on button 0, the text is converted through GBK before it is stored.
        QVERIFY(dev.working().strings[3].bytes == sim::gbkUnits(*sim::toGbk("中文")));
    }

    // A read the device leaves unanswered is told, not shown as no strings.
    void stringReadLost()
    {
        sim::Device& dev = openDevice();
        StringView page;
        QVERIFY(page.loaded());
        dev.unplug();
        QString told;
        answerBox(&told);
        page.encodings()->button(1)->click();
        // The lost answer must raise the general error text rather than an empty list that looks
        // like a device with no strings; the rows are cleared.
        QCOMPARE(told, Translator::translate("发生错误，你可以打开设置中的调试并重新尝试"));
        QCOMPARE(page.list()->count(), 0);
    }

    // A text the encoding cannot hold is refused, never written as
    // something else; a refused write re-reads the strings.
    void stringRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("deviceRefuses");
        // The character after 'a' has no GBK form, so the text is refused before sending; the
        // second row passes the encoder and fails at the device.
        QTest::newRow("not in GBK") << QStringLiteral("a\u0E01") << false;
        QTest::newRow("device refuses") << QStringLiteral("fine") << true;
    }

    void stringRefused()
    {
        QFETCH(QString, text);
        QFETCH(bool, deviceRefuses);
        sim::Device& dev = openDevice();
        StringView page;
        if (deviceRefuses)
            dev.addFault({0x0C, sim::Fault::Refuse, 0, 1});
        // Records from the page's first load are dropped so the counts below cover only the edit.
        dev.clearRecords();
        const int reads = 0;
        QString told;
        answerBox(&told);
        editRow(page.list()->line(0), text);
        QTRY_VERIFY(!told.isEmpty());
        QVERIFY(dev.working().strings[0].bytes == sim::gbkUnits(sim::bytesOf("str0")));
        QCOMPARE(page.list()->line(0)->text(), QStringLiteral("str0"));
        // The rows come from a new read either way; only the device was asked to write.
        QVERIFY(stringReads(dev) > reads);
        // Subtracting reads leaves the write commands: one refused write when the device refuses,
        // none when the encoder stopped the text first.
        QCOMPARE(int(dev.writesOf(0x0C).size()) - stringReads(dev), deviceRefuses ? 1 : 0);
    }

    void touchRows_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("numberStep");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("none") << 0 << 1 << QStringList();
        QTest::newRow("three") << 3 << 1 << QStringList {"No.1", "No.2", "No.3"};
        // Labels show the key's number plus one: numbers 0, 3 and 6 give No.1, No.4 and No.7.
        QTest::newRow("numbers 0, 3, 6") << 3 << 3 << QStringList {"No.1", "No.4", "No.7"};
    }

    void touchRows()
    {
        QFETCH(int, keys);
        QFETCH(int, numberStep);
        QFETCH(QStringList, labels);
        sim::Device& dev = openDevice(sim::Profile(), numberStep, [keys](sim::State& s) { s.touch.resize(size_t(keys)); });
        TouchView page;
        QStringList shown;
        for (int i = 0; i < page.list()->count(); ++i)
            shown << page.list()->itemWidget(page.list()->item(i))->findChild<QLabel*>()->text();
        QCOMPARE(shown, labels);
        // Building the page only reads; no 0x0A write is sent until a slider moves.
        QVERIFY(dev.writesOf(0x0A).empty());
        if (keys == 0)
            return;
        // Dragging writes each value passed, to the key of that number.
        auto* slider = static_cast<NumberSlider*>(page.list()->itemWidget(page.list()->item(2)));
        // Three single steps on row 2 send three writes and take its value to 35, while key 1
        // keeps 31.
        for (int step = 0; step < 3; ++step)
            slider->slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(dev.writesOf(0x0A).size(), size_t(3));
        QCOMPARE(int(dev.working().touch[2].values[1]), 35);
        // The write goes to the key's own number, 2 × numberStep, not to the row index.
        QCOMPARE(int(dev.working().touch[2].number), 2 * numberStep);
        QCOMPARE(int(dev.working().touch[1].values[1]), 31);
    }

    // Two refused writes in a row: one row per key, the stored values.
    void touchRefused()
    {
        sim::Device& dev = openDevice();
        TouchView page;
        // Both slider changes below are refused.
        dev.addFault({0x0A, sim::Fault::Refuse, 0, 2});
        QString told;
        answerBox(&told);
        auto sliderAt = [&page](int i) { return static_cast<NumberSlider*>(page.list()->itemWidget(page.list()->item(i))); };
        sliderAt(0)->setValue(100);
        sliderAt(1)->setValue(101);
        QTRY_VERIFY(!told.isEmpty());
        QCOMPARE(page.list()->count(), 4);
        // After the refusals the rows are rebuilt from the device: still four rows, with the
        // sliders back at the stored 30 and 31.
        QCOMPARE(sliderAt(0)->value(), 30);
        QCOMPARE(sliderAt(1)->value(), 31);
        QCOMPARE(int(dev.working().touch[0].values[1]), 30);
    }
};

QTEST_MAIN(TestTextPages)
#include "tst_text_pages.moc"
