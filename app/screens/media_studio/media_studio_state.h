#pragma once

#include "core/json.h"
#include "screens/media_studio/model/media_studio_page.h"
#include "ui/runtime/ticket_source.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <array>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>

/// What the print-media studio has chosen and shows: the last studio page, the selected model
/// with its texts and card numbers, the open library group and item, the paper size, pair,
/// second model, document language, paper, duplex and date flag, and the preview (its bytes,
/// failure, busy and stale flags). The PDF previews run here: a second one while one runs is
/// skipped, and every change of the choice supersedes a running one, whose answer is then
/// dropped. Owned by `MediaStudioScreen`; UI thread.
class KMediaStudioState final : public QObject {
    Q_OBJECT
public:
    /// The editable texts of a catalog model and the numbers of a card sheet, in the order
    /// they are sent.
    static constexpr std::array<const char *, 4> kTextKeys{"title", "tagline", "reference", "cta"};
    static constexpr std::array<const char *, 11> kNumberKeys{
        "copies", "cols",     "rows",     "left",  "top",       "gap_x",
        "gap_y",  "offset_x", "offset_y", "scale", "back_scale"};
    /// The receive limit of a render.
    static constexpr std::chrono::milliseconds kRenderTimeout{110'000};

    /// Starts from the route's arguments (`template`, `size`, `pair`, `second`, `lang`).
    explicit KMediaStudioState(const kjson::Object &args, QObject *parent = nullptr);

    /// The query of the page load.
    [[nodiscard]] kjson::Object loadQuery() const;
    /// Takes a loaded page: the document language it used, the date on, and its selected
    /// model selected.
    void applyPage(MediaStudioPage page);
    /// The body of a render of the current choice for `output` ("pdf" or "sheet").
    [[nodiscard]] kjson::Object query(const QString &output) const;
    /// Renders the current choice; the bytes, or none when skipped (one runs), superseded or
    /// failed (the failure is kept as the preview error).
    QCoro::Task<std::optional<QByteArray>> preview(QString output = QStringLiteral("pdf"));

    /// Makes `key` the selected model: its texts, its date rule, its place in the library
    /// tree; drops the preview.
    void select(const QString &key);
    /// Runs `update` as a change of the choice: the preview is stale, a running one dropped.
    void change(const std::function<void()> &update);
    /// Reset: the date on, the selected model selected again.
    void reset();
    /// Drops every answer still under way (the screen closes).
    void close();

    [[nodiscard]] const std::optional<MediaStudioPage> &page() const { return m_page; }
    /// The page's model families (none before a page).
    [[nodiscard]] QList<MediaStudioModel> docs() const;
    [[nodiscard]] QList<MediaStudioModel> cards() const;
    [[nodiscard]] QList<MediaStudioModel> catalog() const;
    [[nodiscard]] bool isDoc() const;
    [[nodiscard]] bool isCard() const;
    /// The selected model (an empty one when the page lacks it).
    [[nodiscard]] MediaStudioModel model() const;
    /// A text of one of the page's text tables ("" when missing).
    [[nodiscard]] QString text(std::string_view table, std::string_view key) const;

    [[nodiscard]] const QString &templateKey() const { return m_template; }
    [[nodiscard]] const QString &size() const { return m_size; }
    [[nodiscard]] const QString &second() const { return m_second; }
    [[nodiscard]] const QString &docLang() const { return m_docLang; }
    [[nodiscard]] const QString &group() const { return m_group; }
    [[nodiscard]] const QString &item() const { return m_item; }
    [[nodiscard]] const QString &paper() const { return m_paper; }
    [[nodiscard]] const QString &duplex() const { return m_duplex; }
    [[nodiscard]] bool pair() const { return m_pair; }
    [[nodiscard]] bool date() const { return m_date; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool stale() const { return m_stale; }
    [[nodiscard]] const std::optional<QByteArray> &pdf() const { return m_pdf; }
    [[nodiscard]] std::exception_ptr previewError() const { return m_previewError; }
    [[nodiscard]] int previewSeq() const { return m_tickets.seq(); }
    /// The name a print of the current choice is offered under.
    [[nodiscard]] QString fileName() const;

    /// The current text of a text field or a number field.
    [[nodiscard]] QString field(const QString &key) const;

    // Setters of the choice; the inspector calls them inside `change`.
    void setSize(const QString &size) { m_size = size; }
    void setSecond(const QString &second) { m_second = second; }
    void setDocLang(const QString &lang) { m_docLang = lang; }
    void setPaper(const QString &paper) { m_paper = paper; }
    void setDuplex(const QString &duplex) { m_duplex = duplex; }
    void setPair(bool pair) { m_pair = pair; }
    void setDate(bool date) { m_date = date; }
    void setField(const QString &key, const QString &text);
    // Library tree: the open group and item (no change of the choice).
    void setGroup(const QString &group) { m_group = group; }
    void setItem(const QString &item) { m_item = item; }

signals:
    /// The preview's bytes, failure, busy or stale flag changed.
    void previewChanged();

private:
    void supersede();

    std::optional<MediaStudioPage> m_page;
    std::exception_ptr m_previewError;
    QString m_template = QStringLiteral("institutional");
    QString m_size = QStringLiteral("A4");
    QString m_second = QStringLiteral("no-smoking");
    QString m_docLang;
    QString m_group;
    QString m_item;
    QString m_paper = QStringLiteral("a4_plain");
    QString m_duplex = QStringLiteral("long");
    bool m_pair = false;
    bool m_date = true;
    bool m_busy = false;
    bool m_stale = true;
    KTicketSource m_tickets; ///< the preview requests
    std::optional<QByteArray> m_pdf;
    QHash<QString, QString> m_fields;
};
