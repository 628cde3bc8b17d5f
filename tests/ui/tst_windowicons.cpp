/*
 * Sets the application-wide icon once, then opens each box from QtDialogs and the history window,
 * and checks that each one carries that same icon. The check compares icon cache keys. Boxes whose
 * calls block (message, input) are inspected by a timer that fires while they are open. The notice
 * is inspected right after its call, so that call must return while the box is still showing.
 */
#include "platform/linux/QtDialogs.h"
#include "ui/HistoryWindow.h"
#include "ui/WindowIcons.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Every window and box carries the program's icon, not the desktop's generic one: the
// write-failure notice, the second copy's message, the input box, the history window.
class TestWindowIcons : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void boxes_data();
    void boxes();
    void historyWindow();
};

namespace {

bool programIcon(const QWidget& window)
{
    // Comparing cache keys requires the same icon data, not just a similar-looking icon; the null
    // check keeps two empty icons from matching.
    return !window.windowIcon().isNull() &&
           window.windowIcon().cacheKey() == QApplication::windowIcon().cacheKey();
}

} // namespace

void TestWindowIcons::initTestCase()
{
    // The icon starts empty, so the later check shows that UseProgramIconForEveryWindow set it.
    QVERIFY(QApplication::windowIcon().isNull());
    UseProgramIconForEveryWindow();
    QVERIFY(!QApplication::windowIcon().pixmap(32).isNull());
}

void TestWindowIcons::boxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("write-failure notice") << "notice";
    QTest::newRow("second copy's message") << "message";
    QTest::newRow("input box") << "input";
}

void TestWindowIcons::boxes()
{
    QFETCH(QString, box);
    QtDialogs dialogs(false);
    bool seen = false;
    bool withIcon = false;
    const auto look = [&] {
        QWidget* shown = QApplication::activeModalWidget();
        // A box may not be modal, so this falls back to any visible QMessageBox.
        if (!shown)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QMessageBox*>(w) && w->isVisible())
                    shown = w;
        if (!shown)
            return;
        seen = true;
        withIcon = programIcon(*shown);
        // Closing lets a blocking call return so the test can continue.
        shown->close();
    };
    if (box == u"notice") {
        dialogs.notice(QStringLiteral("Die Datendatei konnte nicht geschrieben werden."),
                       QStringLiteral("Tarifwacht"), MessageIcon::Critical);
        look();
    } else {
        QTimer::singleShot(50, look);
        if (box == u"message")
            dialogs.messageBox(QStringLiteral("Tarifwacht wird bereits ausgeführt."),
                               QStringLiteral("Tarifwacht"), MessageIcon::Exclamation,
                               MessageButtons::Ok, MessageAnswer::Ok, false);
        else
            dialogs.inputBox(QStringLiteral("Minuten:"), QStringLiteral("Tarifwacht"), {});
    }
    // Without this check, the test would pass even if no box appeared.
    QVERIFY(seen);
    QVERIFY(withIcon);
}

void TestWindowIcons::historyWindow()
{
    QTemporaryDir dir;
    HistoryWindow window(dir.path() + u'/');
    window.show();
    QVERIFY(programIcon(window));
}

QTEST_MAIN(TestWindowIcons)
#include "tst_windowicons.moc"
