#pragma once

// One contact of the address book: its detail (resolved fresh from the mail service) with
// write, call, edit and delete, and the edit page that creates or changes a contact with its
// extra addresses and a small photo.

#include "core/json.h"
#include "kits/mail/contacts_logic.h"
#include "kits/mail/kit_screen.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

struct KScreenFrame;
class KImagePicker;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class KChipButton;

namespace velmail {

class KContactPhoto;

/// The detail of one contact (pushed with its address): GET `contacts/resolve` with `email`,
/// then the photo, the name, the kind badge, the read-only note of a directory entry, the
/// address, phone, company and job-title rows, and the actions (write, call, and for a contact
/// that is not read-only edit and delete). Popped with true after a delete or a saved edit,
/// else false. A `KScreen` (F5, Ctrl+R and the pane's retry load again); UI thread.
class ContactDetailPage final : public KitScreen {
    Q_OBJECT
public:
    explicit ContactDetailPage(QString email, QWidget *parent = nullptr);
    ~ContactDetailPage() override;

    [[nodiscard]] const QString &email() const { return m_email; }
    [[nodiscard]] bool changed() const { return m_changed; }
    [[nodiscard]] const std::optional<ContactCard> &card() const { return m_card; }

    /// Hands "tel:" and the phone's digits to the desktop; the red toast when nothing took it.
    void call();
    void write();
    QCoro::Task<void> edit();
    QCoro::Task<void> remove();
    /// Leaves the page with `changed()` as its result.
    void leave();

Q_SIGNALS:
    /// A delete ended (its toast shown), or was given up.
    void actionEnded();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();

    KScreenFrame *m_frame = nullptr;
    bool m_shown = false;
    QString m_email;
    std::optional<ContactCard> m_card;
    bool m_changed = false;
};

/// Creates a contact (no object) or edits the one the detail page resolved. Save posts
/// `contacts/save` (`old` with the address it was opened with); popped with the saved primary
/// address, or an invalid result when left without saving. The photo is picked from the
/// library (at most 512 × 512) and kept as a 128-wide PNG data URL. UI thread.
class ContactEditPage final : public QWidget {
    Q_OBJECT
public:
    explicit ContactEditPage(std::optional<kjson::Object> contact, QWidget *parent = nullptr);
    ~ContactEditPage() override;

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString currentPhoto() const;
    [[nodiscard]] const std::optional<QString> &photo() const { return m_photo; }
    [[nodiscard]] QList<QLineEdit *> extraFields() const { return m_extra; }
    /// The form as it would be saved now.
    [[nodiscard]] ContactForm form() const;

    QCoro::Task<void> save();
    QCoro::Task<void> pickPhoto();
    /// Takes a photo's data URL, or refuses one of 260,000 characters or more with its toast.
    void takePhoto(const QString &dataUrl);
    void removePhoto();
    void addExtra(const QString &text = {});
    void removeExtra(QLineEdit *field);

Q_SIGNALS:
    /// A save or a photo pick ended (its toast shown), or was given up.
    void actionEnded();

private:
    QLineEdit *field(const QString &key, const QString &placeholder, QWidget *parent);
    void refreshPhoto();

    QString m_oldEmail;
    QString m_savedPhoto;
    std::optional<QString> m_photo;
    bool m_busy = false;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_company = nullptr;
    QList<QLineEdit *> m_extra;
    QVBoxLayout *m_extraRows = nullptr;
    QWidget *m_photoHost = nullptr;
    KContactPhoto *m_preview = nullptr;
    KChipButton *m_removeChip = nullptr;
    QWidget *m_photoChips = nullptr;
    QPushButton *m_saveBar = nullptr;
    QPushButton *m_saveButton = nullptr;
    KImagePicker *m_picker = nullptr;
};

} // namespace velmail
