// The editing thread: runs the editor with a stack of its own size (the
// pattern matcher and nested programs recurse), joined when it goes.
#pragma once

#include <pthread.h>

#include <functional>

namespace nib {

class EditingThread {
public:
    static constexpr std::size_t kStackBytes = 8 * 1024 * 1024;

    explicit EditingThread(std::function<void()> body);
    ~EditingThread();
    EditingThread(const EditingThread&) = delete;
    EditingThread& operator=(const EditingThread&) = delete;

    bool started() const { return started_; }
    void join();

private:
    static void* run(void* self);

    std::function<void()> body_;
    pthread_t thread_{};
    bool started_ = false;
};

}  // namespace nib
