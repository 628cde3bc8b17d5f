/*
 * Drives QtDialogs' real message and input boxes on Qt's offscreen platform, with the whole test
 * class run once per configured screen size. Before each blocking dialog call, whenShown arms a 5
 * ms timer that waits for the active modal widget. It notes frame, parent, buttons and label text
 * into a Seen, then answers with a click or Escape, which lets the dialog call return. The tests
 * then compare the German captions and answers, the placement against the owner window or the
 * screen, the stay-on-top flag and the plain-text display.
 */
#include "accounting/Ledger.h"
#include "keepalive/KeepAlivePinger.h"
#include "monitor/Context.h"
#include "monitor/MonitorState.h"
#include "monitor/RecordCommands.h"
#include "platform/linux/QtDialogs.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "support/ErrorReport.h"
#include "ui/GermanQtTexts.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

// The real message and input boxes on screens of 1024 x 768 and 800 x 600 pixels, under an
// English locale: German buttons, boxes over the main window or centred on the screen, always
// whole on the screen.

namespace {

// Carriage return, used to break the quit question into lines.
const QChar CR(13);

// What a box showed, taken while it was open.
struct Seen {
    QRect frame;
    QWidget* parent = nullptr;
    QStringList buttons; // left to right
    QList<QRect> buttonRects;
    // Starts true and is ANDed over the buttons, so a single hidden button makes it false.
    bool buttonsVisible = true;
    bool staysOnTop = false;
    QString text; // of the message or the prompt
    Qt::TextFormat textFormat = Qt::AutoText;
    // Compared with lineSpacing to count the prompt's lines: a height of at least three line
    // spacings means it wrapped.
    int textHeight = 0;  // of the prompt
    int lineSpacing = 0; // of the prompt's font
};

// Only buttons visible within the box are kept. They are sorted by global x, so index 0 is the
// leftmost; clickButton and Seen.buttons rely on that order.
QList<QPushButton*> buttonsOf(QWidget* box)
{
    QList<QPushButton*> buttons;
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        if (button->isVisibleTo(box))
            buttons << button;
    }
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    return buttons;
}

// Once the next box is shown: notes what it shows, then `answer` closes it.
void whenShown(Seen& seen, std::function<void(QWidget* box)> answer)
{
    // Heap-allocated because its slot runs after whenShown returns, inside the dialog's own event
    // loop. It deletes itself after the first hit.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, &seen, answer] {
        // The timer starts before the dialog call, so early ticks find no modal widget or one not
        // yet shown and simply wait.
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        seen.frame = box->frameGeometry();
        seen.parent = box->parentWidget();
        seen.staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        for (QPushButton* button : buttonsOf(box)) {
            seen.buttons << button->text();
            seen.buttonRects << QRect(button->mapToGlobal(QPoint()), button->size());
            seen.buttonsVisible = seen.buttonsVisible && button->isVisible();
        }
        // The last label with text wins; a message box's icon label carries no text and is
        // skipped.
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                seen.text = label->text();
                seen.textFormat = label->textFormat();
                seen.textHeight = label->height();
                seen.lineSpacing = label->fontMetrics().lineSpacing();
            }
        }
        // Answered only after everything is noted, since the answer closes the box.
        answer(box);
    });
    timer->start();
}

// Index counts from the left, in the order buttonsOf gives.
std::function<void(QWidget*)> clickButton(int index)
{
    return [index](QWidget* box) { buttonsOf(box).at(index)->click(); };
}

std::function<void(QWidget*)> pressEscape()
{
    return [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); };
}

enum class Owner { Centre, TopLeft, BottomRight, Hidden, Minimised };

// The main window where the row puts it; true if it is shown.
bool placeOwner(Main& window, Owner owner, const QRect& screen)
{
    window.hide();
    window.setWindowState(Qt::WindowNoState);
    switch (owner) {
    case Owner::Centre:
        window.move(screen.center() - window.rect().center());
        break;
    case Owner::TopLeft:
        window.move(screen.topLeft());
        break;
    case Owner::BottomRight: // partly off the screen
        // The window's top-left is 200 x 100 pixels inside the screen's bottom-right corner, so
        // most of it lies off the screen.
        window.move(screen.bottomRight() - QPoint(200, 100));
        break;
    case Owner::Hidden:
        return false;
    case Owner::Minimised:
        window.showMinimized();
        return false;
    }
    window.show();
    return true;
}

// Plain half-width sums rather than QRect::center(), which uses the inclusive right edge. For x 0
// and width 100, center() gives 49, while this gives 50, for box and window alike.
QPoint centreOf(const QRect& rect)
{
    return QPoint(rect.x() + rect.width() / 2, rect.y() + rect.height() / 2);
}

// Allows two pixels in all for rounding when a box is centred.
bool near(QPoint a, QPoint b)
{
    return (a - b).manhattanLength() <= 2;
}

} // namespace

// Needed for QTest::addColumn<Owner>.
Q_DECLARE_METATYPE(Owner)

class TestQtDialogs : public QObject {
    Q_OBJECT
public:
    explicit TestQtDialogs(QSize screen) : m_screenSize(screen) {}

private slots:
    void initTestCase();
    void germanButtons_data();
    void germanButtons();
    void boxesStandOverTheWindow_data();
    void boxesStandOverTheWindow();
    void alarmBoxStaysOnTop();
    void textIsNeverMarkup();

private:
    // The box must fit inside the screen's available area, not only its full geometry.
    QRect screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    QSize m_screenSize;
};

void TestQtDialogs::initTestCase()
{
    // Stops the run if the screen file or the English locale did not take effect, since every
    // later check assumes both.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), m_screenSize);
    QCOMPARE(QLocale::system().language(), QLocale::English);
}

// answers has one entry more than captions, the last being Escape's result: No for yes/no, Cancel
// for ok/cancel, Ok for a single OK.
void TestQtDialogs::germanButtons_data()
{
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<MessageAnswer>>("answers"); // of each button, then of Escape

    QTest::newRow("yes and no") << MessageButtons::YesNo << QStringList{"&Ja", "&Nein"}
                                << QList<MessageAnswer>{MessageAnswer::Yes, MessageAnswer::No,
                                                        MessageAnswer::No};
    QTest::newRow("ok and cancel")
        << MessageButtons::OkCancel << QStringList{"OK", "Abbrechen"}
        << QList<MessageAnswer>{MessageAnswer::Ok, MessageAnswer::Cancel, MessageAnswer::Cancel};
    QTest::newRow("ok") << MessageButtons::Ok << QStringList{"OK"}
                        << QList<MessageAnswer>{MessageAnswer::Ok, MessageAnswer::Ok};
}

void TestQtDialogs::germanButtons()
{
    QFETCH(MessageButtons, buttons);
    QFETCH(QStringList, captions);
    QFETCH(QList<MessageAnswer>, answers);

    QtDialogs dialogs(false);
    for (int i = 0; i < answers.size(); ++i) {
        Seen seen;
        // The extra round presses Escape. For yes/no: round 0 clicks "&Ja" to give Yes, round 1
        // "&Nein" to give No, round 2 Escape to give No.
        const bool escape = i == captions.size();
        whenShown(seen, escape ? pressEscape() : clickButton(i));
        const MessageAnswer answer =
            dialogs.messageBox(QStringLiteral("Frage"), QStringLiteral("Tarifwacht"),
                               MessageIcon::Question, buttons, MessageAnswer::Ok, false);
        QCOMPARE(seen.buttons, captions);
        QCOMPARE(answer, answers.at(i));
    }

    Seen seen;
    whenShown(seen, pressEscape());
    // Escape on the input box gives an empty string, not the offered "1".
    QCOMPARE(dialogs.inputBox(QStringLiteral("Wert?"), QStringLiteral("Tarifwacht"), "1"),
             QString());
    QCOMPARE(seen.buttons, QStringList({"OK", "Abbrechen"}));
}

void TestQtDialogs::boxesStandOverTheWindow_data()
{
    QTest::addColumn<Owner>("owner");
    QTest::newRow("window in the middle") << Owner::Centre;
    QTest::newRow("window top left") << Owner::TopLeft;
    QTest::newRow("window partly off the screen") << Owner::BottomRight;
    QTest::newRow("window hidden") << Owner::Hidden;
    QTest::newRow("window minimised") << Owner::Minimised;
}

// A full Context is built from the scripted platform with the real dialogs swapped in, so
// AskAlarmMinutes runs with a real input box.
void TestQtDialogs::boxesStandOverTheWindow()
{
    QFETCH(Owner, owner);

    QTemporaryDir dir;
    qputenv("TARIFWACHT_DIR", dir.path().toUtf8());
    ScriptedPlatform scripted(dir.path() + QStringLiteral("/.registry.json"));
    QtDialogs dialogs(false);
    Platform platform{scripted.clock,    scripted.connection, dialogs,           scripted.icmp,
                      scripted.shell,    scripted.sound,      scripted.instance, scripted.system,
                      scripted.random,   scripted.registry,   scripted.tray,     scripted.session,
                      scripted.counters, scripted.files};
    MonitorState state;
    Ledger ledger(scripted.clock, dialogs, scripted.files,
                  dir.path() + QStringLiteral("/Tarifwacht.dll"));
    Main window;
    // The owner becomes the box's parent only while it is shown, as checked below.
    dialogs.setOwner(&window);
    ErrorReport report(dialogs, scripted.shell, 0, MakerAddresses{}, [](int) {});
    KeepAlivePinger keepAlive(scripted.icmp, scripted.random);
    Context ctx{platform, state, ledger, window, report, keepAlive};

    const bool shown = placeOwner(window, owner, screen());
    // Boxes are expected centred on the window's frame when it is shown, and on the screen
    // otherwise.
    const QPoint expectedCentre = shown ? centreOf(window.frameGeometry()) : centreOf(screen());

    // The question of "&Ende", the longest message box with a window behind it.
    Seen message;
    // Answers with the right-hand button, "&Nein".
    whenShown(message, clickButton(1));
    dialogs.messageBox(QStringLiteral("Wenn Sie Tarifwacht jetzt beenden, können Ihre "
                                      "Internetverbindungen") +
                           CR + QStringLiteral("nicht mehr überwacht werden!") + CR + CR +
                           QStringLiteral("Soll Tarifwacht wirklich beendet werden?"),
                       QStringLiteral("Tarifwacht"), MessageIcon::Question, MessageButtons::YesNo,
                       MessageAnswer::No, false);

    // The "&Wecker" box, answered with 30 minutes.
    Seen input;
    // Replaces the offered value with 30 and confirms with the leftmost button.
    whenShown(input, [](QWidget* box) {
        auto* field = box->findChild<QLineEdit*>();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("30"));
        buttonsOf(box).at(0)->click();
    });
    AskAlarmMinutes(ctx);
    // 30 minutes are stored as 1800 seconds.
    QCOMPARE(state.AlarmSeconds, 1800.0);
    QVERIFY(input.text.startsWith(QStringLiteral("Dies ist der Tarifwacht-Wecker:")));

    for (const Seen& box : {message, input}) {
        QCOMPARE(box.parent, shown ? &window : nullptr);
        QVERIFY2(screen().contains(box.frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                              .arg(box.frame.x())
                                                              .arg(box.frame.y())
                                                              .arg(box.frame.width())
                                                              .arg(box.frame.height())));
        QVERIFY(box.buttonsVisible);
        for (const QRect& button : box.buttonRects)
            QVERIFY(box.frame.contains(button));
        // Centred over the window or the screen, unless that would put it off the screen.
        const QRect centred(expectedCentre - QPoint(box.frame.width() / 2, box.frame.height() / 2),
                            box.frame.size());
        if (screen().contains(centred))
            QVERIFY(near(centreOf(box.frame), expectedCentre));
    }
    // The input box keeps a moderate width and wraps its prompt instead.
    QVERIFY(input.frame.width() <= screen().width() * 4 / 5);
    QVERIFY(input.textHeight >= 3 * input.lineSpacing);
    qunsetenv("TARIFWACHT_DIR");
}

// Only the system-modal form of a box carries the stay-on-top hint.
void TestQtDialogs::alarmBoxStaysOnTop()
{
    QtDialogs dialogs(false);
    for (const bool systemModal : {true, false}) {
        Seen seen;
        whenShown(seen, clickButton(0));
        dialogs.messageBox(QStringLiteral("Hinweis vom Wecker:"), QStringLiteral("Tarifwacht"),
                           MessageIcon::Information, MessageButtons::YesNo, MessageAnswer::No,
                           systemModal);
        QCOMPARE(seen.staysOnTop, systemModal);
    }
}

void TestQtDialogs::textIsNeverMarkup()
{
    // A connection name is outside input: it is shown as it is, never as markup.
    QtDialogs dialogs(false);
    // Tags and an entity that would change the text if read as rich text.
    const QString text = QStringLiteral("Möchten Sie für '<b>Mein</b>&amp;Netz' wirklich ...?");
    Seen seen;
    whenShown(seen, clickButton(1));
    dialogs.messageBox(text, QStringLiteral("Tarifwacht"), MessageIcon::Question,
                       MessageButtons::YesNo, MessageAnswer::No, false);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.textFormat, Qt::PlainText);
}

// One run per screen size: the offscreen platform takes its screen from a file given when the
// application starts.
int main(int argc, char* argv[])
{
    // The directory outlives both runs; the one file is rewritten for each size.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    // English for Qt's own texts, unless the program says otherwise.
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("LANGUAGE", "en_US");
    int status = 0;
    // Each size gets a new QApplication, created after QT_QPA_PLATFORM is set for it and destroyed
    // at the end of the round, before the next one.
    for (const QSize size : {QSize(1024, 768), QSize(800, 600)}) {
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 2;
        file.write(QStringLiteral("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, "
                                  "\"width\": %1, \"height\": %2}]}")
                       .arg(size.width())
                       .arg(size.height())
                       .toUtf8());
        file.close();
        // The offscreen plugin reads its screen list from the file given with configfile.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
        QApplication app(argc, argv);
        // Without Qt's German translations the buttons would show English captions, so the run
        // stops here.
        if (!InstallGermanQtTexts(app)) {
            std::fputs("FAIL: Qt's German texts (qt6-translations-l10n) are not installed\n",
                       stderr);
            return 1;
        }
        TestQtDialogs test(size);
        // ORed so that a failure at either size leaves a non-zero exit status.
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "tst_qtdialogs.moc"
