/*
 * Puts the site dialog model behind two Qt dialogs: a list of sites with Connect, Cancel, Add,
 * Remove and Edit buttons, and a form for one site. After every change the list window reads the
 * names, the selection, which buttons are enabled and the default button from the model through
 * refresh, and it sends selections and commands back to the model. The form gathers its fields and
 * gives them to a submit callback supplied by the list, which calls the model's add or edit
 * submission. The model's outcome decides whether the form stays open with a warning, closes as
 * saved or closes as cancelled.
 */
#include "kovgc/platform/site_dialogs_qt.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "kovgc/session/window_seam.h"

namespace kov::gui {

namespace {

QString qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// "Kov Site": name, address and the one-character type field. OK hands the
// fields to `submit`, which says whether the form may close.
class SiteForm final : public QDialog {
public:
    SiteForm(QWidget* owner, const kov::SiteForm& fields, std::function<SiteFormOutcome(const kov::SiteForm&)> submit)
        : QDialog(owner), submit_(std::move(submit)) {
        setWindowTitle(sites::kFormTitle);
        auto* form = new QFormLayout;
        name_ = new QLineEdit(qt(fields.name), this);
        // The box lengths are capped one below the address-book field sizes, so a name can be at
        // most kNameSize - 1 characters.
        name_->setMaxLength(static_cast<int>(addrbook::kNameSize - 1));
        address_ = new QLineEdit(qt(fields.address), this);
        address_->setMaxLength(static_cast<int>(addrbook::kAddressSize - 1));
        type_ = new QLineEdit(qt(fields.type), this);
        // The type is a single character; an empty box submits an empty string.
        type_->setMaxLength(1);
        type_->setMaximumWidth(40);
        form->addRow(sites::kNameLabel, name_);
        form->addRow(sites::kAddressLabel, address_);
        form->addRow(sites::kTypeLabel, type_);
        utf8_ = new QCheckBox(sites::kUtf8Label, this);
        utf8_->setChecked(fields.utf8);
        // An empty label places the check box in the field column, under the text boxes.
        form->addRow(QString(), utf8_);
        // What the host may do to the user's files: the safe choices are the defaults.
        readFolder_ = new QLineEdit(qt(fields.access.hostReadFolder), this);
        readFolder_->setPlaceholderText(sites::kHostReadFolderHint);
        form->addRow(sites::kHostReadFolderLabel, readFolder_);
        everyDrive_ = new QCheckBox(sites::kHostReadsEveryDriveLabel, this);
        everyDrive_->setChecked(fields.access.hostReadsEveryDrive);
        form->addRow(QString(), everyDrive_);
        mayReplace_ = new QCheckBox(sites::kHostMayReplaceLabel, this);
        mayReplace_->setChecked(fields.access.hostMayReplace);
        form->addRow(QString(), mayReplace_);
        grid_ = new QLineEdit(qt(fields.grid), this);
        grid_->setPlaceholderText(sites::kGridPlaceholder);
        grid_->setMaxLength(16);
        form->addRow(sites::kGridLabel, grid_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        // OK goes through ok() rather than straight to accept, so the form closes only when the
        // model's outcome allows it.
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { ok(); });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(buttons);
        resize(420, sizeHint().height());
    }

private:
    // Gathers every field in the order kov::SiteForm expects. The grid text is trimmed of
    // surrounding spaces; the other texts go exactly as typed.
    void ok() {
        const kov::SiteForm fields{name_->text().toStdString(), address_->text().toStdString(),
                                   type_->text().toStdString(), utf8_->isChecked(),
                                   SiteAccess{readFolder_->text().toStdString(), everyDrive_->isChecked(),
                                              mayReplace_->isChecked()},
                                   grid_->text().trimmed().toStdString()};
        const SiteFormOutcome outcome = submit_(fields);
        // Kept means the model refused the fields: its message is shown and the form stays open
        // with the user's entries for correction.
        if (outcome.kind == SiteFormOutcome::Kind::Kept) {
            QMessageBox::warning(this, sites::kFormTitle, outcome.message);
            return;
        }
        // Saved closes the form as accepted, and any other outcome closes it as cancelled. The
        // list refreshes after the form in either case.
        if (outcome.kind == SiteFormOutcome::Kind::Saved) accept();
        else reject();
    }

    std::function<SiteFormOutcome(const kov::SiteForm&)> submit_;
    QLineEdit* name_;
    QLineEdit* address_;
    QLineEdit* type_;
    QCheckBox* utf8_;
    QLineEdit* readFolder_;
    QCheckBox* everyDrive_;
    QCheckBox* mayReplace_;
    QLineEdit* grid_;
};

// The "Kov Sites" list window. The model holds the sites and the selection; this window mirrors
// them and records chosen_ when Connect or a double click ends it.
class SitesWindow final : public QDialog {
public:
    SitesWindow(SitesDialog& model, QWidget* owner) : QDialog(owner), model_(model) {
        setWindowTitle(sites::kListTitle);
        list_ = new QListWidget(this);
        connect_ = new QPushButton(sites::kConnectButton, this);
        auto* cancel = new QPushButton(sites::kCancelButton, this);
        add_ = new QPushButton(sites::kAddButton, this);
        remove_ = new QPushButton(sites::kRemoveButton, this);
        edit_ = new QPushButton(sites::kEditButton, this);
        auto* buttons = new QVBoxLayout;
        // The buttons stack in this order, with a stretch below them so they stay at the top
        // beside the list.
        for (QPushButton* button : {connect_, cancel, add_, remove_, edit_}) buttons->addWidget(button);
        buttons->addStretch();
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(list_);
        layout->addLayout(buttons);

        // filling_ hides the row changes that refresh causes by clearing and refilling the list,
        // so only the user's clicks reach the model. Row -1 (an empty or cleared list) is never
        // sent.
        QObject::connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
            if (row >= 0 && !filling_) model_.select(static_cast<std::size_t>(row));
        });
        QObject::connect(list_, &QListWidget::itemDoubleClicked, this, [this] { chooseSelected(); });
        QObject::connect(connect_, &QPushButton::clicked, this, [this] { chooseSelected(); });
        QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        QObject::connect(add_, &QPushButton::clicked, this, [this] { addSite(); });
        QObject::connect(edit_, &QPushButton::clicked, this, [this] { editSite(); });
        QObject::connect(remove_, &QPushButton::clicked, this, [this] { removeSite(); });
        refresh();
        resize(420, 300);
    }

    std::optional<SiteRecord> run(QWidget* owner) {
        // Centred across the main window, a third of the way down it.
        if (owner != nullptr) {
            const QRect frame = owner->frameGeometry();
            // For example, a frame 1000 pixels wide at x 100 and a dialog 420 wide give x = 100 +
            // 580 / 2 = 390; the top edge goes one third of the frame's height below the frame's
            // top.
            move(frame.x() + (frame.width() - width()) / 2, frame.y() + frame.height() / 3);
        }
        // A zero timer fires only once exec's event loop is running, so the Add form opens over
        // the list that is already showing rather than before it.
        if (model_.opensAddAtOnce()) QTimer::singleShot(0, this, [this] { addSite(); });
        exec();
        return chosen_;
    }

private:
    void refresh() {
        filling_ = true;
        list_->clear();
        for (const std::string& name : model_.names()) list_->addItem(qt(name));
        if (const auto row = model_.selection()) list_->setCurrentRow(static_cast<int>(*row));
        filling_ = false;
        remove_->setEnabled(model_.removeEnabled());
        edit_->setEnabled(model_.editEnabled());
        const bool connectDefault = model_.defaultButton() == SitesDefaultButton::Connect;
        connect_->setDefault(connectDefault);
        add_->setDefault(!connectDefault);
    }

    // Connect and a double click both end the dialog as accepted, carrying whatever the model
    // returns, which may be empty.
    void chooseSelected() {
        chosen_ = model_.connect();
        accept();
    }

    // The form's submissions go to the model's add path. The list is refreshed after the form
    // closes, whatever the outcome, so a saved site appears and the buttons follow the model's new
    // selection.
    void addSite() {
        SiteForm form(this, model_.addForm(), [this](const kov::SiteForm& fields) { return model_.submitAdd(fields); });
        form.exec();
        refresh();
    }

    void editSite() {
        // The model's check is repeated here, so the form never opens when the model says editing
        // is not allowed.
        if (!model_.editEnabled()) return;
        SiteForm form(this, model_.editForm(), [this](const kov::SiteForm& fields) { return model_.submitEdit(fields); });
        form.exec();
        refresh();
    }

    void removeSite() {
        if (!model_.removeEnabled()) return;
        // Cancel is the default answer, so pressing Enter alone does not remove the site.
        const QMessageBox::StandardButton answer =
            QMessageBox::question(this, kConfirmTitle, qt(model_.removeQuestion()),
                                  QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer != QMessageBox::Ok) return;
        model_.removeSelected();
        refresh();
    }

    SitesDialog& model_;
    QListWidget* list_;
    QPushButton* connect_;
    QPushButton* add_;
    QPushButton* remove_;
    QPushButton* edit_;
    // Set only by chooseSelected; Cancel or closing the window leaves it empty.
    std::optional<SiteRecord> chosen_;
    bool filling_ = false;
};

}  // namespace

// The window lives only for this call; the chosen site is returned after the modal run ends.
std::optional<SiteRecord> runSitesDialog(SitesDialog& model, QWidget* owner) {
    SitesWindow window(model, owner);
    return window.run(owner);
}

}  // namespace kov::gui
