/*
 * Shows gas cylinders either as a list that can be filtered by status or as one cylinder with a
 * form for logging its use; the mode in the server's answer decides which. GasScreen parses each
 * answer into m_page, and buildPage() then builds the list or hands the page to GasDetail.
 * GasDetail posts its changes, then awaits the reload callback, so fresh data returns through
 * setPayload(). Taps and scanned codes end in pushing a further screen, with a reload on return.
 * Coroutines that touch their widget after waiting hold a QPointer and test it first, because the
 * widget may be gone by then.
 */
#include "screens/field_pages/gas_screen.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/scan_normalize.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/field_pages/common.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_pages_type.h"
#include "screens/field_pages/field_style.h"
#include "screens/field_pages/model/endpoints.h"
#include "screens/field_pages/model/field_values.h"
#include "ui/kit/cards.h"
#include "ui/kit/confirm.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/kit/qr_image.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tappable.h"
#include "ui/kit/tint_chip.h"
#include "ui/scan/hid_scan_button.h"
#include "ui/scan/hid_scan_target.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace area::field_pages {

namespace gas_view {

constexpr int kRowThumb = 52;
constexpr int kHeadThumb = 72;
constexpr int kCardPhoto = 48;
constexpr int kGridGap = 12;
constexpr int kNewTileHeight = 180;
constexpr int kCardButtonHeight = 46;
// The floating button takes 16 + 48 = 64 pixels from the lower edge, so a bottom margin of 90
// leaves 26 pixels between the end of the list and the button. Raise this together with kFabHeight
// or kFabMargin.
constexpr int kListBottom = 90;
constexpr int kFabMargin = 16;
constexpr int kFabHeight = 48;
// The short cap applies to the plain view of places, the long one to a typed search or the full
// list. Both count entries of the payload, before repaintPlaces() drops duplicates.
constexpr int kPlacesShort = 20;
constexpr int kPlacesLong = 200;
// Counted in days back from today; it sets the earliest day that pickCustomDay() offers.
constexpr int kPickBack = 365;
const QColor kStatFallback = field_style::kStatusFallback;
const QColor kFinishRed = KTone::kRed700;

/// A one-line grey text cut with "…" at its width.
class ElidedLine final : public QLabel {
public:
    ElidedLine(const QString &text, qreal px, const QColor &color) : m_text(text)
    {
        QFont f = font();
        f.setPixelSize(qRound(px));
        setFont(f);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, color);
        setPalette(p);
        setTextFormat(Qt::PlainText);
        // With an ignored width hint the layout may make the label narrower than its text.
        // Otherwise a long place name would push the row wider instead of being cut.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Screen readers get the whole text, even while the visible one ends in "…".
        setAccessibleName(text);
        setText(text);
    }
    [[nodiscard]] const QString &fullText() const { return m_text; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Cuts from m_text and not from text(), which may already be shortened; this way the full
        // line comes back when the label grows again.
        setText(fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
    }

private:
    QString m_text;
};

// Joins the texts that are not empty, so a missing value leaves no stray separator: "A", "" and
// "B" give "A · B". If all are empty the result is empty too, which callers use to leave the whole
// line out.
QString joined(std::initializer_list<QString> texts)
{
    QStringList parts;
    for (const QString &text : texts) {
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(QStringLiteral(" · "));
}

QLabel *iconLabel(const QString &icon, const QColor &color, int side)
{
    auto *mark = new QLabel;
    mark->setPixmap(KIcons::named(icon, color).pixmap(side, side));
    mark->setFixedSize(side, side);
    return mark;
}

/// A choice chip: checkable, checked while chosen; choosing it again keeps it chosen.
QPushButton *choiceChip(const QString &label, bool chosen, const QString &name,
                        const QString &icon = {})
{
    auto *chip = icon.isEmpty() ? new QPushButton(label)
                                : new QPushButton(KIcons::named(icon, KTone::kSlate500), label);
    chip->setObjectName(name);
    chip->setProperty("kRole", QStringLiteral("chip"));
    chip->setCheckable(true);
    chip->setChecked(chosen);
    chip->setAccessibleName(label);
    // A click on a checked chip unchecks it, and this handler checks it again. The inner
    // setChecked(true) emits toggled(true), which fails the !on test, so the recursion ends after
    // one step. The property is read at toggle time, not captured, so it can still be changed
    // after the chip is made.
    QObject::connect(chip, &QPushButton::toggled, chip, [chip](bool on) {
        if (!on && chip->property("gas-chosen").toBool())
            chip->setChecked(true);
    });
    chip->setProperty("gas-chosen", chosen);
    return chip;
}

/// Replaces what `host` shows by `content` (the old content goes from the event loop, so a
/// chip may repaint the view from its own click).
void replaceIn(QWidget *host, QWidget *content)
{
    // The cast is unchecked: the widget must have a QVBoxLayout, as those made by host() do. A
    // null content just empties it.
    auto *layout = static_cast<QVBoxLayout *>(host->layout());
    kClearLayout(layout);
    if (content)
        layout->addWidget(content);
}

// Makes an empty, margin-free slot whose content replaceIn() can swap, while the slot itself keeps
// its place in the surrounding layout.
QWidget *host(const QString &name)
{
    auto *widget = new QWidget;
    widget->setObjectName(name);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return widget;
}

// Pads month and day to two digits, so month 3 is written as 03. The same text serves as the chip
// label and as the used_at value that is posted.
QString isoDay(QDate day)
{
    return QStringLiteral("%1-%2-%3")
        .arg(day.year())
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

} // namespace gas_view

namespace gv = gas_view;

// This address goes into the QR code on each card. gasIdOfCode() reads the id back from the
// cylinder_id parameter, so the parameter name must stay the same in both.
QString gasPublicUrl(qint64 id)
{
    return KConfig::baseUrl() + QStringLiteral("/gas_cylinders_public?cylinder_id=") +
           QString::number(id);
}

// Returns the cylinder id held in a scanned address, or 0 when there is none. An address ending in
// ?cylinder_id=17 gives 17; a bare code without a query gives 0, and so does ?cylinder_id=abc.
// Host and path play no part, so a label made under another base URL still resolves. A negative
// number is passed through, which is why readCode() tests for id > 0.
qint64 gasIdOfCode(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return 0;
    const QUrlQuery query(url);
    if (!query.hasQueryItem(QStringLiteral("cylinder_id")))
        return 0;
    bool ok = false;
    const qint64 id =
        query.queryItemValue(QStringLiteral("cylinder_id"), QUrl::FullyDecoded).toLongLong(&ok);
    return ok ? id : 0;
}

// ---- the detail view

GasDetail::GasDetail(std::function<QCoro::Task<void>()> reload, QWidget *parent)
    : QWidget(parent), m_reload(std::move(reload))
{
    // Builds only the fixed frame. The slots for head, places, day and history stay empty, and the
    // buttons have no meaningful state, until setPayload() delivers the first page.
    setObjectName(QStringLiteral("gas-detail"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(12);
    m_headHost = gv::host(QStringLiteral("gas-head"));
    column->addWidget(m_headHost);

    m_finish = new QPushButton(KIcons::named(QStringLiteral("battery_alert"), gv::kFinishRed),
                               S::t(QStringLiteral("gas_finish")));
    m_finish->setObjectName(QStringLiteral("gas-finish"));
    m_finish->setProperty("kind", QStringLiteral("outlined"));
    m_finish->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border-color: %1; }").arg(gv::kFinishRed.name()));
    // A click handler cannot await, so the coroutine is detached and the click returns at once.
    // For that reason finish() and record() check m_busy themselves and do not rely on the
    // disabled buttons alone.
    connect(m_finish, &QPushButton::clicked, this,
            [this] { kDetach(finish(), QStringLiteral("marking a gas cylinder empty")); });
    column->addWidget(m_finish);

    column->addWidget(new KSectionTitle(S::t(QStringLiteral("gas_log"))));
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("gas-log-form"));
    auto *fields = new QVBoxLayout(form);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(8);
    const auto caption = [](const char *key) {
        return fieldLabel(S::t(QString::fromLatin1(key)), field_pages_type::kGasFieldTitlePx,
                          QFont::Bold, KTone::kSlate900);
    };
    fields->addWidget(caption("gas_place"));
    m_search = new KSearchField(S::t(QStringLiteral("gas_place_search")));
    m_search->setObjectName(QStringLiteral("gas-place-search"));
    m_search->setAccessibleName(m_search->placeholderText());
    // Rebuilds just the chips on each keystroke; the rest of the form, with its notes and
    // drop-down, is left untouched.
    connect(m_search, &QLineEdit::textChanged, this, [this] { repaintPlaces(); });
    fields->addWidget(m_search);
    m_placesHost = gv::host(QStringLiteral("gas-places"));
    fields->addWidget(m_placesHost);
    m_showAllButton = new QPushButton;
    m_showAllButton->setObjectName(QStringLiteral("gas-show-all"));
    m_showAllButton->setProperty("kind", QStringLiteral("text"));
    // Nothing here sets m_showAll back, so the full list stays open for the life of this view,
    // through reloads as well.
    connect(m_showAllButton, &QPushButton::clicked, this, [this] {
        m_showAll = true;
        repaintPlaces();
    });
    fields->addWidget(m_showAllButton, 0, Qt::AlignLeft);

    fields->addWidget(caption("gas_taken_by"));
    m_who = new QComboBox;
    m_who->setObjectName(QStringLiteral("gas-taken-by"));
    m_who->setAccessibleName(S::t(QStringLiteral("gas_taken_by")));
    // The activated signal comes only from the user's own choice. With currentIndexChanged, the
    // clear() and refill in repaint() would overwrite m_takenBy each time.
    connect(m_who, &QComboBox::activated, this,
            [this](int index) { m_takenBy = index < 0 ? 0 : m_who->itemData(index).toLongLong(); });
    fields->addWidget(m_who);

    fields->addWidget(caption("gas_when"));
    m_whenHost = gv::host(QStringLiteral("gas-when"));
    fields->addWidget(m_whenHost);

    m_notes = new QLineEdit;
    m_notes->setObjectName(QStringLiteral("gas-notes"));
    m_notes->setPlaceholderText(S::t(QStringLiteral("gas_notes")));
    m_notes->setAccessibleName(S::t(QStringLiteral("gas_notes")));
    fields->addWidget(m_notes);

    m_confirm = new QPushButton(KIcons::named(QStringLiteral("check"), Qt::white),
                                S::t(QStringLiteral("v18_confirm")));
    m_confirm->setObjectName(QStringLiteral("gas-confirm"));
    m_confirm->setProperty("kind", QStringLiteral("filled"));
    connect(m_confirm, &QPushButton::clicked, this,
            [this] { kDetach(record(), QStringLiteral("logging a gas cylinder's use")); });
    fields->addWidget(m_confirm);
    column->addWidget(new KCard(form));

    column->addWidget(new KSectionTitle(S::t(QStringLiteral("gas_history"))));
    m_historyHost = gv::host(QStringLiteral("gas-history"));
    column->addWidget(m_historyHost);
    column->addStretch(1);
}

// Takes over a new page after the first load and after each reload. Only the first call sets who
// took the cylinder; later ones keep the user's choice of person, place, day and notes. If the
// signed-in user has id 7 and the staff list holds 3 and 5, the first call sets m_takenBy to 0.
void GasDetail::setPayload(const GasPage &page)
{
    m_page = page;
    if (!m_started) {
        m_started = true;
        m_takenBy = page.myStaffId;
        // Who took it starts on what the drop-down can show: "Not specified" when the
        // signed-in user is no staff entry, so the post carries what is on screen.
        bool listed = false;
        for (const GasStaff &staff : page.staff)
            listed = listed || staff.id == m_takenBy;
        if (!listed)
            m_takenBy = 0;
    }
    repaint();
}

// Brings every part that depends on m_page up to date, and hides QWidget::repaint() under the same
// name. The search text and the notes are not rewritten, so typed input survives a reload.
void GasDetail::repaint()
{
    gv::replaceIn(m_headHost, header());
    // Only a cylinder in use can be marked empty. Visibility follows the status, while
    // updateConfirm() separately disables the button during a request.
    m_finish->setVisible(m_page.cylinder.status.key == u"in_use");
    repaintPlaces();

    // Who.
    m_who->clear();
    // The entry for nobody sits at index 0 and carries id 0, the same value that m_takenBy has
    // when no person is chosen.
    m_who->addItem(S::t(QStringLiteral("gas_nobody")), qint64(0));
    const qint64 me = m_page.myStaffId;
    int shown = 0;
    for (const GasStaff &staff : m_page.staff) {
        const qint64 id = staff.id;
        QString name = staff.name;
        if (id == me)
            name += QStringLiteral(" (") + S::t(QStringLiteral("gas_me")) + QStringLiteral(")");
        m_who->addItem(name, id);
        // Takes the index just after adding, and only for the first match. With staff ids 4 and 9
        // and m_takenBy 9, the entries are nobody, 4 and 9, so shown becomes 2. Without a match it
        // stays at 0.
        if (shown == 0 && id == m_takenBy && m_takenBy != 0)
            shown = m_who->count() - 1;
    }
    m_who->setCurrentIndex(shown);

    gv::replaceIn(m_whenHost, whenChips());
    gv::replaceIn(m_historyHost, history());
    updateConfirm();
}

// Builds a new card on each call; the caller puts it into the head slot and so takes it over.
QWidget *GasDetail::header() const
{
    const GasCylinder &c = m_page.cylinder;
    const QString code = c.code;
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    const QString full = c.photoFull;
    auto *thumb =
        new KTapArea(new V18Thumb(c.photo, gv::kHeadThumb, QStringLiteral("propane_tank")));
    thumb->setObjectName(QStringLiteral("gas-photo"));
    thumb->setAccessibleName(code.isEmpty() ? S::t(QStringLiteral("gas_photo")) : code);
    thumb->setEnabled(!full.isEmpty());
    // The lambda holds its own copies of the address and code, since m_page is replaced on reload.
    // With inner as context the connection ends when this card is removed.
    connect(thumb, &QAbstractButton::clicked, inner,
            [inner, full, code] { v18openImage(inner, full, v18bearer(), code); });
    row->addWidget(thumb, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(fieldLabel(code, field_pages_type::kGasCodePx, QFont::Black, KTone::kSlate900,
                                QStringLiteral("gas-code")));
    const QString facts = gv::joined({c.gasLabel, c.capacity, c.supplier});
    if (!facts.isEmpty())
        texts->addWidget(fieldLabel(facts, field_pages_type::kGasFactsPx, QFont::Normal,
                                    KTone::kSlate700, QStringLiteral("gas-facts")));
    texts->addWidget(new KTintChip(c.status.label, v18color(c.status.color)), 0, Qt::AlignLeft);
    const QString place = c.lastPlace;
    // The place decides whether the last use is shown at all. The time always follows it, the
    // person only when known.
    if (!place.isEmpty()) {
        QString line = place + QStringLiteral(" · ") + c.lastUsed;
        const QString who = c.lastTakenBy;
        if (!who.isEmpty())
            line += QStringLiteral(" · ") + who;
        texts->addWidget(fieldLabel(line, field_pages_type::kGasDetailPx, QFont::Normal,
                                    KTone::kSlate500, QStringLiteral("gas-last-use")));
    }
    row->addLayout(texts, 1);
    return new KCard(inner);
}

// Picks the keys of the places to show, in payload order. A search looks at all places by label,
// ignoring case; the full list takes everything; the plain view leaves out the tier "other",
// except for the chosen place, so that a choice made through a search is still visible once the
// search is cleared. Scanning stops at the cap, so an entry beyond it is not offered even if it
// would match.
QStringList GasDetail::offeredPlaces() const
{
    const QString query = m_search->text().toLower();
    QStringList keys;
    const int most = (!query.isEmpty() || m_showAll) ? gv::kPlacesLong : gv::kPlacesShort;
    for (const GasPlace &place : m_page.places) {
        if (keys.size() >= most)
            break;
        const QString &key = place.key;
        bool keep = false;
        if (!query.isEmpty())
            keep = place.label.toLower().contains(query);
        else if (m_showAll)
            keep = true;
        else
            keep = place.tier != u"other" || key == m_place;
        if (keep)
            keys.append(key);
    }
    return keys;
}

// Rebuilds the chips from the search text, m_showAll and m_place. The choice lives in m_place and
// not in the chips, so a search that hides the chosen place does not undo it.
void GasDetail::repaintPlaces()
{
    const QStringList offered = offeredPlaces();
    auto *wrap = new QWidget;
    auto *flow = new KFlowLayout(wrap, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    const QList<GasPlace> &places = m_page.places;
    // The same key may occur more than once in the payload. Its first entry supplies the label and
    // the tier, and later ones are skipped, so two chips never stand for one place.
    QSet<QString> done;
    for (const GasPlace &place : places) {
        const QString key = place.key;
        if (!offered.contains(key) || done.contains(key))
            continue;
        done.insert(key);
        const bool recent = place.tier == u"recent";
        QPushButton *chip =
            gv::choiceChip(place.label, m_place == key, QStringLiteral("gas-place-") + key,
                           recent ? QStringLiteral("history") : QString());
        // The key is captured by value because the loop variable is gone by the time of the click.
        // The rebuild unchecks the former chip, and updateConfirm() is needed because the first
        // chosen place unlocks the confirm button.
        connect(chip, &QPushButton::clicked, this, [this, key] {
            m_place = key;
            repaintPlaces();
            updateConfirm();
        });
        flow->addWidget(chip);
    }
    gv::replaceIn(m_placesHost, wrap);
    // The button makes sense only in the plain view, as a search already covers all places. Its
    // number is the size of the payload list, not that of the chips on show.
    const bool offerAll = !m_showAll && m_search->text().isEmpty();
    m_showAllButton->setText(
        S::f(QStringLiteral("gas_show_all"), {{QStringLiteral("n"), qint64(places.size())}}));
    m_showAllButton->setAccessibleName(m_showAllButton->text());
    m_showAllButton->setVisible(offerAll);
}

// Builds the three day chips from m_when. Each choice replaces the whole set, which is how the
// former chip loses its mark without a button group. The chips for today and yesterday use labels
// from the server, in step with the dates that usedAt() sends.
QWidget *GasDetail::whenChips()
{
    auto *wrap = new QWidget;
    auto *flow = new KFlowLayout(wrap, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    QPushButton *today =
        gv::choiceChip(m_page.todayLabel, m_when == u"today", QStringLiteral("gas-when-today"));
    connect(today, &QPushButton::clicked, this, [this] {
        m_when = QStringLiteral("today");
        gv::replaceIn(m_whenHost, whenChips());
    });
    QPushButton *yesterday = gv::choiceChip(m_page.yesterdayLabel, m_when == u"yesterday",
                                            QStringLiteral("gas-when-yesterday"));
    connect(yesterday, &QPushButton::clicked, this, [this] {
        m_when = QStringLiteral("yesterday");
        gv::replaceIn(m_whenHost, whenChips());
    });
    // A picked day stays in m_customDate, so the chip keeps showing it even after the user goes
    // back to today or yesterday.
    QPushButton *other = gv::choiceChip(m_customDate ? gv::isoDay(*m_customDate)
                                                     : S::t(QStringLiteral("gas_other_date")),
                                        m_when == u"custom", QStringLiteral("gas-when-other"));
    // The third chip stays as it is until a day is picked.
    other->setProperty("gas-chosen", true);
    connect(other, &QPushButton::clicked, this, [this, other] {
        other->setChecked(m_when == u"custom");
        kDetach(pickCustomDay(), QStringLiteral("picking a gas cylinder's day of use"));
    });
    other->setChecked(m_when == u"custom");
    flow->addWidget(today);
    flow->addWidget(yesterday);
    flow->addWidget(other);
    return wrap;
}

// Waits for the date picker and passes the result to pickDay(). When the user cancels, m_when and
// m_customDate stay as they were.
QCoro::Task<void> GasDetail::pickCustomDay()
{
    QPointer<GasDetail> self(this);
    // The server's day counts, so the picker and the posted date agree even if the device clock or
    // time zone differs. The device date only steps in when the payload's text is not a valid ISO
    // date.
    QDate today = QDate::fromString(m_page.today, Qt::ISODate);
    if (!today.isValid())
        today = QDate::currentDate();
    KDatePickerOptions options;
    options.initial = today;
    options.minimum = today.addDays(-gv::kPickBack);
    options.maximum = today;
    options.objectName = QStringLiteral("gas-date-picker");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, std::move(options));
    const std::optional<KDatePick> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    pickDay(picked->date);
}

// Sets the day and the mode together, because usedAt() needs both before it sends a custom day.
void GasDetail::pickDay(QDate day)
{
    m_customDate = day;
    m_when = QStringLiteral("custom");
    gv::replaceIn(m_whenHost, whenChips());
}

// Builds one row per past use, in payload order, or a placeholder when there is none. Row names
// carry the index, not an id, so they shift when a new use is added at the front.
QWidget *GasDetail::history() const
{
    const QList<GasUse> &entries = m_page.history;
    if (entries.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("v18_empty")),
                                 KIcons::named(QStringLiteral("history"), KTone::kSlate400));
        empty->setObjectName(QStringLiteral("gas-no-history"));
        return empty;
    }
    QList<QWidget *> rows;
    for (int i = 0; i < entries.size(); ++i) {
        const GasUse &entry = entries.at(i);
        QString when = entry.usedAt;
        const QString &ended = entry.endedAt;
        // An entry without an end shows just its start, with no arrow.
        if (!ended.isEmpty())
            when += QStringLiteral(" → ") + ended;
        QStringList sub;
        for (const QString &part : {when, entry.takenBy, entry.notes}) {
            if (!part.isEmpty())
                sub.append(part);
        }
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("gas-history-%1").arg(i));
        auto *texts = new QVBoxLayout(line);
        texts->setContentsMargins(14, 8, 14, 8);
        texts->setSpacing(2);
        texts->addWidget(fieldLabel(entry.place, field_pages_type::kGasPlacePx, QFont::DemiBold,
                                    KTone::kSlate900,
                                    QStringLiteral("gas-history-%1-place").arg(i)));
        if (!sub.isEmpty())
            texts->addWidget(fieldLabel(
                sub.join(QStringLiteral(" · ")), field_pages_type::kGasDetailPx, QFont::Normal,
                KTone::kSlate500, QStringLiteral("gas-history-%1-sub").arg(i)));
        rows.append(line);
    }
    return fieldRowsCard(rows, QStringLiteral("gas-history-rows"));
}

// Turns the chosen chip into the date to post. Any state other than yesterday or a custom day that
// is really set falls back to the server's today, so the field never depends on the chip's label.
QString GasDetail::usedAt() const
{
    if (m_when == u"yesterday")
        return m_page.yesterday;
    if (m_when == u"custom" && m_customDate)
        return gv::isoDay(*m_customDate);
    return m_page.today;
}

// Reads the form as it is at the moment of the call. The place is sent as its key, not its label,
// and taken_by_staff_id is 0 when nobody is named.
kjson::Object GasDetail::logBody() const
{
    kjson::Object body;
    body["action"] = "log_usage";
    body["cylinder_id"] = m_page.cylinder.id;
    body["place"] = kjson::jstr(m_place);
    body["used_at"] = kjson::jstr(usedAt());
    body["taken_by_staff_id"] = m_takenBy;
    body["notes"] = kjson::jstr(m_notes->text().trimmed());
    return body;
}

// The one spot that decides whether the two buttons are enabled. It has to be called after each
// change of m_busy or m_place; logging needs a place, while finishing does not.
void GasDetail::updateConfirm()
{
    m_confirm->setEnabled(!m_busy && !m_place.isEmpty());
    m_finish->setEnabled(!m_busy);
}

void GasDetail::setBusy(bool busy)
{
    m_busy = busy;
    updateConfirm();
}

// Repeats the conditions of updateConfirm(), so a call that does not come through the button
// cannot post without a place or alongside another request.
QCoro::Task<void> GasDetail::record()
{
    if (m_busy || m_place.isEmpty())
        co_return;
    QCoro::Task<void> sending = send(logBody(), S::t(QStringLiteral("gas_logged")));
    co_await std::move(sending);
}

// Asks before marking the cylinder empty, then posts only its id and the action; the form's values
// are not sent.
QCoro::Task<void> GasDetail::finish()
{
    if (m_busy)
        co_return;
    QPointer<GasDetail> self(this);
    KConfirmAsk ask;
    ask.message = S::t(QStringLiteral("gas_finish_confirm"));
    ask.confirmLabel = S::t(QStringLiteral("gas_finish"));
    ask.cancelLabel = S::t(QStringLiteral("v18_cancel"));
    ask.confirmColor = gv::kFinishRed;
    QCoro::Task<bool> asking = kConfirmAsk(this, std::move(ask));
    const bool yes = co_await std::move(asking);
    // The busy flag is tested a second time because the wait for the answer gives other code a
    // chance to run, and a request may have started since the first test.
    if (!self || !yes || m_busy)
        co_return;
    kjson::Object body;
    body["action"] = "finish_usage";
    body["cylinder_id"] = m_page.cylinder.id;
    QCoro::Task<void> sending = send(std::move(body), S::t(QStringLiteral("v18_saved")));
    co_await std::move(sending);
}

// Shared path for both actions: locks the buttons, posts, reports and reloads. Both arguments are
// taken by value on purpose: callers pass temporaries that die once the task object exists, while
// this coroutine is still suspended and needs them later.
QCoro::Task<void> GasDetail::send(kjson::Object body, QString success)
{
    QPointer<GasDetail> self(this);
    setBusy(true);
    QCoro::Task<kjson::Object> posting = KApi::instance().post(
        area::field_pages::endpoints::kGasPage.url(), kjson::Value(std::move(body)));
    // A failed request arrives here as an outcome and not as an exception, so the code below can
    // report it and still unlock the buttons.
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(posting));
    if (!self)
        co_return;
    if (answer.ok()) {
        v18snack(this, success);
        // Clearing notes and place on success locks the confirm button until a place is chosen
        // anew, so a second tap cannot log the same use again. After a failure the form is left as
        // it is, ready for another try.
        m_notes->clear();
        m_place.clear();
        repaintPlaces();
        updateConfirm();
        if (m_reload) {
            QCoro::Task<void> reloading = m_reload();
            co_await std::move(reloading);
            // The reload may bring a page in list mode, for which GasScreen::buildPage() deletes
            // this view. No member may be touched before this test.
            if (!self)
                co_return;
        }
    } else {
        v18snack(this, v18err(answer.failure()), false);
    }
    // The lock lifts only after the reload, so the buttons stay disabled while the old page is
    // still on screen. The repaint() during the reload respects this, since m_busy is still true
    // then.
    setBusy(false);
}

// ---- the page

GasScreen::GasScreen(qint64 id, QWidget *parent)
    : FieldPage(
          QStringLiteral("gas"), S::t(QStringLiteral("gas_title")),
          area::field_pages::endpoints::kGasPage.url(),
          [id] {
              // The parameter is left out for an id of 0 or below, so the request then names no
              // cylinder. The same class thus serves the overview and a single cylinder.
              kjson::Object query;
              if (id > 0)
                  query["cylinder_id"] = id;
              return query;
          }(),
          parent),
      m_id(id)
{
    setObjectName(QStringLiteral("gas-screen"));
    HidScanTarget::Options options;
    options.id = QStringLiteral("gas-reader");
    options.labels = {{QStringLiteral("pt"), QStringLiteral("Cilindro de gás")},
                      {QStringLiteral("jp"), QStringLiteral("ガスボンベ")},
                      {QStringLiteral("en"), QStringLiteral("Gas cylinder")}};
    options.priority = 0;
    options.feedback = true;
    // Text from the reader goes to readCode(), the same place where the camera scan in scan()
    // ends, so both kinds of input follow one set of rules.
    m_target = new HidScanTarget(this, options,
                                 [this](const QString &text, const ScanRead &) { readCode(text); });
    frame().bar->addTrailing(new HidScanButton(frame().bar));

    m_scanButton = new QToolButton(frame().bar);
    m_scanButton->setObjectName(QStringLiteral("gas-scan"));
    m_scanButton->setAutoRaise(true);
    m_scanButton->setIcon(KIcons::named(QStringLiteral("qr_code_scanner"), KTheme::kText));
    m_scanButton->setIconSize(QSize(22, 22));
    m_scanButton->setToolTip(S::t(QStringLiteral("gas_scan")));
    m_scanButton->setAccessibleName(S::t(QStringLiteral("gas_scan")));
    // Hidden until buildPage() knows the mode, as are the edit and new buttons; showing them
    // earlier would offer actions that may not fit the page.
    m_scanButton->hide();
    connect(m_scanButton, &QToolButton::clicked, this,
            [this] { kDetach(scan(), QStringLiteral("scanning a gas cylinder")); });
    frame().bar->addTrailing(m_scanButton);

    m_editButton = new QToolButton(frame().bar);
    m_editButton->setObjectName(QStringLiteral("gas-edit"));
    m_editButton->setAutoRaise(true);
    m_editButton->setIcon(KIcons::named(QStringLiteral("edit"), KTheme::kText));
    m_editButton->setIconSize(QSize(22, 22));
    m_editButton->setToolTip(S::t(QStringLiteral("gas_edit")));
    m_editButton->setAccessibleName(S::t(QStringLiteral("gas_edit")));
    m_editButton->hide();
    connect(m_editButton, &QToolButton::clicked, this, [this] { openForm(m_id); });
    frame().bar->addTrailing(m_editButton);

    // Its parent is the screen itself, not the list, so it floats above the content and outlives
    // each rebuild. In return no layout places it; placeNewButton() does.
    m_newButton = new QPushButton(KIcons::named(QStringLiteral("add"), Qt::white),
                                  S::t(QStringLiteral("gas_new")), this);
    m_newButton->setObjectName(QStringLiteral("gas-new"));
    m_newButton->setProperty("kind", QStringLiteral("filled"));
    m_newButton->setStyleSheet(
        QStringLiteral("QPushButton { border-radius: 24px; padding: 0 20px; }"));
    m_newButton->hide();
    connect(m_newButton, &QPushButton::clicked, this, [this] { openForm(0); });
}

void GasScreen::readPage(const kjson::Object &answer)
{
    m_page = GasPage::fromJson(answer);
}

// Measures the whole window, not this widget, so the choice between grid and rows does not change
// with the space the page itself gets.
bool GasScreen::wide() const
{
    const QWidget *w = window();
    return (w ? w->width() : width()) >= kWideFrom;
}

// Builds the content for the current answer; m_page must be set before the call. It also resets
// title and buttons, because a reload can switch from one mode to the other.
QWidget *GasScreen::buildPage()
{
    const QString &mode = m_page->mode;
    const bool detailMode = m_page->detail();
    frame().bar->setTitle(detailMode ? m_page->cylinder.code : m_page->title);
    m_scanButton->setVisible(mode == u"list");
    m_editButton->setVisible(detailMode);
    m_newButton->setVisible(mode == u"list");
    // Content added later would lie above the button, so it is lifted to the top on each build.
    m_newButton->raise();
    placeNewButton();
    // Remembers which layout this build uses; resizeEvent() compares against it to see whether a
    // rebuild is due.
    m_builtWide = wide();
    if (!detailMode) {
        // A list answer ends the detail view together with its form state. This may happen while
        // GasDetail::send() waits for its reload.
        delete m_detail;
        return list();
    }
    // The detail view lives on through reloads: it moves into the new content.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // Made once and then reused, so the form keeps its input through reloads. The callback returns
    // a task that can be awaited, which lets the detail view hold its lock until the new page has
    // arrived. It captures the screen bare and relies on the view living inside that screen.
    if (!m_detail)
        m_detail = new GasDetail([this]() -> QCoro::Task<void> { return reloadAndWait(); });
    column->addWidget(m_detail);
    m_detail->setPayload(*m_page);
    return content;
}

// Moves the floating button on each resize, but rebuilds the list only when the width crosses the
// limit between rows and grid. The detail view uses one layout for all widths and is left alone.
void GasScreen::resizeEvent(QResizeEvent *event)
{
    FieldPage::resizeEvent(event);
    placeNewButton();
    if (m_page && hasPage() && !m_page->detail() && wide() != m_builtWide) {
        // The rebuild waits for the event loop, so widgets are not replaced in the middle of their
        // own resize. Several resizes can queue up before it runs; the second test makes the later
        // ones do nothing once the layout fits.
        QTimer::singleShot(0, this, [this] {
            if (m_page && wide() != m_builtWide)
                showPage();
        });
    }
}

// Pins the button to the lower right corner. On a page of 400 by 800 with a size hint of 120, the
// width becomes 140, so x is 400 - 140 - 16 = 244 and y is 800 - 48 - 16 = 736.
void GasScreen::placeNewButton()
{
    const QSize size(std::max(m_newButton->sizeHint().width(), 140), gv::kFabHeight);
    m_newButton->setGeometry(width() - size.width() - gv::kFabMargin,
                             height() - size.height() - gv::kFabMargin, size.width(),
                             size.height());
}

// Tapping the active status again removes the filter. The list is drawn anew from the page already
// held; m_filter is a member, so it also outlasts reloads.
void GasScreen::tapStatus(const QString &key)
{
    m_filter = m_filter == key ? QString() : key;
    showPage();
}

// Builds the status tiles, the usage line and the cylinders that pass the filter, as a grid in
// wide windows and as rows otherwise. The tiles show the server's counts, so the filter does not
// change them.
QWidget *GasScreen::list()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("gas-list"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, gv::kListBottom);
    column->setSpacing(10);

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(6);
    for (const QString &key : GasPage::statKeys()) {
        const GasStatus status = m_page->status(key);
        auto *tile = new V18Stat(
            QString::number(m_page->stats.value(key)), status.label,
            v18color(status.color, gv::kStatFallback), [this, key] { tapStatus(key); },
            m_filter == key);
        tile->setObjectName(QStringLiteral("gas-stat-") + key);
        tiles->addWidget(tile, 1);
    }
    column->addLayout(tiles);
    column->addWidget(
        fieldLabel(S::f(QStringLiteral("gas_usages_30d"),
                        {{QStringLiteral("n"), m_page->stats.value(QStringLiteral("usages_30d"))}}),
                   field_pages_type::kGasDetailPx, QFont::Normal, KTone::kSlate500,
                   QStringLiteral("gas-usages")));

    QList<GasCylinder> shown;
    for (const GasCylinder &cylinder : m_page->cylinders) {
        if (m_filter.isEmpty() || cylinder.status.key == m_filter)
            shown.append(cylinder);
    }
    if (shown.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("v18_empty")),
                                 KIcons::named(QStringLiteral("propane_tank"), KTone::kSlate400));
        empty->setObjectName(QStringLiteral("gas-empty"));
        column->addWidget(empty);
    } else if (wide()) {
        auto *grid = new QWidget;
        grid->setObjectName(QStringLiteral("gas-grid"));
        auto *cells = new QGridLayout(grid);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setHorizontalSpacing(gv::kGridGap);
        cells->setVerticalSpacing(gv::kGridGap);
        cells->setColumnStretch(0, 1);
        cells->setColumnStretch(1, 1);
        // The tile for a new cylinder takes the first cell. It appears only with a non-empty grid;
        // when nothing passes the filter, the floating button remains as the way to add one.
        QList<QWidget *> items{newTile()};
        for (const GasCylinder &cylinder : shown)
            items.append(card(cylinder));
        // Fills two columns row by row. With three cylinders there are four items: the new tile at
        // (0,0), then the cylinders at (0,1), (1,0) and (1,1).
        for (int i = 0; i < items.size(); ++i)
            cells->addWidget(items.at(i), i / 2, i % 2);
        column->addWidget(grid);
    } else {
        QList<QWidget *> rows;
        for (const GasCylinder &cylinder : shown)
            rows.append(row(cylinder));
        column->addWidget(
            fieldRowsCard(rows, QStringLiteral("gas-rows"), QMargins(0, 4, 0, 4), 72));
    }
    column->addStretch(1);
    return content;
}

// Builds the narrow form of a cylinder: the whole row is one tap area that opens it. Editing is
// not offered here, unlike on the card.
QWidget *GasScreen::row(const GasCylinder &cylinder)
{
    // Copied for the click handler, since the reference may point into a list that is gone by
    // then.
    const qint64 id = cylinder.id;
    const QString &code = cylinder.code;
    auto *inner = new QWidget;
    auto *line = new QHBoxLayout(inner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new V18Thumb(cylinder.photo, gv::kRowThumb, QStringLiteral("propane_tank")));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(fieldLabel(code, field_pages_type::kGasRowCodePx, QFont::Black,
                                   KTone::kSlate900, QStringLiteral("gas-row-%1-code").arg(id),
                                   false));
    titleRow->addWidget(new KTintChip(cylinder.status.label, v18color(cylinder.status.color)));
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    const QString kind = gv::joined({cylinder.gasLabel, cylinder.capacity});
    if (!kind.isEmpty())
        texts->addWidget(
            fieldLabel(kind, field_pages_type::kGasKindPx, QFont::Normal, KTone::kSlate700));
    const QString last = gv::joined({cylinder.lastPlace, cylinder.lastUsed});
    if (!last.isEmpty())
        texts->addWidget(new gv::ElidedLine(last, 12, KTone::kSlate500));
    line->addLayout(texts, 1);
    line->addWidget(gv::iconLabel(QStringLiteral("chevron_right"), KTone::kSlate400, 20));
    auto *tap = new KTapArea(inner, QMargins(10, 10, 12, 10));
    tap->setObjectName(QStringLiteral("gas-row-%1").arg(id));
    tap->setAccessibleName(code);
    connect(tap, &QAbstractButton::clicked, this, [this, id] { openCylinder(id); });
    return tap;
}

QWidget *GasScreen::newTile()
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addStretch(1);
    column->addWidget(gv::iconLabel(QStringLiteral("add_circle"), KTone::kBlue600, 44), 0,
                      Qt::AlignHCenter);
    QLabel *text = fieldLabel(S::t(QStringLiteral("gas_new")), field_pages_type::kGasNewPx,
                              QFont::Bold, KTone::kBlue600);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    column->addStretch(1);
    auto *tile = new KTapArea(inner);
    tile->setObjectName(QStringLiteral("gas-new-tile"));
    tile->setAccessibleName(S::t(QStringLiteral("gas_new")));
    tile->setMinimumHeight(gv::kNewTileHeight);
    tile->setAttribute(Qt::WA_StyledBackground, true);
    tile->setStyleSheet(QStringLiteral("#gas-new-tile { background: %1; border: 1.5px solid %2; "
                                       "border-radius: 14px; }")
                            .arg(KTone::kBlue50.name(), KTone::kBlue600.name()));
    connect(tile, &QAbstractButton::clicked, this, [this] { openForm(0); });
    return tile;
}

// Builds the wide form of a cylinder, with a QR code and separate buttons for use and editing.
// Photo, status, pills and last use each drop out when empty, so a sparse entry leaves no gaps.
QWidget *GasScreen::card(const GasCylinder &cylinder)
{
    const qint64 id = cylinder.id;
    const QString &code = cylinder.code;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("gas-card-%1").arg(id));
    box->setAttribute(Qt::WA_StyledBackground, true);
    // The selector names this one box by its id. A plain QWidget rule would pass border and
    // background on to every child widget in the card.
    box->setStyleSheet(QStringLiteral("#gas-card-%1 { background: white; border: 1px solid %2; "
                                      "border-radius: 14px; }")
                           .arg(id)
                           .arg(KTone::kSlate200.name()));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    const QString &photo = cylinder.photo;
    if (!photo.isEmpty())
        top->addWidget(new V18Thumb(photo, gv::kCardPhoto, QStringLiteral("propane_tank")), 0,
                       Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->setSpacing(6);
    names->addWidget(fieldLabel(code, field_pages_type::kGasFormCodePx, QFont::Black,
                                KTone::kSlate900, QStringLiteral("gas-card-%1-code").arg(id)));
    const QString &label = cylinder.status.label;
    if (!label.isEmpty()) {
        auto *pill = new KChipLabel(label, field_style::kStatusPill.withTone(kToneOn(
                                               Qt::white, v18color(cylinder.status.color))));
        pill->setObjectName(QStringLiteral("gas-card-%1-status").arg(id));
        names->addWidget(pill, 0, Qt::AlignLeft);
    }
    names->addStretch(1);
    top->addLayout(names, 1);
    auto *qr = new QLabel;
    qr->setObjectName(QStringLiteral("gas-card-%1-qr").arg(id));
    // The code holds the public address, so scanning it from this screen or a print leads through
    // gasIdOfCode() back to the same id.
    qr->setPixmap(QPixmap::fromImage(kQrImage(gasPublicUrl(id), kQrSide, KQrLevel::M, 0)));
    qr->setFixedSize(kQrSide, kQrSide);
    qr->setProperty("gas-qr-text", gasPublicUrl(id));
    top->addWidget(qr, 0, Qt::AlignTop);
    column->addLayout(top);

    auto *pills = new QWidget;
    auto *flow = new KFlowLayout(pills, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &text : {cylinder.gasLabel, cylinder.capacity}) {
        if (text.isEmpty())
            continue;
        auto *pill = new QLabel(text);
        pill->setTextFormat(Qt::PlainText);
        pill->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; "
                                           "border-radius: 10px; padding: 3px 9px; "
                                           "font-size: %3px; }")
                                .arg(KTone::kSlate100.name(), KTone::kSlate700.name())
                                .arg(field_pages_type::kGasPillCssPx));
        flow->addWidget(pill);
    }
    // Without any pill the container was never given a parent, so it has to be deleted by hand;
    // added empty, it would cost an extra gap in the column.
    if (flow->count() > 0)
        column->addWidget(pills);
    else
        delete pills;

    const QString last = gv::joined({cylinder.lastPlace, cylinder.lastUsed});
    if (!last.isEmpty()) {
        auto *lastRow = new QHBoxLayout;
        lastRow->setSpacing(6);
        lastRow->addWidget(gv::iconLabel(QStringLiteral("history"), KTone::kSlate500, 15));
        lastRow->addWidget(new gv::ElidedLine(last, 12, KTone::kSlate500), 1);
        column->addLayout(lastRow);
    }
    // The stretch takes up spare height, so the buttons line up along the bottom when two cards in
    // a grid row differ in content.
    column->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto *use = new QPushButton(KIcons::named(QStringLiteral("assignment"), KTone::kBlue600),
                                S::t(QStringLiteral("gas_card_use")));
    use->setObjectName(QStringLiteral("gas-card-%1-use").arg(id));
    use->setProperty("kind", QStringLiteral("outlined"));
    use->setMinimumHeight(gv::kCardButtonHeight);
    connect(use, &QPushButton::clicked, this, [this, id] { openCylinder(id); });
    auto *edit = new QPushButton(KIcons::named(QStringLiteral("edit"), KTone::kBlue600),
                                 S::t(QStringLiteral("gas_edit")));
    edit->setObjectName(QStringLiteral("gas-card-%1-edit").arg(id));
    edit->setMinimumHeight(gv::kCardButtonHeight);
    edit->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                                       "border-radius: 10px; font-weight: 600; }")
                            .arg(KTone::kBlue50.name(), KTone::kBlue600.name()));
    connect(edit, &QPushButton::clicked, this, [this, id] { openForm(id); });
    buttons->addWidget(use, 1);
    buttons->addWidget(edit, 1);
    column->addLayout(buttons);
    return box;
}

// Lets plain signal handlers start the coroutine without waiting for it. Rows, cards and scanned
// codes all come through here.
void GasScreen::openCylinder(qint64 id)
{
    kDetach(pushCylinder(id), QStringLiteral("opening a gas cylinder"));
}

// An id of 0 asks for a new cylinder, as the new button and tile do; the edit buttons pass the id
// of an existing one.
void GasScreen::openForm(qint64 id)
{
    kDetach(pushForm(id), QStringLiteral("opening the gas cylinder form"));
}

// Waits until the pushed screen closes, then reloads whatever its result, because a use may have
// been logged or the cylinder marked empty there, which changes status and counts.
QCoro::Task<void> GasScreen::pushCylinder(qint64 id)
{
    QPointer<GasScreen> self(this);
    QCoro::Task<QVariant> pushing = kPushScreen(GasArgs{id});
    co_await std::move(pushing);
    if (self)
        reload();
}

QCoro::Task<void> GasScreen::pushForm(qint64 id)
{
    QPointer<GasScreen> self(this);
    QCoro::Task<QVariant> pushing = kPushScreen(GasFormArgs{id});
    const QVariant result = co_await std::move(pushing);
    // Reloads only on a real boolean true. The type test matters because toBool() also turns other
    // values, such as most non-empty strings, into true. Closing the form without a result
    // therefore costs no request.
    if (self && result.typeId() == QMetaType::Bool && result.toBool())
        reload();
}

QCoro::Task<void> GasScreen::scan()
{
    QPointer<GasScreen> self(this);
    QCoro::Task<std::optional<QString>> scanning =
        v18scan(QPointer<QWidget>(this), S::t(QStringLiteral("gas_scan")));
    const std::optional<QString> code = co_await std::move(scanning);
    // No value means that no code was read; the page then stays as it is, without a message.
    if (self && code)
        readCode(*code);
}

// Resolves a code in two steps: first as an address with an id, which works even before a page has
// loaded, then as a cylinder's own code looked up in the loaded page. An address with
// ?cylinder_id=17 thus opens 17 even if the list does not hold it. If both steps fail, the user
// gets the not-found message.
void GasScreen::readCode(const QString &text)
{
    // Both lookups use the normalized, trimmed text, so characters a reader adds at the ends do
    // not spoil the match.
    const QString read = scanNormalize(text).text.trimmed();
    const qint64 id = gasIdOfCode(read);
    if (id > 0) {
        openCylinder(id);
        return;
    }
    if (m_page) {
        if (const std::optional<qint64> listed = m_page->cylinderOfCode(read)) {
            openCylinder(*listed);
            return;
        }
    }
    v18snack(this, S::t(QStringLiteral("gas_not_found")), false);
}

} // namespace area::field_pages
