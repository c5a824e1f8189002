#pragma once

#include "kits/mail/kit_screen.h"
#include "kits/mail/mail_body_view.h"
#include "kits/mail/model.h"
#include "ui/runtime/screen.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class KTimer;
class QWidget;
struct KScreenFrame;

namespace velmail {

struct Brand;
class L;

/// A ready-made signature: the title of its card and its HTML.
struct SignatureTemplate {
    QString name;
    QString html;
};

/// The five ready-made signatures (minimal, corporate, with job title, with highlight, warm)
/// from the account's settings: the address (else the signed-in user's), the name (else the
/// address up to its "@"), job, company and phone, each escaped, in the brand's accent and
/// accent ink. Pure; any thread.
[[nodiscard]] QList<SignatureTemplate> signatureTemplates(const Settings &settings,
                                                          const QString &userEmail,
                                                          const Brand &brand, const L &texts);

/// The signature editor: the five templates, a visual mode (the HTML with a toolbar: bold,
/// italic, underline, link, image, clear formatting) and an HTML source mode over one text,
/// a preview that follows the text 420 ms after the last change, and "Save" (POST `settings`
/// {"signature"}, the profile read again, "Settings saved ✓", the page popped with the text).
/// Leaving without saving asks nothing. Given the settings it shows at once; without, it
/// reads them first (F5 then keeps what was typed). Pushed on a navigator, which owns it;
/// UI thread; answers after it closed are dropped.
class SignatureScreen final : public KitScreen {
    Q_OBJECT
public:
    static constexpr int kPreviewDelayMs = 420;
    static constexpr int kMaxWidth = 760;

    explicit SignatureScreen(std::optional<Settings> settings = std::nullopt,
                             QWidget *parent = nullptr);
    ~SignatureScreen() override;

    [[nodiscard]] QPlainTextEdit *editor() const { return m_editor; }
    [[nodiscard]] QString text() const;
    [[nodiscard]] bool sourceMode() const { return m_source; }
    void setSourceMode(bool source);
    [[nodiscard]] int templateIndex() const { return m_template; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] const QList<SignatureTemplate> &templates() const { return m_templates; }
    /// The text the preview shows now.
    [[nodiscard]] const QString &previewSource() const { return m_previewSource; }
    /// The body view the preview shows now (the reader's, over the same text).
    [[nodiscard]] MailBodyView *previewView() const { return m_previewView; }

    /// Applies template `index`; over a text that is not blank it asks first.
    QCoro::Task<void> useTemplate(int index);
    /// The selection (else the end of the text) between `open` and `close`, the cursor before
    /// `close`.
    void wrap(const QString &open, const QString &close);
    /// Replaces the selection (else inserts at the end) with `text`, the cursor after it.
    void insert(const QString &text);
    QCoro::Task<void> link();
    QCoro::Task<void> image();
    /// The selection, else the whole text, as plain text with "<br>" line breaks.
    void clearFormat();
    QCoro::Task<void> save();

Q_SIGNALS:
    /// The preview shows a new text.
    void previewPainted();
    /// A save ended (popped on success, or the failure shown).
    void saveEnded();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void build();
    void refreshTemplates();
    void refreshMode();
    void schedulePreview();
    void paintPreview();
    void setSaving(bool saving);
    /// The selection's start and end, or the end of the text twice.
    [[nodiscard]] std::pair<int, int> range() const;
    /// A link or image address: none when cancelled, empty or left at "https://".
    QCoro::Task<std::optional<QString>> askUrl(QString title, QString label);

    std::optional<Settings> m_settings;
    KScreenFrame *m_frame = nullptr;
    QPlainTextEdit *m_editor = nullptr;
    QWidget *m_cards = nullptr;
    QWidget *m_toolbar = nullptr;
    QLabel *m_modeHint = nullptr;
    QList<QPushButton *> m_segments;
    QWidget *m_preview = nullptr;
    QPointer<MailBodyView> m_previewView;
    QPushButton *m_saveButton = nullptr;
    QWidget *m_spinner = nullptr;
    KTimer *m_previewTimer = nullptr;
    QList<SignatureTemplate> m_templates;
    QString m_previewSource;
    bool m_source = false;
    bool m_saving = false;
    int m_template = -1;
};

} // namespace velmail
