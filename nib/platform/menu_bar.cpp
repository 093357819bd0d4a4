/*
 * Builds the Qt menu bar from the flat, depth-ordered menu tree and wires every item to choose.
 * choose resolves the item's identifier to a menu command, asks the replaceable chooser for a file
 * name when the command needs one, and posts the command to the keystroke ring. Menus of the
 * buffer-list kind are remembered so that setBuffers can refill them. Their buffer actions go
 * through the same choose path.
 */
#include "nib/platform/menu_bar.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>

#include "nib/commands/menu_tree.h"

namespace nib {

namespace {

// Latin-1 maps each byte of the tree's text to one character, and the explicit length means the
// view needs no terminator.
QString textOf(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// The menu text shows "&" as itself rather than as a mnemonic.
QString menuText(std::string_view text) { return textOf(text).replace('&', "&&"); }

// The style of the menu bar: Alt alone does not move the keyboard into the
// bar, so Alt, like F10, stays a key of the editor.
class NoAltNavigation : public QProxyStyle {
public:
    // Only the Alt-navigation hint is overridden; every other hint goes to the base style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == QStyle::SH_MenuBar_AltKeyNavigation) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

std::optional<QString> fileDialog(QWidget* parent, const QString& title, bool mayBeNew) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(mayBeNew ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Cancelling, or accepting with nothing selected, gives no name; otherwise the first selected
    // file is used.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// Edit takes a new name too: it starts an empty buffer for the file.
constexpr FunctionCode kEditThroughDialog = 0x134;

}  // namespace

EditorMenuBar::EditorMenuBar(QMenuBar& bar, KeystrokeRing& ring, QWidget* dialogParent)
    : QObject(&bar), ring_(ring), dialogParent_(dialogParent) {
    chooseFile_ = [this](const QString& title, bool mayBeNew) { return fileDialog(dialogParent_, title, mayBeNew); };
    auto* style = new NoAltNavigation;
    // Parenting the style to the bar ties its lifetime to the bar's.
    style->setParent(&bar);
    bar.setStyle(style);
    // The menu of each depth that the next entry of that depth goes into.
    std::vector<QMenu*> open;
    const std::span<const MenuEntry> tree = menuTree();
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const MenuEntry& entry = tree[i];
        // Resizing to the entry's depth drops menus that have ended, so an entry of depth d goes
        // into the menu opened at depth d - 1. For example, after menu A (depth 0), submenu B
        // (depth 1) and an item of depth 2 in B, an item of depth 1 goes back into A.
        open.resize(entry.depth);
        if (entry.kind == MenuEntryKind::Item) {
            // An item of depth 0 has no menu to go into and is skipped.
            if (open.empty()) continue;
            const std::uint16_t identifier = menuIdentifier(i);
            QAction* action = open.back()->addAction(menuText(entry.text));
            action->setData(identifier);
            const QString title = textOf(entry.text);
            // The unescaped title is captured by value; choose uses it as the dialog's title.
            connect(action, &QAction::triggered, this, [this, identifier, title] { choose(identifier, title); });
            continue;
        }
        QMenu* menu = open.empty() ? bar.addMenu(menuText(entry.text)) : open.back()->addMenu(menuText(entry.text));
        if (entry.kind == MenuEntryKind::BufferList) bufferLists_.push_back(menu);
        open.push_back(menu);
    }
}

void EditorMenuBar::choose(std::uint16_t identifier, const QString& text) {
    std::optional<MenuCommand> command = menuCommandOf(identifier);
    // An identifier with no command does nothing, without a beep.
    if (!command) return;
    if (asksForFileName(static_cast<FunctionCode>(command->code))) {
        // Only this code lets the dialog accept a file that does not exist yet.
        const bool mayBeNew = command->code == static_cast<std::uint16_t>(kEditThroughDialog);
        const std::optional<QString> name = chooseFile_(text, mayBeNew);
        if (!name) return;
        // The name is converted to the local 8-bit encoding and replaces the command's text.
        command->text = name->toLocal8Bit().toStdString();
    }
    // A command that finds the ring full is dropped with a beep.
    if (!ring_.postMenuCommand(std::move(*command))) QApplication::beep();
}

void EditorMenuBar::setBuffers(std::span<const BufferMenuItem> buffers, std::span<const BufferMenuItem> internal) {
    for (QMenu* list : bufferLists_) fillBufferList(*list, buffers, internal);
}

void EditorMenuBar::fillBufferList(QMenu& list, std::span<const BufferMenuItem> buffers,
                                   std::span<const BufferMenuItem> internal) {
    // The "Internal" sub-menu of the list before goes with its actions.
    for (QMenu* old : list.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
    list.clear();
    auto add = [this](QMenu& menu, const BufferMenuItem& buffer) {
        // The buffer's command value serves as the identifier, so choosing a buffer goes through
        // choose like any menu item.
        const auto identifier = static_cast<std::uint16_t>(buffer.command);
        const QString name = QString::fromLocal8Bit(buffer.name.c_str());
        QAction* action = menu.addAction(QString(name).replace('&', "&&"));
        action->setData(identifier);
        connect(action, &QAction::triggered, this, [this, identifier, name] { choose(identifier, name); });
    };
    for (const BufferMenuItem& buffer : buffers) add(list, buffer);
    // With no internal buffers the list gets no submenu at all.
    if (internal.empty()) return;
    QMenu* reserved = list.addMenu(textOf(kInternalBuffersMenu));
    for (const BufferMenuItem& buffer : internal) add(*reserved, buffer);
}

}  // namespace nib
