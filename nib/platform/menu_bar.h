// The editor window's menu bar, built from the menu tree. A chosen item is
// posted to the keystroke ring as a menu command (its code, count and
// argument text); the file items of "Find file to" first ask for a file in
// a dialog on this (the window) thread, and the chosen name travels as the
// command's argument, so the editing thread takes it as the typed answer to
// its prompt. The two buffer lists are filled again whenever the editing
// thread hands over new ones.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "nib/commands/keystroke_ring.h"
#include "nib/engine/screen/editor_window.h"

class QMenu;
class QMenuBar;
class QWidget;

namespace nib {

class EditorMenuBar : public QObject {
public:
    // Asks for a file for the item `title` (one that need not exist yet
    // when `mayBeNew`); nothing when cancelled.
    using FileChooser = std::function<std::optional<QString>(const QString& title, bool mayBeNew)>;

    EditorMenuBar(QMenuBar& bar, KeystrokeRing& ring, QWidget* dialogParent);

    // Replaces the dialog (tests answer without one).
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    // Both buffer lists show `buffers`, and an "Internal" sub-menu with
    // `internal` when that is not empty.
    void setBuffers(std::span<const BufferMenuItem> buffers, std::span<const BufferMenuItem> internal);

    // Runs what choosing the item `identifier` does.
    void choose(std::uint16_t identifier, const QString& text);

private:
    void fillBufferList(QMenu& list, std::span<const BufferMenuItem> buffers, std::span<const BufferMenuItem> internal);

    KeystrokeRing& ring_;
    QWidget* dialogParent_;
    FileChooser chooseFile_;
    std::vector<QMenu*> bufferLists_;
};

}  // namespace nib
