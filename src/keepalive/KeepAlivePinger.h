#pragma once

#include <QObject>

#include <memory>

class Icmp;
class RandomSource;

// The once-a-minute keep-alive: a lookup of a made-up web host and one echo to its address.
// A lookup can take many seconds on a poor line (or never end, with a name server that does
// not answer), so both run on a worker thread and the tick goes on at once; at most one
// keep-alive is under way.
class KeepAlivePinger : public QObject {
    Q_OBJECT
public:
    KeepAlivePinger(Icmp& icmp, RandomSource& random, QObject* parent = nullptr);
    // Waits for a keep-alive under way unless it was abandoned; its echo is left out.
    ~KeepAlivePinger() override;

    // Starts one keep-alive; false, starting none, while the previous one is still under way.
    bool KeepAlivePing();

    bool busy() const { return m_busy; }

    // Lets a keep-alive under way run on alone, without its echo: from now on neither this
    // object nor the end of the program waits for its lookup. The Icmp handed in must then
    // outlive the process (the program never destroys its own).
    void abandon();

signals:
    // A keep-alive has ended, on the thread that started it.
    void finished();

private:
    struct Worker;

    void finish();

    Icmp& m_icmp;
    RandomSource& m_random;
    std::shared_ptr<Worker> m_worker;
    bool m_busy = false;
};
