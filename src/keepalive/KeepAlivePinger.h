#pragma once

#include <QObject>

#include <atomic>
#include <thread>

class Icmp;
class RandomSource;

// The once-a-minute keep-alive: a lookup of a made-up web host and one echo to its address.
// A lookup can take many seconds on a poor line, so both run on a worker thread and the tick
// goes on at once; at most one keep-alive is under way.
class KeepAlivePinger : public QObject {
    Q_OBJECT
public:
    KeepAlivePinger(Icmp& icmp, RandomSource& random, QObject* parent = nullptr);
    // Waits for a keep-alive under way; its echo is left out.
    ~KeepAlivePinger() override;

    // Starts one keep-alive; false, starting none, while the previous one is still under way.
    bool KeepAlivePing();

    bool busy() const { return m_worker.joinable(); }

signals:
    // A keep-alive has ended, on the thread that started it.
    void finished();

private:
    void run(const QString& host, const QByteArray& data);
    void finish();

    Icmp& m_icmp;
    RandomSource& m_random;
    std::thread m_worker;
    std::atomic<bool> m_abandoned{false};
};
