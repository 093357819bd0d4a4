/*
 * Shows the event history live and edits file logging and the storage capacity. Logged lines reach
 * the list through feed_, whose wake emits eventsWaiting on the logging thread. takeEvents then
 * applies the batch on the user-interface thread. A timer reads the counters only while the page
 * is shown. The log watch is set in the constructor and cleared in the destructor.
 */
#include "kovhub/ui/events_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "kovhub/ui/qt_text.h"

namespace kov::hub {

EventsPage::EventsPage(HubState& state, const ServerControl& control, QWidget* parent)
    : PropertyPage(parent), state_(state), counters_(control), feed_([this] { emit eventsWaiting(); }) {
    setObjectName("EventsPage");
    const EventsPageValues values = readEventsPage(state.configuration);

    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName("events");
    list_->setUniformItemSizes(true);  // thousands of lines stay cheap to lay out
    list_->setTextElideMode(Qt::ElideNone);  // long lines scroll rather than lose their end
    layout->addWidget(list_);

    auto* form = new QFormLayout;
    fileLogging_ = new QCheckBox(this);
    fileLogging_->setChecked(values.fileLogging);
    form->addRow(kFileLoggingLabel, fileLogging_);
    capacity_ = new QLineEdit(qtText(values.storageCapacity), this);
    capacity_->setObjectName("capacity");
    capacity_->setMaxLength(10);
    form->addRow(kStorageCapacityLabel, capacity_);
    threads_ = new QLabel(this);
    threads_->setObjectName("threads");
    form->addRow(kActiveThreadsLabel, threads_);
    memory_ = new QLabel(this);
    memory_->setObjectName("memory");
    form->addRow(kAllocatedMemoryLabel, memory_);
    layout->addLayout(form);

    // The connection is queued, so takeEvents runs on the page's thread whichever thread emitted,
    // and never while the event log holds its lock.
    connect(this, &EventsPage::eventsWaiting, this, &EventsPage::takeEvents, Qt::QueuedConnection);
    timer_.setInterval(kCounterRefreshMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &EventsPage::refreshCounters);

    // The history and the feed start at the same line: none missed, none twice.
    if (state_.log) {
        for (const std::string& line : state_.log->watch(&feed_)) list_->addItem(qtText(line));
        // The newest line is made current. On an empty list this is row -1, which leaves no row
        // current.
        list_->setCurrentRow(list_->count() - 1);
    }
    refreshCounters();
}

EventsPage::~EventsPage() {
    // After this no logging thread calls the feed any more.
    if (state_.log) state_.log->watch(nullptr);
}

void EventsPage::takeEvents() {
    EventListBatch batch = feed_.take();
    EventListChange change = planEventListChange(static_cast<std::size_t>(list_->count()), batch);
    // takeItem only detaches the row, so it is deleted here.
    for (std::size_t i = 0; i < change.removeFromStart; ++i) delete list_->takeItem(0);
    for (std::size_t i = change.firstNewLine; i < batch.lines.size(); ++i) list_->addItem(qtText(batch.lines[i]));
    // The view scrolls only when a line was actually added; a batch whose lines were all dropped
    // before being shown leaves the view where it is.
    if (change.firstNewLine < batch.lines.size()) {
        list_->setCurrentRow(list_->count() - 1);
        list_->scrollToBottom();
    }
}

void EventsPage::refreshCounters() {
    CounterTexts texts = counters_.refresh();
    if (texts.activeThreads) threads_->setText(qtText(*texts.activeThreads));
    if (texts.allocatedMemory) memory_->setText(qtText(*texts.allocatedMemory));
}

void EventsPage::showEvent(QShowEvent* event) {
    PropertyPage::showEvent(event);
    refreshCounters();
    // The counters are read at once, so the labels are current before the first tick.
    timer_.start();
}

void EventsPage::hideEvent(QHideEvent* event) {
    timer_.stop();
    PropertyPage::hideEvent(event);
}

EventsPageValues EventsPage::values() const { return {fileLogging_->isChecked(), coreText(capacity_->text())}; }

control::Outcome EventsPage::check() const { return checkEventsPage(values()); }

control::Outcome EventsPage::accept() {
    control::Outcome outcome = acceptEventsPage(state_, values());
    // The field shows what was taken: 10 becomes 42.
    if (outcome.status != control::kBadCapacity)
        capacity_->setText(QString::number(state_.configuration.storageCapacity()));
    return outcome;
}

}  // namespace kov::hub
