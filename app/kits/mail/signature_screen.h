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
class QTextEdit;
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

/// The signature editor: the five templates, a visual mode (the signature drawn as rich text
/// and edited in place, with a toolbar: bold, italic, underline, link, image, clear formatting)
/// and an HTML source mode over one text,
/// a preview that follows the text 420 ms after the last change, and "Save" (POST `settings`
/// {"signature"}, the profile read again, "Settings saved ✓", the page popped with the text).
/// The visual editor shows the text through the mail kit's cleaning (`sanitizeMailHtml`) in a
/// `MailBodyDocument`, which loads nothing but embedded pictures; only an edit made there writes
/// the text again (as the editor's HTML, cleaned alike), so switching modes changes nothing.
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

    /// The HTML source field (the one text; shown in source mode).
    [[nodiscard]] QPlainTextEdit *editor() const { return m_editor; }
    /// The visual editor (shown in visual mode).
    [[nodiscard]] QTextEdit *visualEditor() const { return m_visual; }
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
    /// `close`. In visual mode "<b>", "<i>" and "<u>" turn that style on or off for the
    /// selection (else for what is typed next), and another pair goes around the selection's
    /// own HTML.
    void wrap(const QString &open, const QString &close);
    /// Replaces the selection (else inserts at the end) with `text`, the cursor after it; in
    /// visual mode `text` is HTML, cleaned, put at the cursor.
    void insert(const QString &text);
    QCoro::Task<void> link();
    QCoro::Task<void> image();
    /// The selection, else the whole text, as plain text with "<br>" line breaks (in visual
    /// mode: as unstyled text).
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
    /// Each field six to fourteen lines high, growing with its text.
    void fitFields();
    void paintPreview();
    void setSaving(bool saving);
    /// The selection's start and end, or the end of the text twice.
    [[nodiscard]] std::pair<int, int> range() const;
    /// Draws the text in the visual editor when it changed elsewhere.
    void loadVisual();
    /// The visual editor's content as the signature's HTML, cleaned ("" when it is empty).
    [[nodiscard]] QString visualHtml() const;
    /// Turns one character style of the visual editor on or off.
    void toggleVisual(const QString &tag);
    /// A link or image address: none when cancelled, empty or left at "https://".
    QCoro::Task<std::optional<QString>> askUrl(QString title, QString label);

    std::optional<Settings> m_settings;
    KScreenFrame *m_frame = nullptr;
    QPlainTextEdit *m_editor = nullptr;
    QTextEdit *m_visual = nullptr;
    /// The text changed since the visual editor last drew it.
    bool m_visualStale = true;
    /// The visual editor is being drawn, or is writing the text: neither echoes the other.
    bool m_loadingVisual = false;
    bool m_writingSource = false;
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
