/*
 * Carries termination signals into the Qt event loop over a Unix socket pair. The handler writes
 * the signal number as one byte into one end. A notifier on the other end calls readSignal, which
 * reads the byte and emits terminationRequested. The descriptors are static because the handler
 * has no object to reach them through.
 */
#include "app/SignalBridge.h"

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

int SignalBridge::s_fds[2] = {-1, -1};

SignalBridge::SignalBridge(QObject* parent) : QObject(parent)
{
    // When the pair cannot be made, no handler is installed and the signals keep their previous
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_fds) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(s_fds[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SignalBridge::readSignal);

    struct sigaction action {};
    action.sa_handler = &SignalBridge::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

SignalBridge::~SignalBridge()
{
    // The default actions are restored before the descriptors close, so the handler never writes
    // to a closed descriptor.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
    m_notifier.reset();
    for (int& fd : s_fds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void SignalBridge::handle(int signal)
{
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(s_fds[0], &byte, 1);
}

void SignalBridge::readSignal()
{
    char byte = 0;
    [[maybe_unused]] const ssize_t got = ::read(s_fds[1], &byte, 1);
    emit terminationRequested();
}
