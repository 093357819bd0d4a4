/*
 * Runs the stored body once on a POSIX thread with a kStackBytes stack. The static run function
 * gets the object back from pthread's void pointer, and join, which the destructor also calls,
 * waits at most once.
 */
#include "nib/platform/editing_thread.h"

namespace nib {

EditingThread::EditingThread(std::function<void()> body) : body_(std::move(body)) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackBytes);
    started_ = pthread_create(&thread_, &attributes, &EditingThread::run, this) == 0;
    pthread_attr_destroy(&attributes);
}

EditingThread::~EditingThread() { join(); }

void EditingThread::join() {
    if (started_) {
        pthread_join(thread_, nullptr);
        started_ = false;
    }
}

void* EditingThread::run(void* self) {
    static_cast<EditingThread*>(self)->body_();
    return nullptr;
}

}  // namespace nib
