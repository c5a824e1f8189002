#pragma once

#include "screens/management/model/registrations_page.h"
#include "screens/management/v19_frame.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace area::management {

/// The people who registered with the company and wait for a decision: the hero with the
/// pending, approved and rejected counts, one row per registration (its kind, a roster match,
/// its documents, the day it came in) or the empty state, and the page on the web. A row opens
/// the registration's detail (the list does not reload when it closes). A decision taken there
/// comes back here: approve opens the approve sheet, reject the decision sheet; the post's
/// message shows in a green snack bar (a failure's in a red one), and on success the list shows
/// the loading view and loads afresh while the hub's counts follow. Owned by its navigator
/// page; UI thread.
class RegistrationsScreen final : public V19Data {
    Q_OBJECT
public:
    explicit RegistrationsScreen(QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<RegistrationsPage> &page() const { return m_page; }
    /// Opens the registration at `index` of the page shown.
    void openRegistration(qsizetype index);

    /// The decision flow: the approve sheet or the reject sheet, then the post. True when the
    /// server accepted the decision; false when the sheet was dismissed, the post failed, or
    /// this screen was closed meanwhile (then nothing is sent or shown).
    [[nodiscard]] QCoro::Task<bool> decide(Registration registration, bool approve);

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    void openKey(const QString &key);
    QCoro::Task<void> openItem(Registration registration);

    std::optional<RegistrationsPage> m_page;
};

/// One registration with all its fields: a roster match as a red alert, the day it came in,
/// the server's fields, the documents alert (the documents are looked at on the web) and, when
/// the user may decide, a reject and an approve button that run the list's decision flow. Both
/// buttons stay disabled from a sheet's opening until the post has answered; the detail closes
/// when the decision went through. Owned by its navigator page; UI thread.
class RegistrationDetailScreen final : public QWidget {
    Q_OBJECT
public:
    RegistrationDetailScreen(RegistrationsPage page, Registration registration, bool mayDecide,
                             RegistrationsScreen *owner, QWidget *parent = nullptr);

    [[nodiscard]] const Registration &registration() const { return m_registration; }
    /// Runs the decision: approve when `approve`, else reject.
    void decide(bool approve);
    [[nodiscard]] bool deciding() const { return m_deciding; }
    /// Shows the decision row busy while a decision runs, or free again.
    void setDeciding(bool deciding);

private:
    Registration m_registration;
    QPointer<RegistrationsScreen> m_owner;
    QPointer<V19DecisionRow> m_decisions;
    bool m_deciding = false;
};

/// The approve sheet of a registration: the title, the page's hint, the kind of registration
/// and the department (drop-downs whose captions are cut with an ellipsis; the department's
/// placeholder is "v19_select"), a note of at most `kNoteLimit` characters with its counter,
/// and the approve button, enabled only while a department is chosen. The kind starts as the
/// registration's (else "temporary"), shown only when the page offers it. Pressing the button
/// closes the sheet with the approval (`result`). Owned by its overlay; UI thread.
class RegistrationApproveSheet final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 16;
    static constexpr int kNoteLimit = 255;
    static constexpr int kButtonHeight = 48;

    RegistrationApproveSheet(const RegistrationsPage &page, const Registration &registration,
                             QWidget *parent = nullptr);

    [[nodiscard]] QComboBox *kindBox() const { return m_kind; }
    [[nodiscard]] QComboBox *departmentBox() const { return m_department; }
    [[nodiscard]] QLineEdit *noteField() const { return m_note; }
    [[nodiscard]] QLabel *noteCounter() const { return m_counter; }
    [[nodiscard]] QPushButton *approveButton() const { return m_approve; }
    /// The choices now: "kind", "department" (0 while none is chosen) and "note" (trimmed).
    [[nodiscard]] QVariantMap result() const;
    /// Presses the button when it is enabled: the sheet closes with `result()`.
    void confirm();
    /// As high as the form (the sheet scrolls it when the window is lower).
    [[nodiscard]] QSize sizeHint() const override;

private:
    void follow();

    QWidget *m_form = nullptr;
    QString m_kindKey;
    QComboBox *m_kind = nullptr;
    QComboBox *m_department = nullptr;
    QLineEdit *m_note = nullptr;
    QLabel *m_counter = nullptr;
    QPushButton *m_approve = nullptr;
};

} // namespace area::management
