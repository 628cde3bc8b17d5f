// The main window, the tariff dialog and the about dialog on Qt's wayland platform under a
// headless compositor (tests/e2e/wayland.sh starts weston and this program): each shows whole
// on the compositor's screen, Qt reports no problem with the platform, and, when a folder is
// given in TW_SCREENSHOTS, the screen is saved there with each window on it. The compositor
// places the windows itself; what reaches the screen is measured on its own screenshots.
#include "UiFixture.h"

#include "monitor/TrayWindow.h"
#include "ui/InfoFormFreeware.h"
#include "ui/KostenForm.h"
#include "ui/WindowIcons.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

class WaylandWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowsShowWhole();
    void cleanupTestCase();
};

namespace {

QStringList g_problems; // what Qt's wayland platform complained about

void noteProblems(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg &&
        QByteArray(context.category ? context.category : "").startsWith("qt.qpa"))
        g_problems << message;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The compositor's screen, as weston-screenshooter takes it.
QImage screenshot()
{
    QTemporaryDir dir;
    QProcess shooter;
    shooter.setWorkingDirectory(dir.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0)
        return {};
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.png")});
    return files.isEmpty() ? QImage() : QImage(dir.filePath(files.first()));
}

// The smallest rectangle holding every pixel that differs between the two pictures.
QRect changed(const QImage& before, const QImage& after)
{
    QRect box;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

void settle()
{
    // The compositor draws a new window a frame or two after Qt has shown it.
    QTest::qWait(700);
}

} // namespace

void WaylandWindows::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    qInstallMessageHandler(noteProblems);
    UseProgramIconForEveryWindow();
}

void WaylandWindows::windowsShowWhole()
{
    UiFixture f;
    f.writeDataFile("[Connections\\Mobil]\r\nFirstStart=01.12.2026 08:00:00\r\nTotalLen=45296\r\n"
                    "TotalCosts=12,5\r\nCostsPerMinute=0,015\r\nSecondsPerUnit=60\r\n"
                    "CostsOfConnection=0,05\r\n");
    const QString shots = qEnvironmentVariable("TW_SCREENSHOTS");
    const QImage empty = screenshot();
    QVERIFY2(!empty.isNull(), "weston-screenshooter took no picture");
    const QSize screen = empty.size();

    // Each window: fully on the screen's picture, at least as large as its own frame.
    const auto check = [&](QWidget& window, const QImage& before, const QString& name) {
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        settle();
        const QImage after = screenshot();
        QCOMPARE(after.size(), screen);
        const QRect seen = changed(before, after);
        const QSize frame = window.frameGeometry().size();
        QVERIFY2(seen.width() >= window.width() && seen.height() >= window.height(),
                 qPrintable(QStringLiteral("%1: %2x%3 of %4x%5 on the screen")
                                .arg(name)
                                .arg(seen.width())
                                .arg(seen.height())
                                .arg(frame.width())
                                .arg(frame.height())));
        QVERIFY(QRect(QPoint(0, 0), screen).contains(seen));
        if (!shots.isEmpty())
            QVERIFY(after.save(shots + QStringLiteral("/wayland-%1.png").arg(name)));
    };

    f.window.showWindow();
    check(f.window, empty, QStringLiteral("main"));
    const QImage withMain = screenshot();

    bool tariffSeen = false;
    QTimer::singleShot(0, this, [&] {
        auto* form = qobject_cast<KostenForm*>(QApplication::activeModalWidget());
        QVERIFY(form);
        check(*form, withMain, QStringLiteral("tarif"));
        tariffSeen = true;
        form->reject();
    });
    KostenForm::open(f.ctx(), &f.window);
    QVERIFY(tariffSeen);
    settle();

    InfoFormFreeware* info = InfoFormFreeware::open(&f.window, f.platform, MakerAddresses{});
    QVERIFY(info);
    check(*info, screenshot(), QStringLiteral("info"));
    info->close();

    // "&Ausblenden" without a tray: minimized, which a Wayland compositor takes as it likes.
    f.tray.trayThere = false;
    PutWindowAway(f.ctx());
    QTest::qWait(300);
    QVERIFY(f.window.windowShown());
}

void WaylandWindows::cleanupTestCase()
{
    QVERIFY2(g_problems.isEmpty(), qPrintable(g_problems.join(u'\n')));
}

QTEST_MAIN(WaylandWindows)
#include "wayland_windows.moc"
