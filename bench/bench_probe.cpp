// Prints what one probe of the connection state costs per tick: through NetworkManager (a mock
// service on a private bus, python3-dbusmock) against the file source, while a session runs.
#include "NetworkManagerMock.h"

#include "platform/linux/FileConnection.h"
#include "platform/linux/NetworkManagerConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Queries timed per source; dividing by this gives the cost of one tick.
constexpr int Ticks = 2000;

// After a first query, which is not a tick's.
double microsecondsPerQuery(ConnectionState& source, QString* name)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Ticks; ++i)
        source.query(name);
    // Nanoseconds to microseconds, then per query: 4,000,000 ns over 2000 queries is 2 us.
    return timer.nsecsElapsed() / 1e3 / Ticks;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);

    QTemporaryDir dir;
    const QString state = dir.path() + "/state";
    QFile file(state);
    // The file source reads the connection name from this file; the same name is given to the
    // mock's profile below.
    if (!file.open(QIODevice::WriteOnly) || file.write("Mobile Surf\n") < 0)
        return 1;
    file.close();
    FileConnection fileSource(state, {});
    QString name;
    // This first query stays outside the timing.
    fileSource.query(&name);
    const double fileUs = microsecondsPerQuery(fileSource, &name);
    std::printf("file source:    %7.2f us per tick (%s)\n", fileUs, qPrintable(name));

    NetworkManagerMock mock;
    // A mock that failed to set up is reported before its service is started.
    if (!mock.error().isEmpty() || !mock.startService()) {
        std::fprintf(stderr, "no mock NetworkManager: %s\n", qPrintable(mock.error()));
        return 1;
    }
    const QString device = mock.addDevice(QStringLiteral("wwan0"), 8, 3);
    const QString profile = mock.addProfile(QStringLiteral("Mobile Surf"), QStringLiteral("gsm"));
    mock.setPrimaryConnection(mock.addActiveConnection(QStringLiteral("gsm0"), profile, {device}));
    mock.setState(70);
    if (!mock.error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(mock.error()));
        return 1;
    }
    NetworkManagerConnection nm(mock.bus());
    nm.query(&name);
    // Only calls made during the timed loop are counted, then divided by Ticks for calls per tick.
    const quint64 callsBefore = nm.callsMade();
    const double nmUs = microsecondsPerQuery(nm, &name);
    const quint64 calls = nm.callsMade() - callsBefore;
    std::printf("NetworkManager: %7.2f us per tick (%s), %.3f bus calls per tick\n", nmUs,
                qPrintable(name), double(calls) / Ticks);
    // Above 1 means a NetworkManager query costs more than reading the file.
    std::printf("ratio NetworkManager / file: %.2f\n", nmUs / fileUs);
    return 0;
}
