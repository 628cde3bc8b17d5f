/*
 * Qt Test suite for the main window `Main`. It covers the widget layout, the deferred drawing of
 * pictures and figures, the connection list, the command buttons and the tray handling. Some tests
 * use a bare `Main`. Others use `UiFixture`, which joins the window to scripted dialogs, a fake
 * tray, a recorded action list and a data file, so clicks can be traced to their effects. Each
 * `xxx_data` slot feeds rows that `xxx` reads with `QFETCH`. Many checks rely on the window
 * keeping values while hidden and only pushing them onto its widgets when shown, so tests show the
 * window before reading widgets, or compare accessor values against widget state.
 */
#include "UiFixture.h"

#include "accounting/Durations.h"
#include "monitor/ConnectionList.h"
#include "monitor/MonitorTick.h"
#include "monitor/StatePictures.h"
#include "platform/linux/QtTray.h"
#include "support/LazySvgIcon.h"
#include "support/NotifyIcon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// Exact wording of the refusal box. `commands()` counts a box with this text as "refused" and any
// other box as "question", so a change of wording in the window code turns every refusal into a
// question here.
const QString AllowedText = QStringLiteral(
    "Bitte beenden Sie erst die Internetverbindung, bevor Sie diese Funktion verwenden.");

// Two connection sections with CRLF line ends and comma decimals. Alpha comes first and is the
// entry the filled list shows before any key press. Beta's `AutoPing=3` exercises the reading of
// the lowest bit. Beta's one-second units and per-connection charge give a costs figure different
// from Alpha's whole-minute units.
const QByteArray TwoConnections = "[Connections\\Alpha]\r\n"
                                  "LastStart=01.03.2026 10:00:00\r\n"
                                  "LastLen=90\r\n"
                                  "FirstStart=01.02.2026 08:00:00\r\n"
                                  "TotalLen=3600\r\n"
                                  "TotalCosts=1,5\r\n"
                                  "AutoPing=0\r\n"
                                  "CostsPerMinute=0,1\r\n"
                                  "SecondsPerUnit=60\r\n"
                                  "CostsOfConnection=0\r\n"
                                  "[Connections\\Beta]\r\n"
                                  "LastStart=02.03.2026 11:00:00\r\n"
                                  "LastLen=30\r\n"
                                  "FirstStart=15.02.2026 09:00:00\r\n"
                                  "TotalLen=7200\r\n"
                                  "TotalCosts=2,25\r\n"
                                  "AutoPing=3\r\n"
                                  "CostsPerMinute=0,2\r\n"
                                  "SecondsPerUnit=1\r\n"
                                  "CostsOfConnection=0,05\r\n";

// Looks the control up by object name anywhere below the window. Because of the template cast, a
// wrong type T also yields null. `qFatal` then ends the whole test run, not just the current row,
// so renaming a control stops every later test.
template <typename T = QWidget> T* control(Main& window, const QString& name)
{
    // `findChild` searches recursively, so controls inside Frame1 or Frame6 are found without
    // naming their frame.
    T* widget = window.findChild<T*>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

// Returns the text a user sees on the widget, by kind. `QAbstractButton` also covers the check
// boxes. Any other widget, such as the combo box, gives an empty string, which matches the empty
// text column in `layout_data`.
QString caption(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    // A frame whose controls would cover its caption carries it as its accessible name.
    if (auto* frame = qobject_cast<QGroupBox*>(widget))
        return frame->title().isEmpty() ? frame->accessibleName() : frame->title();
    return QString();
}

// Turns the widget's pointer shape into an image, so two pointer frames can be compared pixel by
// pixel.
QImage cursorImage(QWidget* widget)
{
    return widget->cursor().pixmap().toImage();
}

} // namespace

namespace {

// Counts one kind of event on the watched object.
class EventCounter : public QObject {
public:
    // Keeps a pointer to a caller-owned counter; the counter must live at least as long as the
    // filter stays installed.
    EventCounter(QEvent::Type type, int* count) : m_type(type), m_count(count) {}
    // Returns false for every event, so counting never stops the event from reaching the watched
    // window.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++*m_count;
        return false;
    }

private:
    QEvent::Type m_type;
    int* m_count;
};

} // namespace

// Each `xxx_data` slot is paired with `xxx` by Qt Test's naming rule and supplies its rows. Slots
// without a `_data` partner run once.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void designState();
    void picturesAndCaptionWhenFirstShown();
    void figureColours_data();
    void figureColours();
    void highlight_data();
    void highlight();
    void settersRaiseNoClicks();
    void connectionListSetAgain();
    void banner();
    void bannerClick_data();
    void bannerClick();
    void closeBoxOnlyHides_data();
    void closeBoxOnlyHides();
    void commands_data();
    void commands();
    void quitQuestion_data();
    void quitQuestion();
    void selectionShowsThatConnection();
    void autoPingStoresForSelectedOnly();
    void autoStartBoxWritesTheEntry();
    void trayClick_data();
    void trayClick();
    void trayTipIsCut_data();
    void trayTipIsCut();
    void qtTrayClicks_data();
    void qtTrayClicks();
    void qtTrayComesBackWithTheTray();
    void statePicturesSetOnlyOnChange();
    void figuresTakenWhenShown();
    void lazyIconDrawsAsThePlainOne_data();
    void lazyIconDrawsAsThePlainOne();
};

void TestMainWindow::layout_data()
{
    // Columns: the control's object name, its direct parent's object name, its geometry in pixels
    // relative to that parent, and the caption read by `caption()`.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    // Twips of the layout divided by 15.
    QTest::newRow("Pic") << "Pic"
                         << "Main" << QRect(8, 9, 129, 217) << "";
    // The map is 960 pixels wide inside a 129-pixel-wide viewport, Pic. 960 pixels times 15 gives
    // the 14400 twips that the `banner` test expects from `bannerWidthTwips()`.
    QTest::newRow("Wic") << "Wic"
                         << "Pic" << QRect(0, 0, 960, 222) << "";
    // The frame grew by the two rows of volume (840 twips), the bottom frame moved down by them.
    QTest::newRow("Frame1") << "Frame1"
                            << "Main" << QRect(144, 4, 433, 277) << "Status";
    QTest::newRow("ConList") << "ConList"
                             << "Frame1" << QRect(12, 24, 133, 21) << "";
    QTest::newRow("DlgIcon") << "DlgIcon"
                             << "Frame1" << QRect(148, 24, 21, 21) << "";
    // Report(0) is the status report; its first caption is "online" here.
    QTest::newRow("Report(0)") << "Report(0)"
                               << "Frame1" << QRect(172, 26, 37, 23) << "online";
    QTest::newRow("Command1(9)") << "Command1(9)"
                                 << "Frame1" << QRect(236, 24, 101, 21) << "&Auflegen";
    QTest::newRow("Command1(6)") << "Command1(6)"
                                 << "Frame1" << QRect(344, 24, 81, 21) << "&Tarif";
    QTest::newRow("Command1(4)") << "Command1(4)"
                                 << "Frame1" << QRect(344, 56, 81, 21) << "&Neue Periode";
    QTest::newRow("Command1(7)") << "Command1(7)"
                                 << "Frame1" << QRect(344, 80, 81, 21) << "&Protokoll löschen";
    QTest::newRow("Command1(8)") << "Command1(8)"
                                 << "Frame1" << QRect(344, 104, 81, 21) << "Protokoll &zeigen";
    QTest::newRow("SoundChk") << "SoundChk"
                              << "Frame1" << QRect(344, 136, 81, 21) << "&Sound";
    QTest::newRow("AutoPingChk") << "AutoPingChk"
                                 << "Frame1" << QRect(344, 160, 81, 21) << "&Verb. erhalten";
    QTest::newRow("Command1(5)") << "Command1(5)"
                                 << "Frame1" << QRect(344, 184, 81, 21) << "&Wecker";
    QTest::newRow("Label1(1)") << "Label1(1)"
                               << "Frame1" << QRect(12, 56, 133, 21) << "Letzte Verbindung am";
    QTest::newRow("Report(1)") << "Report(1)"
                               << "Frame1" << QRect(148, 56, 189, 21) << "( --- )";
    QTest::newRow("Label1(2)") << "Label1(2)"
                               << "Frame1" << QRect(12, 80, 133, 21) << "Dauer";
    QTest::newRow("Label1(5)") << "Label1(5)"
                               << "Frame1" << QRect(12, 104, 133, 21) << "Kosten";
    QTest::newRow("Label1(3)") << "Label1(3)"
                               << "Frame1" << QRect(12, 136, 133, 21) << "Periode begonnen am";
    QTest::newRow("Label1(4)") << "Label1(4)"
                               << "Frame1" << QRect(12, 160, 133, 21) << "Gesamtdauer";
    QTest::newRow("Report(6)") << "Report(6)"
                               << "Frame1" << QRect(148, 184, 189, 21) << "( --- )";
    QTest::newRow("Label1(6)") << "Label1(6)"
                               << "Frame1" << QRect(12, 184, 133, 21) << "Gesamtkosten";
    QTest::newRow("Label1(7)") << "Label1(7)"
                               << "Frame1" << QRect(12, 216, 133, 21) << "Volumen";
    QTest::newRow("Report(7)") << "Report(7)"
                               << "Frame1" << QRect(148, 216, 189, 21) << "( --- )";
    QTest::newRow("Label1(8)") << "Label1(8)"
                               << "Frame1" << QRect(12, 240, 133, 21) << "Volumen der Periode";
    QTest::newRow("Report(8)") << "Report(8)"
                               << "Frame1" << QRect(148, 240, 189, 21) << "( --- )";
    // The bottom frame sits below Frame1 and spans almost the full client width (575 of 586
    // pixels).
    QTest::newRow("Frame6") << "Frame6"
                            << "Main" << QRect(4, 284, 575, 37) << "Steuerung";
    QTest::newRow("Image1") << "Image1"
                            << "Frame6" << QRect(4, 4, 129, 25) << "";
    QTest::newRow("Command1(3)") << "Command1(3)"
                                 << "Frame6" << QRect(140, 4, 60, 25) << "&Hilfe";
    QTest::newRow("Command1(2)") << "Command1(2)"
                                 << "Frame6" << QRect(204, 4, 60, 25) << "&Info";
    QTest::newRow("Command1(1)") << "Command1(1)"
                                 << "Frame6" << QRect(268, 4, 60, 25) << "&Ende";
    QTest::newRow("AutoStartChk") << "AutoStartChk"
                                  << "Frame6" << QRect(332, 4, 81, 25) << "&AutoStart";
    QTest::newRow("Command1(0)") << "Command1(0)"
                                 << "Frame6" << QRect(476, 4, 97, 25) << "&Ausblenden";
}

void TestMainWindow::layout()
{
    // One row per control: each run builds a fresh window, so one row's result never depends on
    // another's.
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    Main window;
    window.show(); // the frame's caption comes with the first showing
    QWidget* widget = control(window, name);
    // Only the direct parent is compared, so moving a control into an extra container widget fails
    // here even if it still looks the same.
    QCOMPARE(widget->parentWidget()->objectName(), container);
    QCOMPARE(widget->geometry(), geometry);
    // Rows with an empty text column also cover controls for which `caption()` has no kind to
    // read.
    QCOMPARE(caption(widget), text);
}

void TestMainWindow::designState()
{
    Main window;
    // Equal minimum and maximum sizes fix the window at 586 by 322 pixels. With the maximize hint
    // off, the user cannot resize it.
    QCOMPARE(window.minimumSize(), QSize(586, 322));
    QCOMPARE(window.maximumSize(), QSize(586, 322));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    // A non-editable combo box only offers the connections the program put in; nothing can be
    // typed.
    QVERIFY(!control<QComboBox>(window, "ConList")->isEditable());
    // Only the hide command, Command1(0), is bold; the other bottom commands such as Command1(1)
    // are not.
    QVERIFY(control(window, "Command1(0)")->font().bold());
    QVERIFY(!control(window, "Command1(1)")->font().bold());
    // The "Status" frame's commands use a smaller font than the bottom frame's.
    QVERIFY(control(window, "Command1(4)")->font().pointSizeF() <
            control(window, "Command1(1)")->font().pointSizeF());
    QVERIFY(control(window, "AutoPingChk")->font().pointSizeF() <
            control(window, "AutoStartChk")->font().pointSizeF());

    // Before any state is set, the state icon is a plain green square. The corner must be green
    // only, and the centre must match the corner.
    const QImage icon = control<QLabel>(window, "DlgIcon")->pixmap().toImage();
    QVERIFY(!icon.isNull());
    const QColor corner = icon.pixelColor(0, 0);
    QVERIFY(corner.green() > 100 && corner.red() == 0 && corner.blue() == 0);
    QCOMPARE(icon.pixelColor(icon.width() / 2, icon.height() / 2), corner);

    // The map and the brand picture share one tool tip, which is compared literally.
    const QString tip = QStringLiteral(
        "Klicken Sie hier, um noch mehr interessante Kelvarn-Programme kennenzulernen ...");
    QCOMPARE(control(window, "Wic")->toolTip(), tip);
    QCOMPARE(control(window, "Image1")->toolTip(), tip);
    // The window icon must be set right at construction, before any state tick.
    QVERIFY(!window.windowIcon().isNull());
}

void TestMainWindow::picturesAndCaptionWhenFirstShown()
{
    Main window;
    auto* wic = control<QLabel>(window, "Wic");
    auto* brand = control<QLabel>(window, "Image1");
    auto* state = control<QLabel>(window, "DlgIcon");
    // Taken before any state call, to prove below that a hidden window leaves this picture alone.
    const QImage greenSquare = state->pixmap().toImage();
    // Hidden in the tray, the window draws nothing: the ticks only say what it should show.
    window.setStatePicture(true);
    window.setBannerPointerFrame(1);
    // No banner pictures are loaded before the first showing, and Frame1 has no caption yet.
    QVERIFY(wic->pixmap().isNull());
    QVERIFY(brand->pixmap().isNull());
    QCOMPARE(state->pixmap().toImage(), greenSquare);
    QVERIFY(control<QGroupBox>(window, "Frame1")->title().isEmpty());

    window.show();
    // Showing sets the frame caption, loads both banner pictures and applies the state picture
    // asked for while hidden.
    QCOMPARE(control<QGroupBox>(window, "Frame1")->title(), QStringLiteral("Status"));
    QVERIFY(!wic->pixmap().isNull());
    QVERIFY(!brand->pixmap().isNull());
    const QPixmap online = state->pixmap();
    // The expected picture is rendered at the label pixmap's own size and pixel ratio, so the
    // comparison holds on any screen density.
    QCOMPARE(online.toImage(),
             StatePicture(true)
                 .pixmap(online.deviceIndependentSize().toSize(), online.devicePixelRatio())
                 .toImage());
    // The pointer frame asked for while hidden; the brand always shows frame A.
    QVERIFY(cursorImage(wic) != cursorImage(brand));
    window.setBannerPointerFrame(0);
    QCOMPARE(cursorImage(wic), cursorImage(brand));

    // Hidden again, it still follows the state at the next showing.
    window.hide();
    window.setStatePicture(false);
    // The same cache key means the label still holds the same pixmap: the hidden window did not
    // redraw.
    QCOMPARE(state->pixmap().cacheKey(), online.cacheKey());
    window.show();
    // The offline state asked for while hidden replaces the pixmap at the next showing.
    QVERIFY(state->pixmap().cacheKey() != online.cacheKey());
}

void TestMainWindow::figureColours_data()
{
    // The index selects a Label1(i) and Report(i) pair. The blue rows are the period figures 3, 4,
    // 6 and 8.
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("blue");
    QTest::newRow("last connection") << 1 << false;
    QTest::newRow("duration") << 2 << false;
    QTest::newRow("costs") << 5 << false;
    QTest::newRow("period start") << 3 << true;
    QTest::newRow("period duration") << 4 << true;
    QTest::newRow("period costs") << 6 << true;
    QTest::newRow("volume") << 7 << false;
    QTest::newRow("period volume") << 8 << true;
}

void TestMainWindow::figureColours()
{
    QFETCH(int, index);
    QFETCH(bool, blue);
    Main window;
    // Non-blue figures keep the window palette's text colour rather than a fixed black.
    const QColor expected = blue ? QColor(0, 0, 255) : window.palette().color(QPalette::WindowText);
    // Both the label and its report must carry the colour.
    for (const QString& name : {QStringLiteral("Label1(%1)"), QStringLiteral("Report(%1)")})
        QCOMPARE(control(window, name.arg(index))->palette().color(QPalette::WindowText), expected);
}

void TestMainWindow::highlight_data()
{
    // The role column holds a `QPalette::ColorRole` as int, cast back in the test.
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("role");
    QTest::newRow("online: window background") << true << int(QPalette::Base);
    QTest::newRow("offline: button face") << false << int(QPalette::Button);
}

void TestMainWindow::highlight()
{
    QFETCH(bool, online);
    QFETCH(int, role);
    Main window;
    // The opposite first, so that the colour really changes.
    window.setFiguresHighlighted(!online);
    window.setFiguresHighlighted(online);
    // The expected colour is taken from the window's own palette, so the test follows the platform
    // style.
    const QColor expected = window.palette().color(QPalette::ColorRole(role));
    // All eight label and report pairs must switch together.
    for (int i = 1; i <= 8; ++i) {
        for (const QString& name : {QStringLiteral("Label1(%1)"), QStringLiteral("Report(%1)")}) {
            QWidget* label = control(window, name.arg(i));
            // Without auto fill, a label does not paint its palette's Window colour, so the
            // highlight would not show.
            QVERIFY(label->autoFillBackground());
            QCOMPARE(label->palette().color(QPalette::Window), expected);
        }
    }
}

// A session start sets the list again; the list must then hold exactly what was set, whatever
// was added or removed on the way.
void TestMainWindow::connectionListSetAgain()
{
    Main window;
    const QStringList names = {"Alpha", "Beta", "Gamma"};
    // Reads the list through the window's accessors, which must agree with what was set.
    const auto entries = [&] {
        QStringList shown;
        for (int i = 0; i < window.connectionCount(); ++i)
            shown << window.connectionText(i);
        return shown;
    };
    window.setConnections(names);
    window.selectConnectionIndex(2);
    // Setting the same names again still clears the selection, so the index goes to -1.
    window.setConnections(names);
    QCOMPARE(entries(), names);
    QCOMPARE(window.selectedConnectionIndex(), -1);

    // Removing, adding or clearing entries before a new `setConnections` must not leave any trace
    // in the refilled list.
    window.removeConnection(1);
    window.setConnections(names);
    QCOMPARE(entries(), names);
    window.addConnection("Delta");
    window.setConnections(names);
    QCOMPARE(entries(), names);
    window.clearConnections();
    window.setConnections(names);
    QCOMPARE(entries(), names);
    // A shorter list fully replaces the longer one; no old entry stays behind.
    window.setConnections({"Alpha", "Gamma"});
    QCOMPARE(entries(), (QStringList{"Alpha", "Gamma"}));
}

void TestMainWindow::settersRaiseNoClicks()
{
    Main window;
    // Spies on all four user signals. Every change below is made by the program, and all four
    // counts must stay zero at the end.
    QSignalSpy conList(&window, &Main::conListClicked);
    QSignalSpy autoPing(&window, &Main::autoPingClicked);
    QSignalSpy autoStart(&window, &Main::autoStartClicked);
    QSignalSpy commands(&window, &Main::commandClicked);

    // A list filled by the program stays without selection until the program chooses one.
    window.addConnection("Alpha");
    window.addConnection("Beta");
    window.addConnection("Gamma");
    QCOMPARE(window.connectionCount(), 3);
    QCOMPARE(window.selectedConnectionIndex(), -1);
    window.selectConnectionIndex(1);
    QCOMPARE(window.selectedConnectionIndex(), 1);
    QCOMPARE(window.connectionText(1), QStringLiteral("Beta"));

    // Removing an entry before the selection keeps the same connection selected...
    window.removeConnection(0);
    // Beta moved from index 1 to 0; the selection must follow it.
    QCOMPARE(window.connectionText(window.selectedConnectionIndex()), QStringLiteral("Beta"));
    // ...removing the selected one leaves nothing selected.
    window.removeConnection(window.selectedConnectionIndex());
    QCOMPARE(window.selectedConnectionIndex(), -1);
    window.selectConnectionIndex(0);
    // Index -1 clears the selection.
    window.selectConnectionIndex(-1);
    QCOMPARE(window.selectedConnectionIndex(), -1);
    window.clearConnections();
    QCOMPARE(window.connectionCount(), 0);

    // Refilled at once, also over a selection: in order, nothing selected.
    window.addConnection("Alpha");
    window.selectConnectionIndex(0);
    // `setConnections` replaces both the entries and the selection.
    window.setConnections({"Delta", "Epsilon"});
    QCOMPARE(window.connectionCount(), 2);
    QCOMPARE(window.connectionText(1), QStringLiteral("Epsilon"));
    QCOMPARE(window.selectedConnectionIndex(), -1);

    window.setAutoPingChecked(true);
    QVERIFY(window.autoPingChecked());
    window.setAutoPingChecked(false);
    QVERIFY(!window.autoPingChecked());
    window.setAutoStartChecked(true);
    QVERIFY(window.autoStartChecked());
    window.setAutoStartChecked(false);
    QVERIFY(!window.autoStartChecked());
    window.setConnectionListEnabled(false);
    QVERIFY(!window.connectionListEnabled());
    // The report accessor returns what was set, while the window is still hidden.
    window.setReport(ReportSlot::Status, "offline");
    QCOMPARE(window.report(ReportSlot::Status), QStringLiteral("offline"));
    window.setStatePicture(false);
    window.setWindowStateIcon(true);

    QCOMPARE(conList.count(), 0);
    QCOMPARE(autoPing.count(), 0);
    QCOMPARE(autoStart.count(), 0);
    QCOMPARE(commands.count(), 0);
}

void TestMainWindow::banner()
{
    Main window;
    window.show();
    auto* wic = control<QLabel>(window, "Wic");
    // 960 pixels of map times 15 twips per pixel gives 14400.
    QCOMPARE(window.bannerWidthTwips(), 14400);
    // -7185 twips divided by 15 gives exactly -479 pixels, so the map is shifted left inside its
    // viewport.
    window.setBannerLeft(-7185);
    QCOMPARE(wic->pos(), QPoint(-479, 0));
    window.setBannerLeft(0);
    QCOMPARE(wic->pos(), QPoint(0, 0));

    // Image1 always shows pointer frame A.
    const QImage frameA = cursorImage(control(window, "Image1"));
    // A hidden window takes the frame when it is shown.
    window.setBannerPointerFrame(1);
    window.show();
    // Waits until the window is exposed, so its cursor has been applied before it is read.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage frameB = cursorImage(wic);
    // Frame B must differ from frame A, or the switch back below would prove nothing.
    QVERIFY(frameB != frameA);
    window.setBannerPointerFrame(0);
    QCOMPARE(cursorImage(wic), frameA);
}

void TestMainWindow::bannerClick_data()
{
    QTest::addColumn<QString>("name");
    // `clicks` is the expected number of `bannerClicked` emissions: one for a left click on either
    // picture, none for the right button.
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("clicks");
    QTest::newRow("world map") << "Wic" << Qt::LeftButton << 1;
    QTest::newRow("brand") << "Image1" << Qt::LeftButton << 1;
    QTest::newRow("right button") << "Wic" << Qt::RightButton << 0;
}

void TestMainWindow::bannerClick()
{
    QFETCH(QString, name);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, clicks);
    Main window;
    window.show();
    QSignalSpy spy(&window, &Main::bannerClicked);
    // Inside the viewport: the map itself is wider than what is seen of it.
    QTest::mouseClick(control(window, name), button, {}, QPoint(20, 10));
    QCOMPARE(spy.count(), clicks);
}

void TestMainWindow::closeBoxOnlyHides_data()
{
    QTest::addColumn<bool>("closeBox"); // else "&Ausblenden"
    // `trayThere` tells the fake tray whether a system tray is available when the window is put
    // away.
    QTest::addColumn<bool>("trayThere");
    QTest::newRow("close box, tray") << true << true;
    QTest::newRow("close box, no tray") << true << false;
    QTest::newRow("Ausblenden, tray") << false << true;
    QTest::newRow("Ausblenden, no tray") << false << false;
}

// Put away, never gone: into the tray icon, or minimized into the task bar where no tray
// shows the icon; the icon takes over when a tray comes, and gives the window back when the
// tray goes.
void TestMainWindow::closeBoxOnlyHides()
{
    QFETCH(bool, closeBox);
    QFETCH(bool, trayThere);
    // The fixture joins the window to the fake tray, so flipping the tray below drives the
    // window's reaction.
    UiFixture f;
    f.tray.trayThere = trayThere;
    f.window.showWindow();
    QVERIFY(f.window.windowShown());
    // `close()` returns false: the close event is refused and the window object survives.
    if (closeBox)
        QVERIFY(!f.window.close());
    else
        control<QAbstractButton>(f.window, QStringLiteral("Command1(0)"))->click();
    // With a tray, the window is hidden and not minimized. Without one, it stays "shown" but
    // minimized to the task bar.
    QCOMPARE(f.window.windowShown(), !trayThere);
    QCOMPARE(f.window.windowMinimized(), !trayThere);
    QCOMPARE(f.window.isMinimized(), !trayThere);

    // The tray state flips. A tray that appears takes a minimized window into the tray; a tray
    // that goes away gives back a minimized window.
    f.tray.setTrayThere(!trayThere);
    QCOMPARE(f.window.windowShown(), trayThere);
    QCOMPARE(f.window.windowMinimized(), trayThere);

    f.window.showWindow();
    QVERIFY(f.window.windowShown());
    QVERIFY(!f.window.windowMinimized());
    // A tray that comes while the window is open leaves it open.
    f.tray.setTrayThere(true);
    QVERIFY(f.window.windowShown());
}

void TestMainWindow::commands_data()
{
    QTest::addColumn<int>("index");
    // "enabled": offline with entries, the list usable. "online": Alpha connected. "empty": no
    // entries.
    QTest::addColumn<QString>("list"); // enabled, online, empty
    QTest::addColumn<QStringList>("effects");

    // Commands 4, 6 and 7 are refused while online or with an empty list; they only act offline
    // with entries.
    const QStringList refused{QStringLiteral("refused")};
    QTest::newRow("0 hides") << 0 << "online" << QStringList{"hidden"};
    QTest::newRow("1 asks") << 1 << "online" << QStringList{"question"};
    QTest::newRow("2 about") << 2 << "online" << QStringList{"info"};
    QTest::newRow("3 help") << 3 << "online" << QStringList{"help"};
    QTest::newRow("4 offline") << 4 << "enabled" << QStringList{"question"};
    QTest::newRow("4 online") << 4 << "online" << refused;
    QTest::newRow("4 empty list") << 4 << "empty" << refused;
    QTest::newRow("5 alarm") << 5 << "online" << QStringList{"input"};
    QTest::newRow("6 offline") << 6 << "enabled" << QStringList{"tariff"};
    QTest::newRow("6 online") << 6 << "online" << refused;
    QTest::newRow("6 empty list") << 6 << "empty" << refused;
    QTest::newRow("7 offline") << 7 << "enabled" << QStringList{"question"};
    QTest::newRow("7 online") << 7 << "online" << refused;
    QTest::newRow("7 empty list") << 7 << "empty" << refused;
    QTest::newRow("8 log") << 8 << "online" << QStringList{"editor"};
    QTest::newRow("9 hang up") << 9 << "online" << QStringList{"hangup"};
}

void TestMainWindow::commands()
{
    QFETCH(int, index);
    QFETCH(QString, list);
    QFETCH(QStringList, effects);

    UiFixture f;
    // The data file must exist before `FillConnectionList` reads it into the window's list.
    f.writeDataFile(TwoConnections);
    FillConnectionList(f.ctx());
    if (list == QLatin1String("online")) {
        // Naming Alpha as both the current and the probed connection puts the fixture into the
        // online state that `UpdateListEnabled` reacts to.
        f.connection.name = f.state.ProbedConnection = QStringLiteral("Alpha");
    } else if (list == QLatin1String("empty")) {
        f.window.clearConnections();
    }
    // Derives the list's enabled state from the fixture state. Only the "enabled" rows may leave
    // it on.
    UpdateListEnabled(f.ctx());
    QCOMPARE(f.window.connectionListEnabled(), list == QLatin1String("enabled"));
    f.window.showWindow();

    control<QAbstractButton>(f.window, QStringLiteral("Command1(%1)").arg(index))->click();

    // Effects start with the actions the fixture recorded, in order. Derived tags are then
    // appended in a fixed order: hidden, one tag per box, input, editor, hang-up. The expected
    // lists must follow that order.
    QStringList seen = f.actionsRun;
    if (!f.window.windowShown())
        seen << QStringLiteral("hidden");
    // Every refusal box must also show its fixed icon, buttons and title. Any other box counts as
    // a question.
    for (const ScriptedDialogs::Box& box : f.dialogs.boxes) {
        if (box.text == AllowedText) {
            QCOMPARE(box.icon, MessageIcon::Information);
            QCOMPARE(box.buttons, MessageButtons::Ok);
            QCOMPARE(box.title, QStringLiteral("Tarifwacht"));
            seen << QStringLiteral("refused");
        } else {
            seen << QStringLiteral("question");
        }
    }
    if (!f.dialogs.inputs.isEmpty())
        seen << QStringLiteral("input");
    if (!f.shell.edited.isEmpty())
        seen << QStringLiteral("editor");
    if (f.connection.hangUps > 0)
        seen << QStringLiteral("hangup");
    QCOMPARE(seen, effects);
}

void TestMainWindow::quitQuestion_data()
{
    // The scripted answer to the quit question, and whether the unload action must follow it.
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<bool>("unloaded");
    QTest::newRow("yes") << MessageAnswer::Yes << true;
    QTest::newRow("no") << MessageAnswer::No << false;
}

void TestMainWindow::quitQuestion()
{
    QFETCH(MessageAnswer, answer);
    QFETCH(bool, unloaded);
    UiFixture f;
    f.window.showWindow();
    // The scripted dialogs hand out queued answers to the next boxes, in order.
    f.dialogs.answers.enqueue(answer);

    control<QAbstractButton>(f.window, "Command1(1)")->click();

    // Exactly one box: the quit command asks once and opens nothing else.
    QCOMPARE(f.dialogs.boxes.size(), 1);
    const ScriptedDialogs::Box& box = f.dialogs.boxes.first();
    QCOMPARE(box.text, QStringLiteral("Wenn Sie Tarifwacht jetzt beenden, können Ihre "
                                      "Internetverbindungen\rnicht mehr überwacht werden!\r\r"
                                      "Soll Tarifwacht wirklich beendet werden?"));
    QCOMPARE(box.title, QStringLiteral("Tarifwacht"));
    QCOMPARE(box.icon, MessageIcon::Question);
    QCOMPARE(box.buttons, MessageButtons::YesNo);
    // "No" is the default button, so pressing Enter does not quit.
    QCOMPARE(box.defaultButton, MessageAnswer::No);
    // Unloading is only recorded as an action, so the window stays shown in both rows.
    QCOMPARE(f.actionsRun.contains(QStringLiteral("unload")), unloaded);
    QVERIFY(f.window.windowShown());
}

void TestMainWindow::selectionShowsThatConnection()
{
    UiFixture f;
    f.writeDataFile(TwoConnections);
    FillConnectionList(f.ctx());
    // After filling, the first entry, Alpha, is shown with its figures.
    QCOMPARE(f.window.report(ReportSlot::LastStart), QStringLiteral("01.03.2026 10:00:00"));
    QVERIFY(!f.window.autoPingChecked());

    auto* list = control<QComboBox>(f.window, "ConList");
    QSignalSpy clicks(&f.window, &Main::conListClicked);
    // The down key moves the combo box to Beta. That counts as one user click and refreshes every
    // figure from Beta's section.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(f.window.report(ReportSlot::LastStart), QStringLiteral("02.03.2026 11:00:00"));
    // Durations are compared with the same formatter the window uses, not with a fixed text.
    QCOMPARE(f.window.report(ReportSlot::Duration), FormatDuration(30, DurationForm::Short));
    QCOMPARE(f.window.report(ReportSlot::PeriodStart), QStringLiteral("15.02.2026 09:00:00"));
    QCOMPARE(f.window.report(ReportSlot::PeriodDuration),
             FormatDuration(7200, DurationForm::Short));
    QCOMPARE(f.window.report(ReportSlot::Costs),
             QStringLiteral("0,15")); // 30 s at 0,2 a minute + 0,05
    QCOMPARE(f.window.report(ReportSlot::PeriodCosts), QStringLiteral("2,25"));
    // "3" has its lowest bit set: ticked, and the tick written back as "1".
    QVERIFY(f.window.autoPingChecked());
    // The ticked state is written back as "1", replacing Beta's stored 3. Alpha's stored value
    // stays as it was.
    QCOMPARE(f.stored("Beta", "AutoPing"), QStringLiteral("1"));
    QCOMPARE(f.stored("Alpha", "AutoPing"), QStringLiteral("0"));

    // Moving back to Alpha reloads its figures and its unticked box without rewriting either
    // stored value.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(f.window.report(ReportSlot::LastStart), QStringLiteral("01.03.2026 10:00:00"));
    QCOMPARE(f.window.report(ReportSlot::Costs),
             QStringLiteral("0,20")); // two started minutes at 0,1
    QVERIFY(!f.window.autoPingChecked());
    QCOMPARE(f.stored("Alpha", "AutoPing"), QStringLiteral("0"));
    QCOMPARE(f.stored("Beta", "AutoPing"), QStringLiteral("1"));

    // Choosing the entry that is already selected is no change.
    emit list->activated(list->currentIndex());
    QCOMPARE(clicks.count(), 2);
}

void TestMainWindow::autoPingStoresForSelectedOnly()
{
    UiFixture f;
    f.writeDataFile(TwoConnections);
    FillConnectionList(f.ctx());
    f.window.show();
    // A real mouse click on the shown window ticks the box for the selected connection, Alpha.
    QTest::mouseClick(control(f.window, "AutoPingChk"), Qt::LeftButton);
    QVERIFY(f.window.autoPingChecked());
    QCOMPARE(f.stored("Alpha", "AutoPing"), QStringLiteral("1"));
    // Beta is not selected, so its raw 3 is left untouched rather than rewritten.
    QCOMPARE(f.stored("Beta", "AutoPing"), QStringLiteral("3"));
    // The second click unticks the box and writes "0" for Alpha.
    QTest::mouseClick(control(f.window, "AutoPingChk"), Qt::LeftButton);
    QCOMPARE(f.stored("Alpha", "AutoPing"), QStringLiteral("0"));
}

void TestMainWindow::autoStartBoxWritesTheEntry()
{
    UiFixture f;
    f.window.show();
    // The autostart entry lies under the fixture's own directory, never in the user's real one.
    const QString entry = f.path("autostart/Tarifwacht.desktop");
    // Before start-up has set the box from the entry, a click changes nothing outside.
    QTest::mouseClick(control(f.window, "AutoStartChk"), Qt::LeftButton);
    QVERIFY(f.window.autoStartChecked());
    QVERIFY(!QFile::exists(entry));

    // The setter raises no click, so resetting the box writes nothing.
    f.window.setAutoStartChecked(false);
    // Only with this flag set do clicks on the box create or delete the entry.
    f.state.AutoStartReady = true;
    QTest::mouseClick(control(f.window, "AutoStartChk"), Qt::LeftButton);
    QVERIFY(QFile::exists(entry));
    QTest::mouseClick(control(f.window, "AutoStartChk"), Qt::LeftButton);
    QVERIFY(!f.window.autoStartChecked());
    QVERIFY(!QFile::exists(entry));
}

void TestMainWindow::trayClick_data()
{
    // Columns: the mouse message sent by the fake tray, whether the tariff dialog is open, whether
    // the window must be shown afterwards, and the expected beep count.
    QTest::addColumn<TrayMouse>("message");
    QTest::addColumn<bool>("dialogOpen");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("beeps");
    // Down and double-click messages of either button show the window; moves and button releases
    // do nothing.
    QTest::newRow("left down") << TrayMouse::LeftDown << false << true << 0;
    QTest::newRow("left double") << TrayMouse::LeftDoubleClick << false << true << 0;
    QTest::newRow("right down") << TrayMouse::RightDown << false << true << 0;
    QTest::newRow("right double") << TrayMouse::RightDoubleClick << false << true << 0;
    QTest::newRow("move") << TrayMouse::Move << false << false << 0;
    QTest::newRow("left up") << TrayMouse::LeftUp << false << false << 0;
    QTest::newRow("right up") << TrayMouse::RightUp << false << false << 0;
    // With the tariff dialog open, a button press only beeps and the window stays hidden. A move
    // neither beeps nor shows.
    QTest::newRow("left down, dialog open") << TrayMouse::LeftDown << true << false << 1;
    QTest::newRow("right down, dialog open") << TrayMouse::RightDown << true << false << 1;
    QTest::newRow("move, dialog open") << TrayMouse::Move << true << false << 0;
}

void TestMainWindow::trayClick()
{
    QFETCH(TrayMouse, message);
    QFETCH(bool, dialogOpen);
    QFETCH(bool, shown);
    QFETCH(int, beeps);
    UiFixture f;
    // Every row starts hidden, so "shown" can only come from the message.
    f.window.hideWindow();
    f.state.TariffDialogOpen = dialogOpen;
    // The signal is emitted straight from the fake tray, without any real mouse input.
    emit f.tray.mouseMessage(message);
    QCOMPARE(f.window.windowShown(), shown);
    QCOMPARE(f.dialogs.beeps, beeps);
}

void TestMainWindow::trayTipIsCut_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("shown");
    // Tips are cut to at most 63 characters. 63 passes unchanged; 64 or 120 keep their first 63.
    QTest::newRow("63") << 63 << 63;
    QTest::newRow("64") << 64 << 63;
    QTest::newRow("long connection name") << 120 << 63;
}

void TestMainWindow::trayTipIsCut()
{
    QFETCH(int, length);
    QFETCH(int, shown);
    UiFixture f;
    QString tip;
    // Cycles a to z, so a cut at the wrong place gives a different text.
    for (int i = 0; i < length; ++i)
        tip += QChar(u'a' + i % 26);
    // `TrayModify` is called with a null icon; only the tip is checked.
    TrayModify(f.tray, QIcon(), tip);
    QCOMPARE(f.tray.tip, tip.left(shown));
}

void TestMainWindow::qtTrayClicks_data()
{
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<QList<TrayMouse>>("messages");
    // Qt's activation reasons map onto the tray's mouse messages. Middle clicks and unknown
    // reasons map to nothing.
    QTest::newRow("left click") << QSystemTrayIcon::Trigger
                                << QList<TrayMouse>{TrayMouse::LeftDown};
    QTest::newRow("double click") << QSystemTrayIcon::DoubleClick
                                  << QList<TrayMouse>{TrayMouse::LeftDoubleClick};
    QTest::newRow("right click") << QSystemTrayIcon::Context
                                 << QList<TrayMouse>{TrayMouse::RightDown};
    QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick << QList<TrayMouse>{};
    QTest::newRow("unknown") << QSystemTrayIcon::Unknown << QList<TrayMouse>{};
}

void TestMainWindow::qtTrayClicks()
{
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(QList<TrayMouse>, messages);
    // The tray is always reported as present, so `add` creates the icon at once.
    QtTray tray([] { return true; });
    tray.add(QIcon(), QStringLiteral("Tarifwacht"));
    QVERIFY(tray.trayIcon());
    QList<TrayMouse> seen;
    connect(&tray, &Tray::mouseMessage, this, [&seen](TrayMouse message) { seen << message; });
    // Emits the Qt icon's own signal, as a real click on the tray would.
    emit tray.trayIcon()->activated(reason);
    QCOMPARE(seen, messages);
    // No context menu is attached; a right click arrives only as a mouse message.
    QVERIFY(!tray.trayIcon()->contextMenu());
}

void TestMainWindow::qtTrayComesBackWithTheTray()
{
    bool trayThere = false;
    // The presence check reads the local flag by reference, so the test can move the tray in and
    // out.
    QtTray tray([&trayThere] { return trayThere; });
    const QIcon offline(QStringLiteral(":/offline.svg"));
    Main window; // loads the pictures

    // True only when an icon object exists and is visible.
    const auto shown = [&tray] { return tray.trayIcon() && tray.trayIcon()->isVisible(); };

    // The panel is not up yet at start-up: the icon waits for it, with the latest tip. No
    // icon is made meanwhile, as Qt would settle the icon's kind for good without a tray.
    QSignalSpy changes(&tray, &Tray::trayChanged);
    tray.add(offline, "Tarifwacht");
    QVERIFY(!tray.trayIcon());
    QVERIFY(!tray.inTray());
    tray.modify(offline, "Tarifwacht: Offline");
    tray.checkTray();
    QVERIFY(!tray.trayIcon());
    // `trayChanged` only fires when the presence changes, so checks while it stays absent send
    // nothing.
    QCOMPARE(changes.size(), 0);
    trayThere = true;
    tray.checkTray();
    QVERIFY(shown());
    QVERIFY(tray.inTray());
    QCOMPARE(changes.size(), 1);
    // The signal's first argument tells that the tray is now present.
    QCOMPARE(changes.at(0).at(0).toBool(), true);
    tray.checkTray(); // the same tray again: no news
    QCOMPARE(changes.size(), 1);
    QCOMPARE(tray.trayIcon()->toolTip(), QStringLiteral("Tarifwacht: Offline"));
    // The same cache key shows that the icon passed to `add`/`modify` is the one the tray icon
    // holds.
    QCOMPARE(tray.trayIcon()->icon().cacheKey(), offline.cacheKey());

    // The panel restarts.
    trayThere = false;
    tray.checkTray();
    // A vanished tray hides the icon and reports the change with false.
    QVERIFY(!shown());
    QVERIFY(!tray.inTray());
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(1).at(0).toBool(), false);
    // A tip set while the tray is away is kept and shown when the tray returns.
    tray.modify(offline, "Tarifwacht: Mit X online");
    trayThere = true;
    tray.checkTray();
    QVERIFY(shown());
    QCOMPARE(tray.trayIcon()->toolTip(), QStringLiteral("Tarifwacht: Mit X online"));

    // Removed for good at shutdown.
    tray.remove();
    // After `remove`, even a present tray brings no icon back.
    tray.checkTray();
    QVERIFY(!shown());
}

void TestMainWindow::statePicturesSetOnlyOnChange()
{
    Main window;
    int iconChanges = 0;
    // Counts window-icon change events. Each real `setWindowIcon` change raises one, while an
    // unchanged icon should raise none.
    EventCounter counter(QEvent::WindowIconChange, &iconChanges);
    window.installEventFilter(&counter);
    const auto picture = [&window] { return control<QLabel>(window, "DlgIcon")->pixmap(); };

    // A hidden window draws no picture; shown, it draws the state it was last told.
    const qint64 initial = picture().cacheKey();
    window.setStatePicture(false);
    window.setStatePicture(true);
    QCOMPARE(picture().cacheKey(), initial);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // After showing, the label holds the last requested state, online, rendered at its own size.
    const QPixmap shown = picture();
    QCOMPARE(shown.toImage(),
             StatePicture(true)
                 .pixmap(shown.deviceIndependentSize().toSize(), shown.devicePixelRatio())
                 .toImage());
    iconChanges = 0; // showing a window tells it its icon

    // Every online tick sets both: only the first changes anything.
    window.setStatePicture(true);
    window.setWindowStateIcon(true);
    const qint64 online = picture().cacheKey();
    // Setting the same online state again keeps the very same pixmap, so no redraw happened.
    QCOMPARE(online, shown.cacheKey());
    // The window icon changes once, from its initial icon to the online one.
    QCOMPARE(iconChanges, 1);
    for (int tick = 0; tick < 3; ++tick) {
        window.setStatePicture(true);
        window.setWindowStateIcon(true);
    }
    // Three more identical ticks leave both the pixmap and the icon untouched.
    QCOMPARE(picture().cacheKey(), online);
    QCOMPARE(iconChanges, 1);

    // A real change of state replaces both the picture and the icon, bringing the icon changes to
    // two.
    window.setStatePicture(false);
    window.setWindowStateIcon(false);
    QVERIFY(picture().cacheKey() != online);
    QCOMPARE(iconChanges, 2);
    const QPixmap offline = picture();
    QCOMPARE(offline.toImage(),
             StatePicture(false)
                 .pixmap(offline.deviceIndependentSize().toSize(), offline.devicePixelRatio())
                 .toImage());
}

void TestMainWindow::lazyIconDrawsAsThePlainOne_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    // The window's and the tray's sizes, on ordinary and on dense screens.
    for (const char* path : {":/online.svg", ":/offline.svg", ":/app.svg"}) {
        for (const int side : {16, 21, 22, 48}) {
            for (const qreal ratio : {1.0, 1.5, 2.0})
                QTest::addRow("%s %d @%g", path, side, ratio)
                    << QString::fromLatin1(path) << QSize(side, side) << ratio;
        }
    }
}

void TestMainWindow::lazyIconDrawsAsThePlainOne()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    // The lazy icon is used only through `QIcon`, just as the window and the tray use it.
    const QIcon lazy = LazySvgIcon(path);
    const QIcon plain(path);
    QVERIFY(!lazy.isNull());
    // Both icons are asked for the same logical size at the same pixel ratio. Size, ratio and
    // pixels must all match.
    const QPixmap drawn = lazy.pixmap(size, ratio);
    const QPixmap expected = plain.pixmap(size, ratio);
    QCOMPARE(drawn.size(), expected.size());
    QCOMPARE(drawn.devicePixelRatio(), expected.devicePixelRatio());
    QCOMPARE(drawn.toImage(), expected.toImage());
    // Size queries must also agree, or layouts built on them would differ.
    QCOMPARE(lazy.actualSize(size), plain.actualSize(size));
    QCOMPARE(lazy.availableSizes(), plain.availableSizes());

    // Both images start as the same uninitialised image. Each is filled transparent separately, so
    // painting starts from equal backgrounds.
    QImage painted(size, QImage::Format_ARGB32_Premultiplied);
    QImage paintedPlain = painted;
    painted.fill(Qt::transparent);
    paintedPlain.fill(Qt::transparent);
    {
        QPainter painter(&painted);
        lazy.paint(&painter, painted.rect());
        QPainter plainPainter(&paintedPlain);
        plain.paint(&plainPainter, paintedPlain.rect());
    }
    QCOMPARE(painted, paintedPlain);
}

// The tick writes the figures every second: a hidden window keeps them and its labels take
// them when it is shown, and while shown at once. Minimized away (where no tray shows the
// icon) it paints nothing and takes them when it comes back.
void TestMainWindow::figuresTakenWhenShown()
{
    Main window;
    auto* session = control<QLabel>(window, "Report(2)");
    // The label's text before any figure is set, used to show that a hidden window leaves it
    // alone.
    const QString before = session->text();
    // While hidden, the figure is stored and the accessor returns it, but the label keeps its old
    // text.
    window.setReport(ReportSlot::Duration, QStringLiteral("1min, 1sec"));
    QCOMPARE(window.report(ReportSlot::Duration), QStringLiteral("1min, 1sec"));
    QCOMPARE(session->text(), before);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(session->text(), QStringLiteral("1min, 1sec"));
    // While shown, a new figure reaches the label at once.
    window.setReport(ReportSlot::Duration, QStringLiteral("1min, 2sec"));
    QCOMPARE(session->text(), QStringLiteral("1min, 2sec"));

    window.hide();
    // A figure set while hidden again is taken at the next showing.
    window.setReport(ReportSlot::Duration, QStringLiteral("1min, 3sec"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(session->text(), QStringLiteral("1min, 3sec"));

    const auto picture = [&window] { return control<QLabel>(window, "DlgIcon")->pixmap(); };
    window.setStatePicture(false);
    const QImage offline = picture().toImage();
    // Minimizing turns off updates. Figures and state set meanwhile are stored only, and neither
    // the label nor the picture changes.
    window.minimizeWindow();
    QVERIFY(!window.updatesEnabled());
    window.setReport(ReportSlot::Duration, QStringLiteral("1min, 4sec"));
    window.setStatePicture(true);
    QCOMPARE(session->text(), QStringLiteral("1min, 3sec"));
    QCOMPARE(picture().toImage(), offline);
    // `showWindow` turns updates back on and applies the stored figure and the online picture.
    window.showWindow();
    QVERIFY(window.updatesEnabled());
    QCOMPARE(session->text(), QStringLiteral("1min, 4sec"));
    const QPixmap online = picture();
    QCOMPARE(online.toImage(),
             StatePicture(true)
                 .pixmap(online.deviceIndependentSize().toSize(), online.devicePixelRatio())
                 .toImage());
}

// Creates the application object the widgets need and runs every private slot of `TestMainWindow`,
// with its data rows.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
