// The connection's edge in the window program: the POSIX Connection behind
// the driver's Connector, and its network-thread events carried to the GUI
// thread as queued calls on the window's event loop.
#pragma once

#include <QMetaObject>
#include <QObject>

#include "kovgc/session/connection_posix.h"
#include "kovgc/session/connector.h"
#include "kovgc/session/session_driver.h"

namespace kov::gui {

class QueuedConnectionEvents final : public ConnectionEvents {
public:
    QueuedConnectionEvents(QObject& receiver, SessionDriver& driver) : receiver_(receiver), driver_(driver) {}

    // Network threads.
    void connectEnded(const ConnectOutcome& outcome) override {
        QMetaObject::invokeMethod(&receiver_, [this, outcome] { driver_.connectEnded(outcome); }, Qt::QueuedConnection);
    }
    void serverDisconnected() override {
        QMetaObject::invokeMethod(&receiver_, [this] { driver_.serverDisconnected(); }, Qt::QueuedConnection);
    }

private:
    QObject& receiver_;
    SessionDriver& driver_;
};

class PosixConnector final : public Connector {
public:
    PosixConnector(ReceivePath& receive, ConnectionEvents& events) : connection_(receive, events) {}
    void connect(const ConnectRequest& request) override { connection_.connect(request); }
    void cancelConnect() override { connection_.cancelConnect(); }
    void disconnect() override { connection_.disconnect(); }
    std::size_t sendRaw(std::span<const std::uint8_t> bytes) override { return connection_.sendRaw(bytes); }

private:
    Connection connection_;
};

}  // namespace kov::gui
