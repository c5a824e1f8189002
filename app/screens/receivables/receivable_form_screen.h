#pragma once

#include "core/json.h"
#include "screens/receivables/model/receivable_form_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <optional>

class KAppBar;
class KFlowLayout;
class KTimer;
class QGridLayout;
class QLineEdit;
class QScrollArea;
class QToolButton;
class RvHero;

/// The entry form of one receivable or payable ("receivable_form"): written by hand (the hero,
/// the receipt capture box, four panels of fields with dependent selects, dates, status chips
/// and counterpart suggestions, and beside them from 1100 px the guide and the recent entries),
/// or, in mode "edit_imported", the server's field list of an imported entry with its checks.
/// Save posts the form; "updated" closes the form with true, any other answer reloads it with
/// the server's message, a failure shows the message in red.
///
/// The form state lives in maps by JSON key (field texts, selection values), so a rebuild (every
/// successful load, every change of a select) keeps what was typed; a load replaces the keys its
/// "values" name. Loads run on the screen's tickets (the latest wins); a failed reload shows an
/// error pane above the still usable form. View keys are "rf-" + JSON key, "rf-submit",
/// "rf-feedback" and so on. Owned by its navigator page; UI thread.
class ReceivableFormScreen final : public KScreen {
    Q_OBJECT
public:
    ReceivableFormScreen(qint64 id, QString kind, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<ReceivableFormPage> &page() const { return m_page; }
    /// "kind" and "id" when the kind is not empty, else nothing.
    [[nodiscard]] kjson::Object query() const;
    /// What the save sends after the query and "action".
    [[nodiscard]] kjson::Object payload();
    /// The first message of the imported form's checks (none outside that mode).
    [[nodiscard]] std::optional<QString> browserInvalid() const;
    [[nodiscard]] bool isImported() const;
    [[nodiscard]] QString mode() const;
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] QString feedbackText() const { return m_feedback; }
    [[nodiscard]] QString feedbackTone() const { return m_tone; }
    [[nodiscard]] int generation() const { return m_pagesShown; }
    [[nodiscard]] QString text(const QString &key) const { return m_texts.value(key); }
    [[nodiscard]] QString selection(const QString &key) const { return m_selections.value(key); }
    [[nodiscard]] QStringList linkedRefs() const { return m_linkedRefs; }
    [[nodiscard]] QString matchText() const { return m_matchText; }
    [[nodiscard]] QString t(std::string_view key) const;

    /// The user's changes: a text typed into a field, a select or chip chosen (with what
    /// depends on it), the counterpart chosen from the suggestions or the reference search.
    void setText(const QString &key, const QString &value);
    void choose(const QString &key, const QString &value);
    void applyCounterpart(const RfRecord &record, bool fromModal = false);
    void setLinkedRefs(QStringList refs);
    /// Saves the form (see the class); ignored while saving.
    QCoro::Task<void> save();
    /// Shows `message` in an in-window dialog with one close button; completes when closed.
    QCoro::Task<void> notice(QString message);

    /// One document attached before saving, uploaded at once as a draft of the page's token.
    struct DraftFile {
        int serial = 0; // the row's own number, so an answer finds its row after a reload
        QString name;
        QString state; // "uploading", "done" or "error"
        QString id;    // the server's draft id, as it gave it
        qint64 size = 0;
        QString mime;
        QString error;
    };
    [[nodiscard]] const QList<DraftFile> &draftFiles() const { return m_drafts; }
    [[nodiscard]] int uploadsInFlight() const { return m_uploadsInFlight; }
    /// Lets the user choose documents and uploads them one after another.
    QCoro::Task<void> pickFiles();
    /// Checks one chosen file (size, then type) and uploads it as a draft.
    QCoro::Task<void> upload(QString path);
    /// Removes a done row at once and asks the server to drop its draft.
    void removeFile(int serial);
    /// A byte count as "1023 B", "1.0 KB", "1.0 MB".
    [[nodiscard]] static QString bytesText(qint64 n);

    /// The linked demands: the tag input's text, the suggestions held, the tags.
    [[nodiscard]] QString demandText() const { return m_demandText; }
    [[nodiscard]] const QList<RfRecord> &demandSuggestions() const { return m_suggestions; }
    /// The records the server finds for `query` in `scope` ("demand", "po", "counterpart",
    /// "billing"); empty on any failure.
    QCoro::Task<QList<RfRecord>> lookup(QString scope, QString query);
    void addTag(const QString &tag, qint64 ticketId = 0);
    /// The tag input's text as the user typed it (a final comma commits it).
    void typeDemand(const QString &text);
    void demandSubmit(const QString &text);
    /// Opens the reference search for `scope`; completes when its dialog closes.
    QCoro::Task<void> reference(QString scope);
    /// Writes a record chosen in the reference search into the form.
    void applyReference(const QString &scope, const RfRecord &record);

    /// Opens the attachments and demands sections and scrolls the notes panel into view.
    void revealNotes();

    /// Opens a navigation target of the page.
    void openTarget(const RvDestination &target, const QString &label);
    /// Closes the form with `result` (none: no result).
    void closeForm(QVariant result = {});

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Layout {
        bool shellWide = false;     // window ≥ 1100
        bool twoColumns = false;    // window > 700
        bool importedPairs = false; // window > 760
        bool hints = false;         // window > 600
        friend bool operator==(const Layout &, const Layout &) = default;
    };
    [[nodiscard]] Layout layoutNow() const;
    [[nodiscard]] QList<RfOption> optionRows(const QString &member) const;
    [[nodiscard]] QList<QPair<QString, QString>> pairs(std::string_view member,
                                                       std::string_view valueField = "value") const;
    void syncCounterpartIds();
    void render();
    void setSaving(bool saving);
    void scrollToTop();

    // Building (receivable_form_screen.cpp).
    QWidget *buildFeedback();
    QWidget *buildImported();
    QWidget *buildMainCard();
    QWidget *buildBoard();
    QWidget *buildSubmitRow();
    /// Adds the save button ("rf-submit") and its progress ring in `ring` to `flow`; the
    /// button is disabled while saving.
    void addSubmit(KFlowLayout *flow, const QColor &ring);
    QWidget *card(const QString &key, QWidget *header, const QList<QWidget *> &children);
    // Controls bound to the form state.
    QWidget *field(const QString &label, QWidget *control, const QString &extra = {},
                   const QString &key = {}, bool required = false);
    QWidget *section(const QString &icon, const QString &title, bool first = false);
    QWidget *grid(const QList<QPair<QWidget *, bool>> &items, int columns = 2);
    QLineEdit *textField(const QString &key, const QString &hint, int lines = 1,
                         Qt::InputMethodHints keyboard = Qt::ImhNone);
    QWidget *multiLine(const QString &key, const QString &hint, int lines);
    QWidget *select(const QString &key, const QList<QPair<QString, QString>> &items);
    QWidget *dateField(const QString &key, bool month = false);
    QWidget *suggestField(const QString &key, std::function<QList<RfRecord>()> source,
                          std::function<void(const RfRecord &)> selected, const QString &hint,
                          std::function<void(const QString &)> changed = {});
    QCoro::Task<void> pickDate(QString key, bool month);

    // The panels and the frame (rf_panels.cpp).
    QList<QWidget *> manualPanels();
    QWidget *panelIdentity();
    QWidget *panelClassification();
    QWidget *panelBilling();
    QWidget *panelNotes();
    QWidget *optionalToggle(const QString &name, const QString &icon, const QString &title,
                            const QString &hint, int count, bool open);
    QWidget *statusChips();
    QWidget *buildHero();
    QWidget *buildReceiptQuick();
    QWidget *buildSide();

    // Attachments and linked demands (rf_attach.cpp).
    QWidget *attachBody();
    QWidget *demandBody();
    QWidget *lookupButton(const QString &scope);
    QWidget *withLookup(QWidget *control, const QString &scope);
    void demandChanged(const QString &text);
    void fillSuggestions();
    void finishUpload(int serial, const DraftFile &result);

    qint64 m_id;
    QString m_kind;
    std::optional<ReceivableFormPage> m_page;
    QString m_feedback;
    QString m_tone;
    QString m_pendingFeedback; // what the next load shows in the feedback box
    QString m_pendingTone;
    bool m_saving = false;
    bool m_attachOpen = false;
    bool m_demandsOpen = false;
    bool m_guideOpen = false;
    int m_uploadsInFlight = 0;
    /// Not a load: the id of the next attachment.
    int m_nextAttachmentId = 0;
    QList<DraftFile> m_drafts;
    QString m_demandText;
    QList<RfRecord> m_suggestions;
    KTimer *m_demandTimer = nullptr;
    QPointer<QLineEdit> m_demandInput;
    QPointer<QWidget> m_suggestBox;
    /// Not a load: counts the pages shown, the list's rebuild key (names the list widget made
    /// anew for each page).
    int m_pagesShown = 0;
    QHash<QString, QString> m_texts;
    QHash<QString, QString> m_selections;
    QSet<int> m_expandedGuide;
    QStringList m_linkedRefs;
    QString m_matchText;
    Layout m_layout;

    /// The page frame; `m_bar` and `m_scroll` are its bar and scroll.
    KScreenFrame m_frame;
    KAppBar *m_bar = nullptr;
    QToolButton *m_refresh = nullptr;
    QScrollArea *m_scroll = nullptr;
    RvHero *m_hero = nullptr;
    QPointer<QWidget> m_matchChip;
    QList<QPointer<QWidget>> m_savingDisabled;
};
