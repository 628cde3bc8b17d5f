#include "LogicFixture.h"
#include "UiFixture.h"

#include "accounting/ProfileFile.h"
#include "monitor/RecordCommands.h"
#include "monitor/Sessions.h"
#include "monitor/Sounds.h"
#include "platform/linux/SoundModule.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>

namespace {

const QByteArray BothSounds = "[Common]\r\nSound=1\r\nOnline=an.wav\r\nOffline=aus.wav\r\n";

// Sound.ini as given (none when empty) and the two wave files beside it.
void prepare(LogicFixture& f, const QByteArray& ini)
{
    if (!ini.isEmpty())
        f.writeFile("Sound.ini", ini);
    f.writeFile("an.wav", "RIFF");
    f.writeFile("aus.wav", "RIFF");
}

// Whether a library whose file name holds the text is mapped into this process.
bool mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

class TestSounds : public QObject {
    Q_OBJECT
private slots:
    void settings_data();
    void settings();
    void startedOfflineThenSession();
    void startedOnlinePlaysAtFirstTick();
    void newPeriodPlaysDisconnectAgain();
    void clearingTheBoxActsAtNextStart();
    void realBoxAcrossStarts_data();
    void realBoxAcrossStarts();
    void greyedBoxPlainAfterAClick();
    void noSecondTickInsideTheFirst();
    void realBackendLoadsAtTheFirstWaveFile();
    void missingModuleToldOnce();
};

void TestSounds::settings_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("enabled");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("online");
    QTest::addColumn<QString>("offline");
    QTest::addColumn<QString>("stored"); // Sound after start-up; "-" no Sound.ini
    QTest::newRow("no Sound.ini") << QByteArray() << 0 << 0 << ""
                                  << ""
                                  << "-";
    QTest::newRow("on, bare Online, no Offline")
        << QByteArray("[Common]\r\nSound=1\r\nOnline=an.wav\r\n") << 1 << 1 << "an.wav"
        << ""
        << "1";
    QTest::newRow("off") << QByteArray("[Common]\r\nSound=0\r\nOnline=an.wav\r\n") << 0 << 0
                         << "an.wav"
                         << ""
                         << "0";
    QTest::newRow("greyed") << QByteArray("[Common]\r\nSound=2\r\n") << 2 << 2 << ""
                            << ""
                            << "2";
    QTest::newRow("half to even") << QByteArray("[Common]\r\nSound=0.5\r\n") << 0 << 0 << ""
                                  << ""
                                  << "0.5";
    QTest::newRow("no number") << QByteArray("[Common]\r\nSound=ja\r\n") << 0 << 0 << ""
                               << ""
                               << "ja";
    QTest::newRow("other number") << QByteArray("[Common]\r\nSound=7 Uhr\r\n") << 7 << 1 << ""
                                  << ""
                                  << "1";
    QTest::newRow("full path") << QByteArray("[Common]\r\nSound=1\r\nOffline=/usr/share/x.wav\r\n")
                               << 1 << 1 << ""
                               << "/usr/share/x.wav"
                               << "1";
}

void TestSounds::settings()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, enabled);
    QFETCH(int, box);
    QFETCH(QString, online);
    QFETCH(QString, offline);
    QFETCH(QString, stored);

    LogicFixture f;
    if (!ini.isEmpty())
        f.writeFile("Sound.ini", ini);
    f.start();
    QCOMPARE(f.state().SoundEnabled, enabled);
    QCOMPARE(f.view.soundState, box);
    const auto full = [&](const QString& name) {
        return name.isEmpty() || name.startsWith(u'/') ? name : f.path(name);
    };
    QCOMPARE(f.state().ConnectSoundFile, full(online));
    QCOMPARE(f.state().DisconnectSoundFile, full(offline));
    if (stored == u"-")
        QVERIFY(!QFile::exists(f.path("Sound.ini"))); // not created until a click
    else
        QCOMPARE(ReadProfileString("Common", "Sound", "<missing>", f.path("Sound.ini")), stored);
}

void TestSounds::startedOfflineThenSession()
{
    LogicFixture f;
    prepare(f, "[Common]\r\nSound=1\r\nOnline=an.wav\r\n");
    f.start();
    f.tick();
    QVERIFY(f.services.sound.played.isEmpty()); // no disconnect sound at the first tick
    f.goOnline("Mobil");
    f.tick();
    QCOMPARE(f.services.sound.played, QStringList{f.path("an.wav")});
    f.tick();
    f.goOffline();
    f.tick();
    QCOMPARE(f.services.sound.played, QStringList{f.path("an.wav")}); // no Offline named
}

void TestSounds::startedOnlinePlaysAtFirstTick()
{
    LogicFixture f;
    prepare(f, BothSounds);
    f.goOnline("Mobil");
    f.start();
    f.tick();
    QCOMPARE(f.services.sound.played, QStringList{f.path("an.wav")});
    f.goOffline();
    f.tick();
    QCOMPARE(f.services.sound.played, (QStringList{f.path("an.wav"), f.path("aus.wav")}));
}

void TestSounds::newPeriodPlaysDisconnectAgain()
{
    LogicFixture f;
    prepare(f, BothSounds);
    f.start();
    f.tick();
    f.tick();
    QVERIFY(f.services.sound.played.isEmpty());
    StartPeriod(f.ctx(), "Mobil");
    f.tick();
    QCOMPARE(f.services.sound.played, QStringList{f.path("aus.wav")});
    f.tick();
    QCOMPARE(f.services.sound.played.size(), 1);
}

void TestSounds::realBoxAcrossStarts_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<Qt::CheckState>("shown");    // the box after the first start
    QTest::addColumn<QString>("storedAtStart");   // "-": no Sound.ini
    QTest::addColumn<QStringList>("afterClicks"); // Sound after each click, next start's box
    QTest::newRow("no Sound.ini") << QByteArray() << Qt::Unchecked << "-"
                                  << QStringList{"1", "0", "1"};
    QTest::newRow("stored 1") << QByteArray("[Common]\r\nSound=1\r\n") << Qt::Checked << "1"
                              << QStringList{"0", "1"};
    QTest::newRow("stored 0") << QByteArray("[Common]\r\nSound=0\r\n") << Qt::Unchecked << "0"
                              << QStringList{"1", "0"};
    // Greyed stays greyed until clicked, then the box is a plain one.
    QTest::newRow("stored 2") << QByteArray("[Common]\r\nSound=2\r\n") << Qt::PartiallyChecked
                              << "2" << QStringList{"1", "0", "1"};
}

// The real window's box: what a start shows is what it stores, and what a click stores shows
// ticked or clear at the next start, start after start.
void TestSounds::realBoxAcrossStarts()
{
    QFETCH(QByteArray, ini);
    QFETCH(Qt::CheckState, shown);
    QFETCH(QString, storedAtStart);
    QFETCH(QStringList, afterClicks);

    const auto stored = [](const UiFixture& f) {
        return ReadProfileString("Common", "Sound", "-", f.path("Sound.ini"));
    };
    auto f = std::make_unique<UiFixture>();
    if (!ini.isEmpty()) {
        QFile file(f->path("Sound.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }
    LoadSoundSettings(f->ctx());
    QCOMPARE(f->window.soundCheckBox()->checkState(), shown);
    QCOMPARE(stored(*f), storedAtStart);

    for (const QString& expected : afterClicks) {
        f->window.soundCheckBox()->click();
        QCOMPARE(stored(*f), expected);
        // The next start, on the same Sound.ini.
        QFile file(f->path("Sound.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        f = std::make_unique<UiFixture>();
        QFile next(f->path("Sound.ini"));
        QVERIFY(next.open(QIODevice::WriteOnly));
        next.write(bytes);
        next.close();
        LoadSoundSettings(f->ctx());
        QCOMPARE(f->window.soundCheckBox()->checkState(),
                 expected == u"1" ? Qt::Checked : Qt::Unchecked);
        QCOMPARE(stored(*f), expected); // the start leaves it as it is
        QCOMPARE(f->state.SoundEnabled, expected.toInt());
    }
}

// A greyed box, once clicked, only ticks and clears in the same run: it never greys again.
void TestSounds::greyedBoxPlainAfterAClick()
{
    UiFixture f;
    QFile file(f.path("Sound.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Common]\r\nSound=2\r\n");
    file.close();
    LoadSoundSettings(f.ctx());
    QCheckBox* box = f.window.soundCheckBox();
    QCOMPARE(box->checkState(), Qt::PartiallyChecked);
    for (const char* expected : {"1", "0", "1", "0"}) {
        box->click();
        QCOMPARE(ReadProfileString("Common", "Sound", "-", f.path("Sound.ini")), expected);
        QVERIFY(box->checkState() != Qt::PartiallyChecked);
    }
}

void TestSounds::clearingTheBoxActsAtNextStart()
{
    LogicFixture f;
    prepare(f, BothSounds);
    f.start();
    f.tick();
    f.view.soundState = 0; // the user clears the box
    SoundChk_Click(f.ctx());
    QCOMPARE(ReadProfileString("Common", "Sound", "", f.path("Sound.ini")), QStringLiteral("0"));
    f.goOnline("Mobil");
    f.tick();
    f.goOffline();
    f.tick();
    QCOMPARE(f.services.sound.played.size(), 2); // sounds go on in this run

    LogicFixture next; // the next start reads the cleared setting
    next.writeFile("Sound.ini", f.readFile("Sound.ini"));
    next.start();
    QCOMPARE(next.state().SoundEnabled, 0);
    QCOMPARE(next.view.soundState, 0);
}

void TestSounds::noSecondTickInsideTheFirst()
{
    LogicFixture f;
    prepare(f, BothSounds);
    int probes = 0;
    f.connection.onQuery = [&] { ++probes; };
    f.start();
    f.tick();
    f.goOnline("Mobil");
    // The timer runs, and is due while the connect sound lets pending events run.
    f.program->tickTimer().setEnabled(true);
    f.services.sound.onPlay = [] { QThread::msleep(1100); };
    probes = 0;
    f.tick();
    QCOMPARE(probes, 1);
    QCOMPARE(f.logLines().filter("Start 'Mobil'").size(), 1);
    f.program->tickTimer().setEnabled(false);
}

void TestSounds::realBackendLoadsAtTheFirstWaveFile()
{
    // Neither the program's own code nor a sound that is not played brings Qt Multimedia:
    // only the module does, at the first wave file.
    QVERIFY(!mapped("libQt6Multimedia"));
    QTemporaryDir dir;
    QStringList problems;
    SoundModule sound({dir.filePath("nicht-da.so"), QStringLiteral(TW_SOUND_MODULE)},
                      [&problems](const QString& problem) { problems << problem; });
    QElapsedTimer timer;
    timer.start();
    sound.play(dir.filePath("fehlt.wav"));
    sound.play(QStringLiteral(TW_SOURCE_DIR "/README.md")); // not a wave file
    QVERIFY(!mapped("tarifwacht-sound"));
    sound.play(QStringLiteral(TW_SOURCE_DIR "/sounds/verbunden.wav"));
    QVERIFY(mapped("tarifwacht-sound"));
    QVERIFY(mapped("libQt6Multimedia"));
    sound.play(QStringLiteral(TW_SOURCE_DIR "/sounds/getrennt.wav"));
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QTest::qWait(300); // let a sound that started play on without trouble
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestSounds::missingModuleToldOnce()
{
    QTemporaryDir dir;
    QVERIFY(QFile(dir.filePath("kaputt.so")).open(QIODevice::WriteOnly)); // not a library
    QStringList problems;
    SoundModule sound({dir.filePath("nicht-da.so"), dir.filePath("kaputt.so")},
                      [&problems](const QString& problem) { problems << problem; });
    const QString wave = QStringLiteral(TW_SOURCE_DIR "/sounds/verbunden.wav");
    sound.play(wave);
    sound.play(wave);
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains("Klangmodul") && problems.first().contains("kaputt.so"),
             qPrintable(problems.first()));
}

QTEST_MAIN(TestSounds)
#include "tst_sounds.moc"
