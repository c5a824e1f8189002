#pragma once

#include "core/json.h"
#include "screens/organisation/model/cleaning_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>
#include <QStringList>

#include <optional>

class KAppBar;
class KImagePicker;
class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

namespace orgview {
class DecisionButton;
}

/// The small readers of the cleaning rota's page.
namespace cleaning {
/// The most photos one confirmation carries.
inline constexpr int kMaxPhotos = 6;
/// The longest note.
inline constexpr int kMaxNote = 2000;
/// The widest a photo is stored, and its JPEG quality.
inline constexpr int kPhotoWidth = 2000;
inline constexpr int kPhotoQuality = 82;

/// The progress as shown in the ring: times 100, rounded half away from zero, and "%".
[[nodiscard]] QString percent(double progress);
/// A task's time as shown: every en dash a line break.
[[nodiscard]] QString shownTime(const QString &time);
} // namespace cleaning

/// The day's cleaning rota of the user's department: a progress card with ring and
/// percentage, the alert for a user without department, one card per task (time, title, area
/// and department chips, status, instructions, people and photo count, the user's own report)
/// with one button that opens the confirmation sheet, and the rota's members with who has done
/// their part. Every text but the empty state and the title before the first page is the
/// server's.
///
/// Opened by route and module "cleaning". A failed first load shows the failed-load pane; a
/// failed reload keeps the page without a message. A confirmation that went through reloads the
/// rota. Owned by its navigator page; UI thread.
class CleaningScreen final : public KScreen {
    Q_OBJECT
public:
    /// The widest the content gets on wide windows.
    static constexpr int kMaxWidth = 760;

    explicit CleaningScreen(QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<CleaningPage> &page() const { return m_page; }
    [[nodiscard]] QList<CleaningTask> tasks() const;

    /// The card button's action: opens the confirmation sheet for `task`; completes when the
    /// sheet closed (and, after a confirmation, the reload has started).
    QCoro::Task<void> submit(CleaningTask task);

Q_SIGNALS:
    /// A page arrived and is shown.
    void pageShown();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();
    QWidget *progressCard(const CleaningPage &page);
    QWidget *teamView(const CleaningPage &page);

    std::optional<CleaningPage> m_page;
    KScreenFrame m_frame;
};

/// One task of the rota: an accent card (violet for a municipal duty, green when done, teal
/// otherwise) with the task's facts and one full-width button. Stateless. Owned by its parent;
/// UI thread.
class CleaningTaskCard final : public QWidget {
    Q_OBJECT
public:
    explicit CleaningTaskCard(const CleaningTask &task, QWidget *parent = nullptr);

    /// The card's accent.
    [[nodiscard]] QColor accent() const { return m_accent; }
    [[nodiscard]] QAbstractButton *button() const { return m_button; }
    /// The name of the button's icon ("edit_note", "group_add" or "check_circle").
    [[nodiscard]] QString buttonIcon() const { return m_buttonIcon; }
    [[nodiscard]] bool buttonFilled() const { return m_filled; }

Q_SIGNALS:
    void actionPressed();

private:
    QColor m_accent;
    QAbstractButton *m_button = nullptr;
    QString m_buttonIcon;
    bool m_filled = false;
};

/// The confirmation of one task: the task, a note of up to 2,000 characters (prefilled with the
/// user's report), up to six photos from the camera or the picture library, and the send
/// button. `send` posts one multipart form to the rota's endpoint; success shows the server's
/// message in a snack bar (amber for a warning) and closes the sheet with true, a failure shows
/// in the sheet, which keeps the note and photos. Photos are JPEGs in the sheet's own private
/// folder, removed with the sheet (after a send that is still running). Closing the sheet
/// while a send runs lets the send finish without a snack bar. Owned by the overlay that shows
/// it; UI thread.
class CleaningConfirmSheet final : public QWidget {
    Q_OBJECT
public:
    CleaningConfirmSheet(CleaningTask task, kjson::Labels labels, QWidget *parent = nullptr);
    ~CleaningConfirmSheet() override;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

    [[nodiscard]] const QStringList &photos() const { return m_photos; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] QPlainTextEdit *noteField() const { return m_note; }
    /// The picker's private folder ("" before the first photo).
    [[nodiscard]] QString photoFolder() const;

    /// Adds a photo from the camera, or the first free places of a library pick.
    QCoro::Task<void> pickCamera();
    QCoro::Task<void> pickLibrary();
    void removePhoto(int index);
    QCoro::Task<void> send();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] QString t(std::string_view key) const;
    void addPhotos(const QStringList &paths);
    void renderPhotos();
    void setBusy(bool busy);
    void setError(const QString &error);
    void growToForm();

    CleaningTask m_task;
    kjson::Labels m_labels;
    QStringList m_photos;
    bool m_busy = false;
    QString m_error;

    KImagePicker *m_picker = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_form = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QLabel *m_count = nullptr;
    QWidget *m_photoRow = nullptr;
    QList<QPointer<QAbstractButton>> m_photoButtons;
    QVBoxLayout *m_errorBox = nullptr;
    orgview::DecisionButton *m_send = nullptr;
};
