/*
 * Runs one administration command from the command line against the configuration and account
 * files, without the property sheet. executeAdminCommand matches the first argument against
 * kAdminOptions, takes its value either after '=' or from the next argument, and rejects any
 * further argument. Only after that does it build an AdminState, which reads both files. The
 * handlers work through the same page models and accept functions as the sheet, and
 * runAdminCommand prints the outcome and turns its status into the exit code.
 */
#include "kovhub/ui/admin_commands.h"

#include <array>
#include <cstdio>
#include <iostream>
#include <optional>
#include <ostream>
#include <unistd.h>
#include <string_view>

#include "kovhub/accounts/account_file.h"
#include "kovhub/ui/accounts_page_model.h"
#include "kovhub/ui/control_page_model.h"
#include "kovhub/ui/events_page_model.h"
#include "kovhub/ui/ip_addresses_page_model.h"
#include "kovhub/ui/terminal_password.h"

namespace kov::hub {

namespace {

using control::failure;
using control::Outcome;
using control::success;

// The server's state as its files hold it.
struct AdminState {
    Configuration configuration;
    AccountLists lists;
    // state is declared after configuration and lists, so both members already exist when state is
    // built from them.
    HubState state;
    AdminIo& io;

    // The files are read in the constructor, so each command starts from what the files hold at
    // that moment.
    explicit AdminState(AdminIo& adminIo) : state{configuration, lists, adminIo.files, nullptr}, io(adminIo) {
        loadConfigurationFile(configuration, io.files.configurationFile);
        loadAccountFile(lists, io.files.accountFile);
    }
};

// Only the exact lowercase words are accepted; "ON" or "1" gives nullopt.
std::optional<bool> parseSwitch(std::string_view text) {
    if (text == "on") return true;
    if (text == "off") return false;
    return std::nullopt;
}

// Decimal, or hexadecimal after "0x"; any 32-bit value.
std::optional<std::uint32_t> parseMask(std::string_view text) {
    int base = 10;
    // The hex prefix needs at least one digit after it: "0x" alone has size 2, stays decimal, and
    // then fails on the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        // A character that is not a hex digit maps to 99, which is never below the base, so it is
        // rejected; in decimal, a to f (10 to 15) are rejected the same way.
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
        if (digit >= base) return std::nullopt;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        // The value is checked after each digit while held in 64 bits, so it cannot wrap first:
        // "4294967296" fails on its last digit.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::string onOff(bool on) { return on ? "on" : "off"; }

std::string describeMask(std::uint32_t mask) {
    char hex[16];
    // %02X pads to at least two hex digits, so 11 is shown as 0x0B; larger masks print all of
    // their digits.
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(mask));
    std::string text = hex;
    std::string classes;
    // The mask is mapped onto the class checkboxes, and only the labels of the ticked boxes are
    // listed, so a mask that ticks none reads "no classes".
    ControlPageValues ticked = withEventClassMask({}, mask);
    for (std::size_t i = 0; i < kEventClassBoxes.size(); ++i)
        if (ticked.classes[i]) classes += (classes.empty() ? "" : ", ") + std::string(kEventClassBoxes[i].label);
    return text + " (" + (classes.empty() ? "no classes" : classes) + ")";
}

// --- accounts ---------------------------------------------------------------

Outcome listAccounts(AdminState& admin, std::string_view) {
    // The page model reads its rows when it is built, so the listing shows the file as it was
    // loaded.
    AccountsPageModel page(admin.state);
    for (const Account& account : page.rows()) admin.io.out << account.name << '\n';
    return success();
}

Outcome addAccount(AdminState& admin, std::string_view name) {
    AccountsPageModel page(admin.state);
    AccountFields fields{std::string(name), {}};
    // The name's rules are checked before anyone types a password for it.
    if (Outcome checked = page.check(fields); !checked.ok()) return checked;
    // A failed read ends the command before anything is changed or written.
    if (Outcome read = admin.io.readPassword(fields.password); !read.ok()) return read;
    // add checks the fields again, this time including the length of the password that was just
    // read.
    Outcome added = page.add(fields);
    if (!added.ok()) return added;
    // The file is written only after the in-memory add succeeded; a failed save is returned in
    // place of the add message.
    if (Outcome saved = page.accept(); !saved.ok()) return saved;
    return added;
}

Outcome removeAccount(AdminState& admin, std::string_view name) {
    AccountsPageModel page(admin.state);
    // The model removes by id, so the name is first looked up in the loaded lists; an unknown name
    // fails here, before any change.
    std::optional<Account> account = admin.lists.findAccount(name);
    if (!account) return failure(control::kNoSuchAccount, {std::string(name)});
    Outcome removed = page.remove(account->id);
    if (!removed.ok()) return removed;
    if (Outcome saved = page.accept(); !saved.ok()) return saved;
    return removed;
}

// --- trusted addresses ------------------------------------------------------

Outcome listTrusted(AdminState& admin, std::string_view) {
    IpAddressesPageModel page(admin.state);
    for (const TrustedAddressRow& row : page.rows()) admin.io.out << row.text << '\n';
    return success();
}

Outcome addTrusted(AdminState& admin, std::string_view text) { return IpAddressesPageModel(admin.state).add(text); }

Outcome removeTrusted(AdminState& admin, std::string_view text) {
    IpAddressesPageModel page(admin.state);
    EntryId id = 0;
    // The first find reports an address that is not trusted with the model's own failure message.
    if (Outcome found = page.find(text, id); !found.ok()) return found;
    // An older file may list the address more than once; every entry goes.
    Outcome removed;
    std::string shown;
    // Entries are removed one at a time until find fails; only the first removal's message is kept
    // for the output.
    while (page.find(text, id).ok()) {
        removed = page.remove(std::span(&id, 1));
        if (shown.empty()) shown = removed.message;
    }
    // One save after all removals.
    if (Outcome saved = page.accept(); !saved.ok()) return saved;
    return success(shown);
}

// --- settings ---------------------------------------------------------------

Outcome setAccounting(AdminState& admin, std::string_view value) {
    std::optional<bool> on = parseSwitch(value);
    if (!on) return failure(control::kBadSwitch, {"accounting"});
    // The whole control page is read, one field is changed and the page is written back, so the
    // other settings keep their file values.
    ControlPageValues values = readControlPage(admin.configuration);
    values.accounting = *on;
    if (Outcome accepted = acceptControlPage(admin.state, values); !accepted.ok()) return accepted;
    // Reports the value the configuration holds after accept, not the text that was typed.
    return success("accounting=" + onOff(admin.configuration.accounting()));
}

Outcome setEvents(AdminState& admin, std::string_view value) {
    std::optional<std::uint32_t> mask = parseMask(value);
    if (!mask) return failure(control::kBadMask, {std::string(value)});
    ControlPageValues values = withEventClassMask(readControlPage(admin.configuration), *mask);
    if (Outcome accepted = acceptControlPage(admin.state, values); !accepted.ok()) return accepted;
    return success("events=" + describeMask(admin.configuration.eventClassMask()));
}

Outcome setCapacity(AdminState& admin, std::string_view value) {
    EventsPageValues values = readEventsPage(admin.configuration);
    // The capacity is passed on as the typed text, as the page's entry field would hold it; the
    // number printed afterwards is read back from the configuration.
    values.storageCapacity = std::string(value);
    if (Outcome accepted = acceptEventsPage(admin.state, values); !accepted.ok()) return accepted;
    return success("capacity=" + std::to_string(admin.configuration.storageCapacity()));
}

Outcome setLogFile(AdminState& admin, std::string_view value) {
    std::optional<bool> on = parseSwitch(value);
    if (!on) return failure(control::kBadSwitch, {"logfile"});
    EventsPageValues values = readEventsPage(admin.configuration);
    values.fileLogging = *on;
    if (Outcome accepted = acceptEventsPage(admin.state, values); !accepted.ok()) return accepted;
    return success("logfile=" + onOff(admin.configuration.fileLogging()));
}

struct Setting {
    std::string_view name;
    Outcome (*apply)(AdminState&, std::string_view value);
};

// Names are compared whole, so "account=on" matches no setting.
constexpr std::array kSettings = {
    Setting{"accounting", setAccounting},  // on | off
    Setting{"events", setEvents},          // event class mask
    Setting{"capacity", setCapacity},      // lines, 42..5000
    Setting{"logfile", setLogFile},        // on | off
};

Outcome setSetting(AdminState& admin, std::string_view assignment) {
    std::size_t equals = assignment.find('=');
    // With no '=', npos makes substr take the whole text as the name, so "logfile" is reported as
    // missing its value rather than as unknown.
    std::string_view name = assignment.substr(0, equals);
    for (const Setting& setting : kSettings) {
        if (setting.name != name) continue;
        if (equals == std::string_view::npos) return failure(control::kMissingValue, {std::string(name)});
        // Everything after the first '=' is the value: "events=0x0B" passes "0x0B", and "events="
        // passes an empty value to the setting's parser.
        return setting.apply(admin, assignment.substr(equals + 1));
    }
    return failure(control::kUnknownSetting, {std::string(name)});
}

// --- the options ------------------------------------------------------------

struct AdminOption {
    std::string_view name;
    // Whether the option needs a value, joined with '=' or in the next argument.
    bool takesValue;
    Outcome (*run)(AdminState&, std::string_view value);
};

constexpr std::array kAdminOptions = {
    AdminOption{"--list-accounts", false, listAccounts},
    AdminOption{"--add-account", true, addAccount},
    AdminOption{"--remove-account", true, removeAccount},
    AdminOption{"--list-trusted", false, listTrusted},
    AdminOption{"--add-trusted", true, addTrusted},
    AdminOption{"--remove-trusted", true, removeTrusted},
    AdminOption{"--set", true, setSetting},
};

// The option an argument names, alone or as "--option=value".
const AdminOption* findOption(std::string_view argument, std::optional<std::string_view>& joinedValue) {
    std::string_view name = argument.substr(0, argument.find('='));
    for (const AdminOption& option : kAdminOptions) {
        if (option.name != name) continue;
        // joinedValue is set only on a match; "--list-accounts=" gives an empty but present value,
        // which executeAdminCommand then rejects as unexpected.
        if (name.size() < argument.size()) joinedValue = argument.substr(name.size() + 1);
        return &option;
    }
    return nullptr;
}

}  // namespace

AdminIo consoleAdminIo(ServerFiles files) {
    return {std::move(files), std::cout, std::cerr,
            [](std::string& password) { return readPassword(STDIN_FILENO, std::cerr, password); }};
}

bool isAdminCommandLine(std::span<const std::string> arguments) {
    std::optional<std::string_view> value;
    // An option anywhere on the line makes it an administration command; the joined value found
    // here is discarded.
    for (const std::string& argument : arguments)
        if (findOption(argument, value)) return true;
    return false;
}

Outcome executeAdminCommand(std::span<const std::string> arguments, AdminIo& io) {
    if (arguments.empty()) return failure(control::kMissingValue, {"An administration command"});
    std::optional<std::string_view> value;
    const AdminOption* option = findOption(arguments[0], value);
    if (!option) return failure(control::kUnknownOption, {arguments[0]});
    std::size_t used = 1;
    // A value joined with '=' wins; otherwise the next argument is taken as the value, even if it
    // starts with "--".
    if (option->takesValue && !value) {
        if (arguments.size() < 2) return failure(control::kMissingValue, {std::string(option->name)});
        value = arguments[1];
        used = 2;
    }
    if (!option->takesValue && value) return failure(control::kUnexpectedArgument, {arguments[0]});
    // One option per command: anything after the option and its value is rejected.
    if (arguments.size() > used) return failure(control::kUnexpectedArgument, {arguments[used]});

    // The files are read only once the arguments have passed, so a malformed command reads no
    // file.
    AdminState admin(io);
    // Options that take no value receive an empty view.
    return option->run(admin, value.value_or(std::string_view()));
}

int runAdminCommand(std::span<const std::string> arguments, AdminIo& io) {
    Outcome outcome = executeAdminCommand(arguments, io);
    if (outcome.ok()) {
        if (!outcome.message.empty()) io.out << outcome.message << '\n';
        return 0;
    }
    char status[16];
    // The status is printed as exactly eight hexadecimal digits, padded with zeros.
    std::snprintf(status, sizeof status, "%8.8X", static_cast<unsigned>(outcome.status));
    io.err << "kovhub: " << outcome.message << " (status " << status << ")\n";
    return exitStatusOf(outcome.status);
}

int exitStatusOf(Status status) {
    if (status == kSuccess) return 0;
    // Only the low byte becomes the exit code, and a zero low byte maps to 1 so that a failure
    // never exits with 0: status 0x105 gives 5 and 0x100 gives 1.
    int low = static_cast<int>(status & 0xFF);
    return low != 0 ? low : 1;
}

const char* adminUsage() {
    return "  --list-accounts            list the accounts\n"
           "  --add-account NAME         add an account; the password is read from standard input\n"
           "  --remove-account NAME      remove an account\n"
           "  --list-trusted             list the trusted IP addresses\n"
           "  --add-trusted A.B.C.D      trust an IP address (no login needed from it)\n"
           "  --remove-trusted A.B.C.D   stop trusting an IP address\n"
           "  --set accounting=on|off    check logins (on) or serve every node (off)\n"
           "  --set events=MASK          event classes to log: 1 threads, 2 system services,\n"
           "                             4 I/O, 8 authentication (for instance 11 or 0x0B)\n"
           "  --set capacity=N           event lines kept in memory, 42 to 5000\n"
           "  --set logfile=on|off       also write the events to Event.Log\n"
           "These change KOVUAF.WIN and KovNet.cfg in the data directory; a running server\n"
           "reads them when it starts.\n";
}

}  // namespace kov::hub
