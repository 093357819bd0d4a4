/*
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt event through a non-blocking, close-on-exec socket
 * pair. The handler only wakes the write end, and a notifier on the read end drains it and quits
 * the application. The destructor puts back the saved mask and handlers.
 */
#include "kovhub/ui/quit_on_signal.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kov::hub {

namespace {

// Written by the handler; only one event loop runs at a time.
volatile std::sig_atomic_t signalWrite = -1;

extern "C" void wakeEventLoop(int) {
    // errno is saved because the write in the handler may change the errno of the code it
    // interrupted.
    int saved = errno;
    if (signalWrite >= 0) wakeFailOk(signalWrite);
    errno = saved;
}

}  // namespace

QuitOnSignal::QuitOnSignal() {
    int sockets[2];
    // On failure nothing is installed and read_ stays empty, which the destructor uses to do
    // nothing.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets) != 0) return;
    read_ = UniqueFd(sockets[0]);
    signalWrite = sockets[1];
    notifier_ = new QSocketNotifier(read_.get(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        drainFailOk(read_.get());
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = wakeEventLoop;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls that the signal interrupts resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigset_t endSignals;
    sigemptyset(&endSignals);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &action, &previous_[i]);
        sigaddset(&endSignals, kSignals[i]);
    }
    ::pthread_sigmask(SIG_UNBLOCK, &endSignals, &previousMask_);
}

QuitOnSignal::~QuitOnSignal() {
    if (!read_) return;
    ::pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
    int write = signalWrite;
    // The descriptor is cleared before it is closed, so the handler never writes to a closed
    // number.
    signalWrite = -1;
    ::close(write);
}

}  // namespace kov::hub
