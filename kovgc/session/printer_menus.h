// The window operations of the printer service and the session log: their
// menu items' check marks and greying, and what became of printer output the
// printer did not take. Every member does nothing by default.
#pragma once

#include <cstdint>
#include <string_view>

namespace kov {

// The items carry the window's menu identifiers.
enum class ServiceMenuItem : int {
    OpenSessionLog = 40015,
    CloseSessionLog = 40016,
    PrinterLpt = 40018,
    PrinterFile = 40019,
};

class ServiceWindow {
public:
    virtual ~ServiceWindow() = default;

    virtual void enableMenuItem(ServiceMenuItem item, bool enabled) {
        (void)item;
        (void)enabled;
    }
    virtual void checkMenuItem(ServiceMenuItem item, bool checked) {
        (void)item;
        (void)checked;
    }
    // The printer was not there or refused a job: the job went into this file.
    virtual void printerJobKept(std::string_view path) { (void)path; }
    // Printer output that could be neither printed nor kept; the run's total.
    virtual void printerBytesDiscarded(std::uint64_t total) { (void)total; }
};

}  // namespace kov
