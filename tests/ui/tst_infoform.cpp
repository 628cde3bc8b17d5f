/*
 * Tests the info dialog: control geometry given in twips, captions, tab order, placement on the
 * screen, the about text with the current year, and its buttons and banner. Every test builds a
 * UiFixture whose scripted shell records each opened address and show mode instead of starting a
 * browser; its clock, screen and dialog box recorder are set before the form is built.
 * InfoFormFreeware::open keeps one dialog per owner, restores and raises it when called again, and
 * builds a new one only after the old one was closed and deleted. The last test ties the main
 * window's controls to these actions.
 */
#include "FormControl.h"
#include "UiFixture.h"

#include "ui/FormLayout.h"
#include "ui/HelpAndLinkActions.h"
#include "ui/InfoFormFreeware.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// A caption as the form has it, without the line breaks of its wrapping.
QString caption(QPushButton* button)
{
    // Wrapped captions carry '\n' where they break; turning it into a space lets the test compare
    // with the one-line caption of the data table.
    return button->text().replace(u'\n', u' ');
}

void clickBanner(QWidget& form)
{
    // Left click at a fixed point inside Image1. Only the left button opens the site, as
    // bannerOpensTheMakerSite shows with a right click first.
    QTest::mouseClick(control(form, QStringLiteral("Image1")), Qt::LeftButton, {}, QPoint(20, 100));
}

} // namespace

class TestInfoForm : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void captionAndTabOrder();
    void placement_data();
    void placement();
    void aboutTextHoldsTheYearOfToday();
    void mailButton();
    void updateButton_data();
    void updateButton();
    void bannerOpensTheMakerSite();
    void closeButton();
    void openedOnceAndRaisedWhenOpenAgain();
    void mainWindowCommands();
};

void TestInfoForm::layout_data()
{
    // Each row gives a control's object name, its rectangle in twips and, for buttons, the caption
    // with '&' mnemonics; the text column is only checked for buttons.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("text");
    QTest::newRow("Image1") << "Image1" << QRect(90, 120, 915, 6135) << "";
    QTest::newRow("Label(0)") << "Label(0)" << QRect(1140, 120, 8115, 5415) << "";
    QTest::newRow("Btn(1)") << "Btn(1)" << QRect(1140, 5700, 2655, 555)
                            << "Auf Kelvarn nach neuer &Version dieser Software suchen";
    QTest::newRow("Btn(0)") << "Btn(0)" << QRect(6480, 5700, 1575, 555)
                            << "&E-Mail an Kelvarn schreiben";
    QTest::newRow("Btn(3)") << "Btn(3)" << QRect(8190, 5700, 1125, 555) << "&Fenster schliessen";
}

void TestInfoForm::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, text);
    UiFixture f;
    InfoFormFreeware form(f.platform, MakerAddresses{});
    QWidget* widget = control(form, name);
    // Twips(...) turns the twips rectangle into the pixel geometry the widget must have.
    QCOMPARE(widget->geometry(), Twips(twips.x(), twips.y(), twips.width(), twips.height()));
    // For buttons, the caption is checked, and then each wrapped line without its '&' (which is
    // not drawn) must measure strictly narrower than the button.
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(caption(button), text);
        // Every line of a wrapped caption fits the button.
        for (const QString& line : button->text().split(u'\n'))
            QVERIFY2(button->fontMetrics().horizontalAdvance(QString(line).remove(u'&')) <
                         button->width(),
                     qPrintable(line));
    }
}

void TestInfoForm::captionAndTabOrder()
{
    UiFixture f;
    InfoFormFreeware form(f.platform, MakerAddresses{});
    QCOMPARE(form.windowTitle(), QStringLiteral("Info über Tarifwacht"));
    // The dialog is 9390 x 6360 twips, converted the same way as the controls.
    QCOMPARE(form.size(), Twips(0, 0, 9390, 6360).size());
    QVERIFY(!form.isModal());
    QVERIFY(!form.windowIcon().isNull());
    // The button names go Btn(0), Btn(1), Btn(3); index 2 must not exist on this form.
    QVERIFY(!form.findChild<QWidget*>(QStringLiteral("Btn(2)")));
    QCOMPARE(control<QLabel>(form, QStringLiteral("Label(0)"))->font().pointSizeF(), 9.75);
    QCOMPARE(
        control(form, QStringLiteral("Image1"))->toolTip(),
        QStringLiteral(
            "Klicken Sie hier, um noch mehr interessante Kelvarn-Programme kennenzulernen ..."));
    auto* line = control<QFrame>(form, QStringLiteral("Line1"));
    QCOMPARE(line->frameShape(), QFrame::HLine);
    // Line1 must span 1140 to 9300 twips; QRect::right() is inclusive, so right() + 1 is the pixel
    // just past the end.
    QCOMPARE(line->geometry().left(), 1140 / TwipsPerPixel);
    QCOMPARE(line->geometry().right() + 1, 9300 / TwipsPerPixel);

    QStringList order;
    QWidget* widget = control(form, QStringLiteral("Btn(1)"));
    // Starting at Btn(1), the focus chain is walked past any non-button widget to collect three
    // buttons in turn; the expected order is 1, 0, 3, not numeric.
    for (int i = 0; i < 3; ++i) {
        order << widget->objectName();
        do
            widget = widget->nextInFocusChain();
        while (!qobject_cast<QPushButton*>(widget));
    }
    QCOMPARE(order, (QStringList{"Btn(1)", "Btn(0)", "Btn(3)"}));
}

void TestInfoForm::placement_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("position");
    // The form is 626 x 424 pixels.
    QTest::newRow("640 x 480: top left") << QSize(640, 480) << QPoint(0, 0);
    QTest::newRow("narrow: top left") << QSize(640, 1024) << QPoint(0, 0);
    QTest::newRow("low: top left") << QSize(1280, 480) << QPoint(0, 0);
    QTest::newRow("641 x 481: centred") << QSize(641, 481) << QPoint(7, 28);
    QTest::newRow("1920 x 1080: centred") << QSize(1920, 1080) << QPoint(647, 328);
    QTest::newRow("800 x 600: centred") << QSize(800, 600) << QPoint(87, 88);
}

void TestInfoForm::placement()
{
    QFETCH(QSize, screen);
    QFETCH(QPoint, position);
    UiFixture f;
    // The screen size must be set before the form is built; the position is checked right after
    // construction.
    f.system.screen = screen;
    InfoFormFreeware form(f.platform, MakerAddresses{});
    QCOMPARE(form.pos(), position);
}

void TestInfoForm::aboutTextHoldsTheYearOfToday()
{
    UiFixture f;
    // The clock is set to a day in 2031 before the form is built, so the label must show the year
    // 2031.
    f.clock.set(QDateTime(QDate(2031, 1, 1), QTime(0, 0, 5)));
    MakerAddresses maker;
    maker.webSite = QStringLiteral("www.beispiel.example");
    InfoFormFreeware form(f.platform, maker);

    // AboutText separates its lines with '\r' and never '\n'; the label shows the same text with
    // each '\r' replaced by '\n'. Split at "\r\r" it gives four paragraphs: title, a year range
    // ending in 2031, a non-empty middle and the web site.
    const QString text = InfoFormFreeware::AboutText(2031, maker.webSite);
    QCOMPARE(control<QLabel>(form, QStringLiteral("Label(0)"))->text(),
             QString(text).replace(u'\r', u'\n'));
    const QStringList paragraphs = text.split(QStringLiteral("\r\r"));
    QCOMPARE(paragraphs.size(), 4);
    QCOMPARE(paragraphs[0],
             QStringLiteral("Tarifwacht (V3.10) – Exakte Überwachung Ihre Online-Zeiten"));
    QVERIFY2(paragraphs[1].contains(QStringLiteral("–2031 Kelvarn")), qPrintable(paragraphs[1]));
    QVERIFY(!paragraphs[2].isEmpty());
    QVERIFY(paragraphs[3].contains(maker.webSite));
    QVERIFY(!text.contains(u'\n'));
}

void TestInfoForm::mailButton()
{
    UiFixture f;
    InfoFormFreeware form(f.platform, MakerAddresses{});
    form.show();
    QTest::mouseClick(control(form, QStringLiteral("Btn(0)")), Qt::LeftButton);
    // The mail button hands the shell one mailto address whose subject names the program version
    // and the OS version the fixture reports. It uses show mode 1 and leaves the dialog open.
    QCOMPARE(f.shell.opened,
             QStringList{QStringLiteral("mailto:support@kelvarn.example?subject=Ihre Software "
                                        "Tarifwacht (V3.10) unter Linux 6.1.55")});
    QCOMPARE(f.shell.showModes, QList<int>{1});
    QVERIFY(form.isVisible());
}

void TestInfoForm::updateButton_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("address");
    // The site is normalised before the query is added: a bare host gets https, a given scheme is
    // kept but lower-cased, the host is lower-cased and a trailing slash is dropped.
    QTest::newRow("bare host")
        << "www.kelvarn.example"
        << "https://www.kelvarn.example/?find_update&app=tarifwacht&ver=3.10.2&win=6.1.55";
    QTest::newRow("upper case and trailing slash")
        << "HTTP://WWW.Kelvarn.Example/"
        << "http://www.kelvarn.example/?find_update&app=tarifwacht&ver=3.10.2&win=6.1.55";
}

void TestInfoForm::updateButton()
{
    QFETCH(QString, site);
    QFETCH(QString, address);
    UiFixture f;
    f.shell.succeed = false; // no browser: the dialog stays, nothing is said
    MakerAddresses maker;
    maker.webSite = site;
    InfoFormFreeware form(f.platform, maker);
    form.show();
    QTest::mouseClick(control(form, QStringLiteral("Btn(1)")), Qt::LeftButton);
    // Even when the shell fails, exactly one address was tried with show mode 1, and no message
    // box was recorded.
    QCOMPARE(f.shell.opened, QStringList{address});
    QCOMPARE(f.shell.showModes, QList<int>{1});
    QVERIFY(form.isVisible());
    QVERIFY(f.dialogs.boxes.isEmpty());
}

void TestInfoForm::bannerOpensTheMakerSite()
{
    UiFixture f;
    InfoFormFreeware form(f.platform, MakerAddresses{});
    form.show();
    // A right click on the banner opens nothing. The left click opens the site with show mode 3,
    // unlike the mail and update buttons, which use 1.
    QTest::mouseClick(control(form, QStringLiteral("Image1")), Qt::RightButton, {},
                      QPoint(20, 100));
    QVERIFY(f.shell.opened.isEmpty());
    clickBanner(form);
    QCOMPARE(f.shell.opened, QStringList{"https://www.kelvarn.example"});
    QCOMPARE(f.shell.showModes, QList<int>{3});
}

void TestInfoForm::closeButton()
{
    UiFixture f;
    QWidget owner;
    // open parents the dialog to owner and shows it. The QPointer turns null once the dialog is
    // deleted.
    QPointer<InfoFormFreeware> form = InfoFormFreeware::open(&owner, f.platform, MakerAddresses{});
    QVERIFY(form->isVisible());
    // The close button leaves the dialog hidden or already gone. Running the posted DeferredDelete
    // events completes the deletion, so the pointer must then be null; nothing is opened in the
    // shell.
    QTest::mouseClick(control(*form, QStringLiteral("Btn(3)")), Qt::LeftButton);
    QVERIFY(!form || !form->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!form);
    QVERIFY(f.shell.opened.isEmpty());
}

void TestInfoForm::openedOnceAndRaisedWhenOpenAgain()
{
    UiFixture f;
    QWidget owner;
    owner.show();
    InfoFormFreeware* first = InfoFormFreeware::open(&owner, f.platform, MakerAddresses{});
    auto* label = control<QLabel>(*first, QStringLiteral("Label(0)"));
    QVERIFY(label->text().contains(QStringLiteral("–2026 ")));
    first->showMinimized();

    // Open across a new year: the same dialog comes back with its text as it was.
    f.clock.set(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 1)));
    // open finds the existing, minimized dialog among owner's children, restores and shows it and
    // returns the same pointer. Its text is not rebuilt, so 2026 stays even though the clock now
    // says 2027.
    QCOMPARE(InfoFormFreeware::open(&owner, f.platform, MakerAddresses{}), first);
    QCOMPARE(owner.findChildren<InfoFormFreeware*>().size(), 1);
    QVERIFY(first->isVisible());
    QVERIFY(!first->isMinimized());
    QVERIFY(label->text().contains(QStringLiteral("–2026 ")));

    // Closed and opened again, it is built anew.
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(owner.findChildren<InfoFormFreeware*>().isEmpty());
    InfoFormFreeware* second = InfoFormFreeware::open(&owner, f.platform, MakerAddresses{});
    QVERIFY(control<QLabel>(*second, QStringLiteral("Label(0)"))
                ->text()
                .contains(QStringLiteral("–2027 ")));
}

void TestInfoForm::mainWindowCommands()
{
    UiFixture f;
    f.window.showWindow();
    // The window's clicks reach their actions...
    QTest::mouseClick(control(f.window, QStringLiteral("Command1(3)")), Qt::LeftButton);
    QTest::mouseClick(control(f.window, QStringLiteral("Command1(2)")), Qt::LeftButton);
    QTest::mouseClick(control(f.window, QStringLiteral("Wic")), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseClick(control(f.window, QStringLiteral("Image1")), Qt::LeftButton, {},
                      QPoint(20, 10));
    QCOMPARE(f.actionsRun, (QStringList{"help", "info", "site", "site"}));

    // ...and the program's actions do what the commands stand for.
    MainActions actions;
    // Wires the real actions onto the fixture's window. Help must open an index.html that exists
    // on disk, with show mode 1, and the site uses mode 3.
    AddHelpAndLinkActions(actions, f.window, f.platform, MakerAddresses{});
    actions.showHelp();
    QCOMPARE(f.shell.opened.size(), 1);
    QVERIFY(f.shell.opened[0].endsWith(QStringLiteral("/index.html")));
    QVERIFY(QFileInfo::exists(f.shell.opened[0]));
    actions.openMakerSite();
    QCOMPARE(f.shell.opened.value(1), QStringLiteral("https://www.kelvarn.example"));
    QCOMPARE(f.shell.showModes, (QList<int>{1, 3}));
    // Two showInfo calls still leave one non-modal info dialog under the window, and the main
    // window stays visible.
    actions.showInfo();
    actions.showInfo();
    const auto forms = f.window.findChildren<InfoFormFreeware*>();
    QCOMPARE(forms.size(), 1);
    QVERIFY(forms[0]->isVisible());
    QVERIFY(!forms[0]->isModal());
    QVERIFY(f.window.isVisible());
}

QTEST_MAIN(TestInfoForm)
#include "tst_infoform.moc"
