// Ends the Qt event loop in order when the process is asked to stop
// (SIGTERM, SIGINT, SIGHUP): the handler only writes a byte to a socket, and
// the event loop, seeing it, quits. The signals are unblocked on the calling
// (user-interface) thread only, so a program that blocks them in every
// thread still gets them here. The previous handlers and mask come back when
// the object goes.
#pragma once

#include <QObject>
#include <csignal>

#include "common/posix_io.h"

class QSocketNotifier;

namespace kov::hub {

class QuitOnSignal final : public QObject {
    Q_OBJECT
public:
    QuitOnSignal();
    ~QuitOnSignal() override;

private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

    UniqueFd read_;
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_[std::size(kSignals)]{};
    sigset_t previousMask_{};
};

}  // namespace kov::hub
