// EventsPage, the "Events" page: the event history, live; "Write to file
// event.log:", "Storage capacity:", and the counters "Active threads:" and
// "Allocated memory:", read every 100 ms while the page is shown.
#pragma once

#include <QTimer>

#include "kovhub/ui/event_list_feed.h"
#include "kovhub/ui/events_page_model.h"
#include "kovhub/ui/property_page.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace kov::hub {

class EventsPage final : public PropertyPage {
    Q_OBJECT
public:
    static constexpr char kTitle[] = "Events";

    EventsPage(HubState& state, const ServerControl& control, QWidget* parent = nullptr);
    ~EventsPage() override;

    control::Outcome check() const override;
    control::Outcome accept() override;

    // Reads the counters now (the timer's work).
    void refreshCounters();

signals:
    // Emitted on a logging thread when lines wait in the feed; delivered
    // queued, on the user-interface thread.
    void eventsWaiting();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void takeEvents();
    EventsPageValues values() const;

    HubState& state_;
    ServerCounters counters_;
    EventListFeed feed_;
    QTimer timer_;
    QListWidget* list_;
    QCheckBox* fileLogging_;
    QLineEdit* capacity_;
    QLabel* threads_;
    QLabel* memory_;
};

}  // namespace kov::hub
