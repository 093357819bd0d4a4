// A race between two frames of our own, one of them on a thread that Qt
// started: with the suppressions of tsan.supp in force, ThreadSanitizer must
// still report it (the test passes on the report, not on the exit status).
#include <QCoreApplication>
#include <QThread>

namespace {
int shared = 0;
}

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QThread* writer = QThread::create([] { shared = 1; });
    writer->start();
    shared = 2;  // no lock, no ordering with the writer
    writer->wait();
    delete writer;
    return 0;
}
