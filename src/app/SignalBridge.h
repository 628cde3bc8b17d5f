#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the event loop. The handler only
// writes a byte into a socket pair; everything else happens outside it.
class SignalBridge : public QObject {
    Q_OBJECT
public:
    explicit SignalBridge(QObject* parent = nullptr);
    ~SignalBridge() override;

signals:
    void terminationRequested();

private:
    static void handle(int signal);
    void readSignal();

    static int s_fds[2];
    std::unique_ptr<QSocketNotifier> m_notifier;
};
