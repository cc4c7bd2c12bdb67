/*
 * Checks the theme's colours, the finished style sheet and the icon font that the rest of the
 * program relies on. Theme::instance() and IconHelper::instance() are shared singletons, so every
 * slot reads the same loaded state. style() is expected to return theme.qss followed by
 * global.qss, with every placeholder word replaced by a colour. The widget slots set that sheet on
 * the application, show a real window, grab it into an image and judge its pixels, then reset the
 * application sheet to empty so the next slot starts unstyled. The icon slots paint glyphs through
 * IconHelper and count or compare the pixels drawn.
 */
#include "helper/IconHelper.h"
#include "helper/Theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QtTest>

namespace {

// Texts of every message above debug and info level that arrive while collectWarnings is
// installed; styleApplies clears the list before it installs the handler.
QStringList warnings;
// The handler that was active before collectWarnings; each message is passed on to it, so normal
// output still appears.
QtMessageHandler previousHandler = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    // Only warnings, critical and fatal messages are kept, so debug and info output never fails
    // styleApplies.
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << msg;
    previousHandler(type, context, msg);
}

// Placeholder words written in the .qss sources. style() must remove each of them, and
// everyWordOfEveryFileReplaced checks that each one really occurs in the raw files, so the absence
// check is not passing on words that were never there.
const char* const placeholderWords[] = {"primary_basic",  "primary_lighter",  "primary_darker",
                                        "warn_basic",     "warn_lighter",     "accent_basic",
                                        "accent_lighter", "font_color_basic", "font_color_darker"};

// The colour of the most opaque pixel, with its alpha.
QColor strongestPixel(const QImage& source, int* count = nullptr)
{
    // Converting to ARGB32 lets pixelColor return the stored alpha for any input format. On a tie
    // the first pixel found is kept, scanning rows from the top; a fully transparent image returns
    // the transparent black start value with a count of 0.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QColor best(0, 0, 0, 0);
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The count is the number of pixels with any coverage at all, used as evidence that
            // something was painted.
            if (c.alpha() > 0)
                ++painted;
            if (c.alpha() > best.alpha())
                best = c;
        }
    }
    if (count)
        *count = painted;
    return best;
}

// Compares channel by channel, allowing small drift from antialiasing and alpha rounding: with the
// default tolerance of 3, (207,207,207,230) matches (205,209,207,228) but not (203,207,207,230).
bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

// Gives rgba(r,g,b,a) as Latin-1 bytes, used as the failure text of QVERIFY2.
QByteArray colorText(const QColor& c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha()).toLatin1();
}

} // namespace

class TestTheme : public QObject
{
    Q_OBJECT

private slots:
    void colours()
    {
        Theme* theme = Theme::instance();
        // Exact values fix the palette, and every base colour carries alpha 230.
        QCOMPARE(theme->accentColor(), QColor(233, 30, 99, 230));
        QCOMPARE(theme->fontColor(), QColor(207, 207, 207, 230));
        QCOMPARE(theme->iconColor(), QColor(207, 207, 207, 230));
        // The dark shades are the base primary colour passed through QColor::darker with factors
        // 140 and 160; darker keeps the alpha, which the last check pins at 230.
        QCOMPARE(theme->primaryDark(), QColor(48, 48, 48, 230).darker(140));
        QCOMPARE(theme->primaryDarker(), QColor(48, 48, 48, 230).darker(160));
        QCOMPARE(theme->primaryDarker().alpha(), 230);
    }

    void styleSheetFilesStartWithMark()
    {
        for (const char* name : {":/assets/styles/theme.qss", ":/assets/styles/global.qss"}) {
            QFile file(QString::fromLatin1(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), name);
            // Each sheet file must begin with the UTF-8 byte-order mark bytes;
            // placeholdersReplaced then checks that the finished style() text contains no U+FEFF
            // character.
            QVERIFY(file.readAll().startsWith("\xEF\xBB\xBF"));
        }
    }

    void placeholdersReplaced()
    {
        const QString style = Theme::instance()->style();
        QVERIFY(!style.isEmpty());
        for (const char* word : placeholderWords)
            QVERIFY2(!style.contains(QLatin1String(word)), word);
        QVERIFY(!style.contains(QChar(0xFEFF)));

        // Colours are written as QColor::HexArgb names, alpha first: QColor(48,48,48,230) becomes
        // #e6303030, since 230 is e6 and 48 is 30 in hex.
        QVERIFY(style.contains(QStringLiteral("#e6303030")));
        QVERIFY(style.contains(QStringLiteral("#e6e91e63")));
        QVERIFY(style.contains(QStringLiteral("#e6f44336")));
        QVERIFY(style.contains(QStringLiteral("#e6cfcfcf")));
        // Derived shades are written as well: the primary colour lightened by 150 and the font
        // colour darkened by 200, each in HexArgb form.
        QVERIFY(style.contains(QColor(48, 48, 48, 230).lighter(150).name(QColor::HexArgb)));
        QVERIFY(style.contains(QColor(207, 207, 207, 230).darker(200).name(QColor::HexArgb)));
        // theme.qss first, then global.qss.
        QVERIFY(style.indexOf(QStringLiteral("QLabel[type=\"tip\"]")) < style.indexOf(QStringLiteral("CheckTree")));

        // A second call returns the same text, so repeated calls neither replace twice nor append
        // the files again.
        QCOMPARE(Theme::instance()->style(), style);
    }

    void everyWordOfEveryFileReplaced()
    {
        // Each placeholder occurs in the sheets and disappears everywhere,
        // also inside longer words.
        QString raw;
        // load is called on the files directly and gives text before any replacement, which proves
        // each placeholder word is present before style() removes it.
        Theme::instance()->load(raw, {QStringLiteral(":/assets/styles/theme.qss"), QStringLiteral(":/assets/styles/global.qss")});
        for (const char* word : placeholderWords)
            QVERIFY2(raw.contains(QLatin1String(word)), word);
    }

    void loadSkipsMissingFile()
    {
        QString out;
        // A file that cannot be opened is skipped and the next one still loads. The result starts
        // at global.qss's opening comment, so load also drops the byte-order mark.
        Theme::instance()->load(out, {QStringLiteral(":/no/such.qss"), QStringLiteral(":/assets/styles/global.qss")});
        QVERIFY(out.startsWith(QStringLiteral("/*")));
        QString none;
        // The single-path overload leaves the output empty when its only file is missing.
        Theme::instance()->load(none, QStringLiteral(":/no/such.qss"));
        QVERIFY(none.isEmpty());
    }

    // The finished sheet parses, and rules of both files reach widgets.
    void styleApplies()
    {
        warnings.clear();
        // The handler goes in before setStyleSheet, so warnings raised while the sheet is parsed
        // and while the window is shown and painted are all collected.
        previousHandler = qInstallMessageHandler(collectWarnings);
        qApp->setStyleSheet(Theme::instance()->style());

        QWidget window;
        window.resize(300, 200);
        auto* accent = new QPushButton(QStringLiteral("x"), &window);
        accent->setProperty("type", "accent");
        accent->setGeometry(10, 10, 100, 40);
        auto* label = new QLabel(QStringLiteral("label"), &window);
        label->setGeometry(10, 60, 100, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shot = window.grab().toImage();
        // The previous handler is restored before the warning check, so a failure there does not
        // leave collectWarnings installed.
        qInstallMessageHandler(previousHandler);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));

        // global.qss: every widget's text is 16 px.
        QCOMPARE(label->font().pixelSize(), 16);
        // theme.qss: the accent button is filled with the accent colour
        // (drawn over the window, so compare the colour without alpha).
        const QColor pixel = shot.pixelColor(accent->geometry().topLeft() + QPoint(50, 6));
        // The sample point is at (60,16) in the window: the middle of the 100 px wide button, 6 px
        // below its top edge. The alpha-230 fill is blended over the window, so the limits are
        // loose: red within 40 of the accent's 233 and above 150, green under 60.
        const QColor accentColor = Theme::instance()->accentColor();
        QVERIFY2(qAbs(pixel.red() - accentColor.red()) < 40 && pixel.red() > 150 && pixel.green() < 60,
                 colorText(pixel).constData());
        // Resetting the application sheet keeps this slot's styling out of the slots that follow.
        qApp->setStyleSheet(QString());
    }

    // A disabled menu entry must look disabled: its text is far dimmer
    // than an enabled one's.
    void disabledMenuEntriesLookDisabled()
    {
        qApp->setStyleSheet(Theme::instance()->style());
        QMenu menu;
        QAction* enabled = menu.addAction(QStringLiteral("MMMMMMMM"));
        QAction* disabled = menu.addAction(QStringLiteral("MMMMMMMM"));
        disabled->setEnabled(false);
        // popup shows the menu as a real top-level window, so grab paints it with the application
        // sheet applied.
        menu.popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QImage shot = menu.grab().toImage();
        // Finds the lightest pixel inside an entry's rectangle. Both entries have the same eight
        // wide glyphs, so the lightest pixel of each stands for its text colour.
        auto brightest = [&shot, &menu](QAction* action) {
            int best = 0;
            const QRect r = menu.actionGeometry(action);
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x)
                    best = qMax(best, shot.pixelColor(x, y).lightness());
            }
            return best;
        };
        const int on = brightest(enabled);
        const int off = brightest(disabled);
        // The disabled entry must be more than 60 lightness points dimmer: with the enabled text
        // at 207, the disabled text may be at most 146.
        QVERIFY2(off + 60 < on, qPrintable(QStringLiteral("%1 vs %2").arg(off).arg(on)));
        qApp->setStyleSheet(QString());
    }

    // Qt's own message boxes (file dialog questions, the keyboard capture
    // failure) stand on the dark ground the theme's light text needs.
    void qtMessageBoxesOnTheDarkGround()
    {
        qApp->setStyleSheet(Theme::instance()->style());
        QMessageBox box(QMessageBox::Critical, QStringLiteral("error"), QStringLiteral("text"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QImage shot = box.grab().toImage();
        // The pixel at (2,2), near the top-left corner, samples the box's background; lightness
        // under 80 of 255 counts as dark.
        QVERIFY(shot.pixelColor(2, 2).lightness() < 80);
        // qt_msgbox_label is the object name Qt gives a message box's text label; after styling,
        // its palette must give light text, with lightness above 160.
        QVERIFY(box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->palette().color(QPalette::WindowText).lightness() > 160);
        qApp->setStyleSheet(QString());
    }

    // A long choice list opens as a list that scrolls, not as a menu as
    // tall as all its entries.
    void longComboListScrolls()
    {
        qApp->setStyleSheet(Theme::instance()->style());
        QComboBox combo;
        // Sixty entries are far more than maxVisibleItems, whose Qt default is 10, so a popup
        // showing every entry would be about six times taller than allowed.
        for (int i = 0; i < 60; ++i)
            combo.addItem(QString::number(i));
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        combo.showPopup();
        // The list view lives inside a separate popup container; window() returns that container,
        // whose height is judged.
        QWidget* popup = combo.view()->window();
        QTRY_VERIFY(popup->isVisible());
        const int row = combo.view()->sizeHintForRow(0);
        // Two rows of slack cover frame and padding: with 10 visible items and rows of 20 px, the
        // popup may be at most (10+2)*20 = 240 px tall.
        QVERIFY2(popup->height() <= (combo.maxVisibleItems() + 2) * row,
                 qPrintable(QStringLiteral("%1 for rows of %2").arg(popup->height()).arg(row)));
        combo.hidePopup();
        qApp->setStyleSheet(QString());
    }

    void everyGlyphPaints_data()
    {
        QTest::addColumn<int>("code");
        // Code points expected in the icon font; each becomes a data row named by its hex value.
        const int codes[] = {0xF002, 0xF00C, 0xF00D, 0xF013, 0xF019, 0xF021, 0xF023, 0xF03D, 0xF044, 0xF04B,
                             0xF04C, 0xF04D, 0xF059, 0xF05A, 0xF060, 0xF061, 0xF062, 0xF063, 0xF068, 0xF071,
                             0xF07C, 0xF093, 0xF09C, 0xF0A8, 0xF0C5, 0xF0C7, 0xF0C9, 0xF0D7, 0xF0DA, 0xF0FE,
                             0xF108, 0xF11C, 0xF14B, 0xF15B, 0xF1DE, 0xF245, 0xF287, 0xF2D0, 0xF2D2};
        for (int code : codes)
            QTest::newRow(QByteArray::number(code, 16).constData()) << code;
    }

    void everyGlyphPaints()
    {
        QFETCH(int, code);
        IconHelper* helper = IconHelper::instance();
        QVERIFY(!helper->fontFamily().isEmpty());
        // The glyph comes from the icon font itself, not from a fallback.
        QVERIFY(QRawFont::fromFont(helper->font(16)).supportsCharacter(uint(code)));
        int painted = 0;
        // More than 20 painted pixels out of 32x32 means a real glyph was drawn, not an empty box
        // or a stray dot.
        strongestPixel(helper->icon(code).pixmap(32, 32).toImage(), &painted);
        QVERIFY2(painted > 20, qPrintable(QString::number(painted)));
        // The text form used by labels paints too.
        QImage text(32, 32, QImage::Format_ARGB32_Premultiplied);
        text.fill(Qt::transparent);
        {
            QPainter painter(&text);
            painter.setFont(helper->font(16));
            painter.setPen(Qt::white);
            // fromUcs4 reads one 32-bit code point from the int; int and uint have the same size,
            // so the same bits give a one-character string.
            painter.drawText(text.rect(), Qt::AlignCenter, QString::fromUcs4(reinterpret_cast<const uint*>(&code), 1));
        }
        strongestPixel(text, &painted);
        QVERIFY(painted > 20);
    }

    void iconColourByMode_data()
    {
        // The theme's icon colour, the same value colours() expects from Theme::iconColor.
        const QColor icon = QColor(207, 207, 207, 230);
        QTest::addColumn<QVariantMap>("options");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("default normal") << QVariantMap() << int(QIcon::Normal) << icon;
        // Each option key colours one icon mode: color only Normal, color-active Active,
        // color-selected Selected. A mode without its own key keeps the theme colour, and in these
        // rows Disabled uses it darkened by 200.
        QTest::newRow("default disabled") << QVariantMap() << int(QIcon::Disabled) << icon.darker(200);
        QTest::newRow("default active") << QVariantMap() << int(QIcon::Active) << icon;
        QTest::newRow("default selected") << QVariantMap() << int(QIcon::Selected) << icon;
        const QVariantMap red{{QStringLiteral("color"), QColor(Qt::red)}};
        QTest::newRow("red normal") << red << int(QIcon::Normal) << QColor(Qt::red);
        QTest::newRow("red disabled keeps default") << red << int(QIcon::Disabled) << icon.darker(200);
        QTest::newRow("red active keeps default") << red << int(QIcon::Active) << icon;
        const QVariantMap accent{{QStringLiteral("color"), QColor(233, 30, 99, 230)},
                                 {QStringLiteral("color-active"), QColor(233, 30, 99, 230)}};
        QTest::newRow("accent active") << accent << int(QIcon::Active) << QColor(233, 30, 99, 230);
        QTest::newRow("selected colour")
            << QVariantMap{{QStringLiteral("color-selected"), QColor(Qt::green)}} << int(QIcon::Selected) << QColor(Qt::green);
    }

    void iconColourByMode()
    {
        QFETCH(QVariantMap, options);
        QFETCH(int, mode);
        QFETCH(QColor, expected);
        const QIcon icon = IconHelper::instance()->icon(0xF00D, options);
        // strongestPixel takes the most opaque pixel, the glyph body, so half-covered edge pixels
        // do not skew the colour compared.
        const QColor pixel = strongestPixel(icon.pixmap(QSize(32, 32), QIcon::Mode(mode)).toImage());
        QVERIFY2(near(pixel, expected), colorText(pixel).constData());
    }

    void fontSize()
    {
        const QFont font = IconHelper::instance()->font(24);
        // font(size) sets a pixel size, not a point size, and uses the same family that fontFamily
        // reports.
        QCOMPARE(font.pixelSize(), 24);
        QCOMPARE(font.family(), IconHelper::instance()->fontFamily());
    }
};

// QTEST_MAIN builds a QApplication, which the slots that show, grab and paint widgets need.
QTEST_MAIN(TestTheme)
#include "test_theme.moc"
