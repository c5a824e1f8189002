/*
 * Shows and edits one delivery destination as a card whose controls are built from a
 * DestFormState, which stays the single source of what is shown. A choice in a control goes
 * through act(): the state changes, render() discards the old controls and builds new ones,
 * place() lays them out in the grid, and emitValue() hands the value to the callback. Two line
 * edits, for the other place and the zone search, live as long as the form and are moved in and
 * out of the rebuilt controls so that their text survives. The zone list exists just while it is
 * open, and m_list is null at other times, which the list code checks before it touches anything.
 */
#include "screens/field_pages/dest_form.h"
#include "screens/field_pages/field_pages_type.h"

#include "screens/field_pages/field_style.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace area::field_pages {

namespace dest_view {

// Sizes are in pixels except kReasonLines, which counts lines of text.
constexpr int kCardRadius = 8;
constexpr int kCardPad = 12;
constexpr int kFieldRadius = 6;
constexpr int kFieldPadX = 10;
constexpr int kFieldPadY = 4;
constexpr int kPickerHeight = 48;
constexpr int kArrow = 20;
constexpr int kOptionHeight = 36;
constexpr int kCheckSlot = 20;
constexpr int kCheck = 16;
constexpr int kReasonLines = 3;
constexpr qreal kCaptionPx = 11;
constexpr qreal kValuePx = 14;

/// The dense outlined look of every control: the caption inside the thin outline, the control
/// under it without a frame of its own.
QFrame *outlined(const QString &caption, QWidget *control, const QString &name)
{
    // The style selector names this one frame by its object name. QLabel is itself a QFrame, so a
    // plain QFrame rule would also draw a border round the caption.
    auto *frame = new QFrame;
    frame->setObjectName(name);
    frame->setStyleSheet(QStringLiteral("QFrame#%1{background:%2;border:1px solid %3;"
                                        "border-radius:%4px;}")
                             .arg(name, KTone::kWhite.name(), KTone::kSlate300.name())
                             .arg(kFieldRadius));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(kFieldPadX, kFieldPadY, kFieldPadX, kFieldPadY);
    column->setSpacing(0);
    auto *label = new KKitLabel(caption, kCaptionPx, QFont::Medium, KTheme::kMuted);
    // The caption is shown as plain text, so markup characters in a label appear literally instead
    // of being read as rich text.
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label);
    column->addWidget(control);
    return frame;
}

QComboBox *combo(const QString &name, const QString &caption)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->setAccessibleName(caption);
    box->setFrame(false);
    // With a minimum contents length of 1, the width hint doesn't grow with the longest entry. A
    // long stock item name therefore can't widen its grid column or push the card past its width.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(1);
    return box;
}

/// The zone picker: the chosen zone (or the other place, or the choose text) on one line cut
/// with "…", and an arrow pointing up while the list is open.
class ZonePicker final : public KTappable {
public:
    // The open flag is fixed at construction and only picks the arrow. The picker doesn't open
    // anything itself; after a toggle, render() makes a new one with the other flag.
    ZonePicker(QString caption, QString text, bool open)
        : m_caption(std::move(caption)), m_text(std::move(text)), m_open(open)
    {
        setAccessibleName(m_caption + QStringLiteral(": ") + m_text);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override { return {160, kPickerHeight}; }
    // A minimum of three arrow widths, 60 px, lets the picker shrink in a narrow column; the text
    // is elided to fit.
    [[nodiscard]] QSize minimumSizeHint() const override { return {kArrow * 3, kPickerHeight}; }
    [[nodiscard]] const QString &text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isEnabled() ? 1.0 : 0.5);
        p.setPen(QPen(KTone::kSlate300, 1));
        p.setBrush(isEnabled() ? KTone::kWhite : KTone::kSlate50);
        // The half-pixel inset puts the centre of the 1-px pen on pixel centres, so the outline
        // stays sharp under antialiasing and isn't cut off at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kFieldRadius,
                          kFieldRadius);
        // The text keeps clear of both side paddings and the arrow: at a width of 160 that is 160
        // - 20 - 20 = 120 px. Caption and value are both elided to this room.
        const int room = width() - kFieldPadX * 2 - kArrow;
        const QFont caption = KKitStyle::font(kCaptionPx, QFont::Medium);
        p.setFont(caption);
        p.setPen(KTheme::kMuted);
        const int captionHeight = QFontMetrics(caption).height();
        p.drawText(QRect(kFieldPadX, kFieldPadY, room, captionHeight),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(caption).elidedText(m_caption, Qt::ElideRight, room));
        const QFont value = KKitStyle::font(kValuePx, QFont::Normal);
        p.setFont(value);
        p.setPen(KTheme::kText);
        // The value takes the height left under the caption. With a caption 14 px high, that is 48
        // - 8 - 14 = 26 px, and the text is centred within it.
        p.drawText(QRect(kFieldPadX, kFieldPadY + captionHeight, room,
                         height() - kFieldPadY * 2 - captionHeight),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(value).elidedText(m_text, Qt::ElideRight, room));
        KIcons::named(m_open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                      KTheme::kMuted)
            .paint(&p,
                   QRect(width() - kFieldPadX - kArrow, (height() - kArrow) / 2, kArrow, kArrow));
        paintFeedback(p);
    }

private:
    QString m_caption;
    QString m_text;
    bool m_open;
};

} // namespace dest_view

namespace dv = dest_view;

/// A zone option of the list: a 20-px slot with the teal check when chosen, the label (bold
/// when chosen) and, with a separator, a thin line along its top.
class DestZoneOption final : public KTappable {
public:
    // The row takes its chosen state at construction and never changes it. Tapping it just runs
    // the callback, and the form then rebuilds from the state.
    DestZoneOption(QString label, bool chosen, bool separator, std::function<void()> tap)
        : m_label(std::move(label)), m_chosen(chosen), m_separator(separator)
    {
        setObjectName(QStringLiteral("dest-zone-option"));
        setAccessibleName(m_label);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(this, &QAbstractButton::clicked, this, [tap = std::move(tap)] { tap(); });
    }
    [[nodiscard]] QSize sizeHint() const override { return {120, dv::kOptionHeight}; }
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] bool chosen() const { return m_chosen; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_separator) {
            p.setPen(QPen(field_style::kZoneSeparator, 1));
            p.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
        }
        if (m_chosen) {
            // The 16-px check is centred in its 20-px slot, so it starts at x = 10 + (20 - 16) / 2
            // = 12.
            KIcons::named(QStringLiteral("check"), KTone::kTeal700)
                .paint(&p, QRect(dv::kFieldPadX + (dv::kCheckSlot - dv::kCheck) / 2,
                                 (height() - dv::kCheck) / 2, dv::kCheck, dv::kCheck));
        }
        const QFont font = KKitStyle::font(dv::kValuePx, m_chosen ? QFont::Bold : QFont::Normal);
        p.setFont(font);
        p.setPen(KTheme::kText);
        // The slot is reserved even when there is no check, so the labels of chosen and other rows
        // line up.
        const int left = dv::kFieldPadX + dv::kCheckSlot + KTheme::kSpaceS;
        // Clamped at zero because a very narrow row would otherwise give a negative width for the
        // text rectangle and the eliding.
        const int room = std::max(0, width() - left - dv::kFieldPadX);
        p.drawText(QRect(left, 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(font).elidedText(m_label, Qt::ElideRight, room));
        paintFeedback(p);
    }

private:
    QString m_label;
    bool m_chosen;
    bool m_separator;
};

// Builds what lasts for the form's whole life: the card, the grid and the two persistent line
// edits. The object name "dest-<id>" prefixes the names of the parts inside, which keeps the style
// selectors and lookups of several forms apart.
DestForm::DestForm(DestFormState state, Changed changed, QWidget *parent)
    : QWidget(parent), m_state(std::move(state)), m_changed(std::move(changed))
{
    const QString name = QStringLiteral("dest-%1").arg(m_state.id());
    setObjectName(name);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new QFrame;
    card->setObjectName(name + QStringLiteral("-card"));
    card->setStyleSheet(QStringLiteral("QFrame#%1{border:1px solid %2;border-radius:%3px;}")
                            .arg(card->objectName(), KTheme::kLine.name())
                            .arg(dv::kCardRadius));
    outer->addWidget(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(dv::kCardPad, dv::kCardPad, dv::kCardPad, dv::kCardPad);
    column->setSpacing(kGap);
    column->addWidget(kKitText(m_state.title(), field_pages_type::kDestFormTitlePx, QFont::Bold,
                               KTheme::kText, name + QStringLiteral("-title")));
    m_body = new QWidget;
    m_grid = new QGridLayout(m_body);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(kGap);
    m_grid->setVerticalSpacing(kGap);
    column->addWidget(m_body);
    // The filter watches m_body rather than the form, because the column count depends on the
    // width inside the card's padding.
    m_body->installEventFilter(this);

    // The other place and the zone search keep their text across the form's rebuilds.
    m_location = new QLineEdit(m_state.locationText());
    m_location->setObjectName(name + QStringLiteral("-location"));
    m_location->setMaxLength(DestFormState::kLocationMax);
    m_location->setFrame(false);
    const QString detail = l("receipt_destination_other_detail", l("receipt_destination_location"));
    m_location->setAccessibleName(detail);
    // textEdited fires for typing but not for setText(), so when render() writes the state's text
    // back into the field, no value is reported. Typing skips act() as well: a rebuild at each key
    // would take the field out of its place and lose the focus.
    connect(m_location, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state.setLocationText(text);
        emitValue();
    });
    m_locationBox = dv::outlined(detail, m_location, name + QStringLiteral("-location-box"));
    // Until render() puts the box into the grid, the form is its parent, so it is hidden but still
    // owned.
    m_locationBox->setParent(this);
    m_locationBox->hide();
    m_search = new QLineEdit(this);
    m_search->setObjectName(name + QStringLiteral("-search"));
    m_search->setPlaceholderText(l("receipt_destination_search", QStringLiteral("…")));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->addAction(KIcons::named(QStringLiteral("search"), KTheme::kMuted),
                        QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->hide();
    // textChanged, unlike textEdited, also covers setSearch() and the clear button. With the list
    // closed, fillList() returns at once.
    connect(m_search, &QLineEdit::textChanged, this, [this] { fillList(); });

    // Must come after both line edits and m_locationBox exist, since render() uses them without a
    // null check.
    render();
    // The dialog learns the starting value without any action, once the form is on screen.
    QTimer::singleShot(0, this, [this] { emitValue(); });
}

// The order matters: the controls are rebuilt from the changed state before the value goes out, so
// a callback that looks at the form finds it already matching the value it receives.
void DestForm::act(const std::function<void(DestFormState &)> &action)
{
    action(m_state);
    render();
    emitValue();
}

void DestForm::emitValue()
{
    // The callback may be empty; the form then works without reporting.
    if (m_changed)
        m_changed(m_state.value());
}

// The guard is needed although a locked picker is disabled, because this can also be called
// directly. The state isn't touched here, so the form is rendered but no value is reported.
void DestForm::toggleZoneList()
{
    if (m_state.zoneLocked() || m_state.caseDelivery())
        return;
    m_listOpen = !m_listOpen;
    render();
}

void DestForm::setSearch(const QString &text)
{
    m_search->setText(text);
}

// Reads the rows back from the layout. The no-match text isn't tappable and the closing stretch
// has no widget, so the cast leaves both out. A closed list gives an empty result.
QStringList DestForm::listedZones() const
{
    QStringList out;
    if (!m_list)
        return out;
    for (int i = 0; i < m_list->count(); ++i) {
        if (auto *option = qobject_cast<KTappable *>(m_list->itemAt(i)->widget()))
            out.append(option->accessibleName());
    }
    return out;
}

// Lays out again only when the column count changes, not at each resize. Going from 519 to 520 px
// moves from one column to two; 520 to 700 px does nothing. The event is passed on in either case.
bool DestForm::eventFilter(QObject *watched, QEvent *event)
{
    // The columns follow the card's inner width.
    if (watched == m_body && event->type() == QEvent::Resize &&
        columnsFor(m_body->width()) != m_columns)
        place();
    return QWidget::eventFilter(watched, event);
}

// Saves the persistent fields first, then drops the old controls and builds new ones in display
// order. That order in m_controls decides the grid cells.
void DestForm::render()
{
    // The controls are made again from the state (the location and search fields stay).
    m_locationBox->setParent(this);
    m_locationBox->hide();
    // The search field may sit inside the zone panel that is about to be deleted. Without this
    // move it would be destroyed along with the panel and m_search would dangle.
    m_search->setParent(this);
    m_search->hide();
    // Cleared before the old panel goes, so that a change of the search text can't make fillList()
    // work on a layout that is being deleted.
    m_list = nullptr;
    for (QWidget *control : std::as_const(m_controls)) {
        if (control == m_locationBox)
            continue;
        control->hide();
        // Deletion waits for the event loop because render() often runs inside a signal of one of
        // these controls, such as a combo box's activated or a zone row's clicked. Deleting the
        // sender at once would crash on return. Hiding it keeps it from showing until then.
        control->deleteLater();
    }
    m_controls.clear();
    m_controls.append(kindControl());
    m_controls.append(placeControl());
    if (m_state.kind() == u"stock") {
        m_controls.append(stockTypeControl());
        m_controls.append(stockItemControl());
    }
    if (m_state.otherActive() && !m_state.caseDelivery()) {
        // Writing the text only when it differs leaves the cursor and undo history alone if the
        // field is already up to date.
        if (m_location->text() != m_state.locationText())
            m_location->setText(m_state.locationText());
        m_controls.append(m_locationBox);
    }
    place();
}

// Puts the present controls into the grid without rebuilding them, so a change of width keeps
// their contents.
void DestForm::place()
{
    m_columns = columnsFor(m_body->width());
    // takeAt() hands over the layout item, and deleting that doesn't delete the widget it held.
    // The controls survive and are added again below.
    while (m_grid->count() > 0)
        delete m_grid->takeAt(0);
    // Fills the grid row by row: with two columns, control 2 goes to row 1, column 0 and control 3
    // to row 1, column 1. With one column, the index is the row.
    for (int i = 0; i < m_controls.size(); ++i) {
        QWidget *control = m_controls.at(i);
        m_grid->addWidget(control, i / m_columns, i % m_columns, Qt::AlignTop);
        control->show();
    }
    // Both columns are set each time, so that the second gives up its stretch when the layout
    // falls back to one; otherwise it would keep taking half the width while empty.
    for (int c = 0; c < 2; ++c)
        m_grid->setColumnStretch(c, c < m_columns ? 1 : 0);
}

QWidget *DestForm::kindControl()
{
    const QString name = objectName();
    const QString choose = l("receipt_destination_choose");
    QComboBox *box = dv::combo(name + QStringLiteral("-kind"), choose);
    // The short word is both the stored item data and the ending of the label key: "asset" is
    // shown with the label of "receipt_destination_asset".
    for (const char *kind : {"stock", "asset", "direct"}) {
        box->addItem(l(std::string("receipt_destination_") + kind), QString::fromLatin1(kind));
    }
    // findData() gives -1 for a kind that isn't among the three, and the box then shows no
    // selection.
    box->setCurrentIndex(box->findData(m_state.kind()));
    box->setEnabled(!m_state.kindLocked());
    // activated comes from the user's choice and not from setCurrentIndex(), so filling the box
    // above can't start another act() and an endless rebuild.
    connect(box, &QComboBox::activated, this, [this, box](int index) {
        const QString kind = box->itemData(index).toString();
        act([kind](DestFormState &state) { state.chooseKind(kind); });
    });
    auto *cell = new QWidget;
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(dv::outlined(choose, box, name + QStringLiteral("-kind-box")));
    const QString reason = m_state.reason();
    if (!reason.isEmpty()) {
        KKitLabel *note = kKitText(reason, field_pages_type::kDestFormNotePx, QFont::Normal,
                                   KTheme::kMuted, name + QStringLiteral("-reason"));
        // Caps the note at three lines: with a line spacing of 16 px it gets at most 48 px.
        note->setMaximumHeight(note->fontMetrics().lineSpacing() * dv::kReasonLines);
        column->addWidget(note);
    }
    return cell;
}

// Returns a plain note for a case delivery, else the picker with the open list below it. In that
// second case it may also take over m_search and set m_list, which render() has reset beforehand.
QWidget *DestForm::placeControl()
{
    const QString name = objectName();
    if (m_state.caseDelivery()) {
        return kKitText(l("receipt_destination_case_no_location"),
                        field_pages_type::kDestFormCaseNoLocationPx, QFont::Normal, KTheme::kMuted,
                        name + QStringLiteral("-case-note"));
    }
    QString shown;
    // Looks up the label of the chosen zone. The text stays empty when the other place is active,
    // no zone is chosen (id 0) or the id isn't among the options; the fallback below then fills
    // it.
    for (const DestZone &zone : m_state.zoneOptions(m_state.zoneId())) {
        if (!m_state.otherActive() && zone.id == m_state.zoneId() && m_state.zoneId() > 0) {
            shown = zone.label;
            break;
        }
    }
    if (shown.isEmpty()) {
        shown = m_state.otherActive() ? l("receipt_destination_other", QStringLiteral("—"))
                                      : l("receipt_destination_choose");
    }
    const bool locked = m_state.zoneLocked();
    auto *cell = new QWidget;
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *picker =
        new dv::ZonePicker(l("receipt_destination_location"), shown, m_listOpen && !locked);
    picker->setObjectName(name + QStringLiteral("-zone"));
    picker->setEnabled(!locked);
    picker->setTappable(!locked);
    connect(picker, &QAbstractButton::clicked, this, [this] { toggleZoneList(); });
    column->addWidget(picker);
    // m_listOpen outlives a rebuild, so choosing another kind while the list is open shows it
    // again, filled for the new kind.
    if (m_listOpen && !locked) {
        auto *panel = new QFrame;
        panel->setObjectName(name + QStringLiteral("-zone-panel"));
        panel->setStyleSheet(
            QStringLiteral("QFrame#%1{background:%2;border:1px solid %3;"
                           "border-radius:%4px;}")
                .arg(panel->objectName(), KTone::kWhite.name(), KTheme::kLine.name())
                .arg(dv::kCardRadius));
        auto *panelColumn = new QVBoxLayout(panel);
        panelColumn->setContentsMargins(4, 4, 4, 4);
        panelColumn->setSpacing(4);
        m_search->setParent(panel);
        panelColumn->addWidget(m_search);
        // setParent() hides a widget, so the field has to be shown again explicitly.
        m_search->show();
        auto *scroll = new QScrollArea;
        scroll->setObjectName(name + QStringLiteral("-zone-list"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setMaximumHeight(kListMax);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *rows = new QWidget;
        m_list = new QVBoxLayout(rows);
        m_list->setContentsMargins(0, 0, 0, 0);
        m_list->setSpacing(0);
        scroll->setWidget(rows);
        panelColumn->addWidget(scroll);
        column->addWidget(panel);
        // Comes last because it needs m_list. The search text isn't cleared on closing, so a
        // reopened list starts with the earlier filter.
        fillList();
    }
    return cell;
}

// Refills the open list from the state and the search text. It leaves the search field itself in
// place, so typing keeps its focus while the rows change.
void DestForm::fillList()
{
    if (!m_list)
        return;
    kClearLayout(m_list);
    // Trimmed and lowercased on both sides of the match: " Nor " becomes "nor" and finds "North
    // yard". Blank text lists the zones unfiltered.
    const QString needle = m_search->text().trimmed().toLower();
    const bool other = m_state.otherActive();
    int shown = 0;
    for (const DestZone &zone : m_state.zoneOptions(m_state.zoneId())) {
        const QString &label = zone.label;
        if (!needle.isEmpty() && !label.toLower().contains(needle))
            continue;
        // The id is copied because the row's callback runs long after this loop's zone reference
        // has ended.
        const qint64 id = zone.id;
        m_list->addWidget(
            new DestZoneOption(label, !other && id == m_state.zoneId(), false, [this, id] {
                // Closed before act(), since act() renders and would otherwise build the list open
                // again.
                m_listOpen = false;
                act([id](DestFormState &state) { state.chooseZone(id); });
            }));
        ++shown;
    }
    // Counts zones alone, so the no-match text can stand above the other-place row, which the
    // search doesn't filter.
    if (shown == 0) {
        m_list->addWidget(kKitText(l("receipt_destination_no_match", QStringLiteral("—")),
                                   field_pages_type::kDestFormDestinationNoMatchPx, QFont::Normal,
                                   KTheme::kMuted, objectName() + QStringLiteral("-no-match")));
    }
    if (m_state.kind() == u"direct") {
        m_list->addWidget(new DestZoneOption(
            l("receipt_destination_other", QStringLiteral("—")), other, true, [this] {
                m_listOpen = false;
                act([](DestFormState &state) { state.chooseOtherPlace(); });
            }));
    }
    // Takes up the spare height so that a few rows stay at the top instead of spreading out.
    m_list->addStretch(1);
}

QWidget *DestForm::stockTypeControl()
{
    const QString name = objectName();
    const QString caption = l("material_stock_type");
    QComboBox *box = dv::combo(name + QStringLiteral("-stock-type"), caption);
    // The first entry has an empty key and stands for no choice; picking it passes an empty type
    // to the state.
    box->addItem(l("receipt_destination_choose"), QString());
    for (const DestStockType &type : m_state.stockTypes())
        box->addItem(type.label, type.key);
    const int current = box->findData(m_state.stockType());
    // Falls back to the choose entry when no type is set or the stored key is no longer offered.
    box->setCurrentIndex(m_state.stockType().isEmpty() || current < 0 ? 0 : current);
    connect(box, &QComboBox::activated, this, [this, box](int index) {
        const QString type = box->itemData(index).toString();
        act([type](DestFormState &state) { state.chooseStockType(type); });
    });
    return dv::outlined(caption, box, name + QStringLiteral("-stock-type-box"));
}

QWidget *DestForm::stockItemControl()
{
    const QString name = objectName();
    const QString caption = l("receipt_destination_catalog");
    QComboBox *box = dv::combo(name + QStringLiteral("-stock-item"), caption);
    // Id 0 stands for a new item rather than joining an existing one. It is stored as a 64-bit
    // number, which the handler reads back with toLongLong().
    box->addItem(l("receipt_destination_new"), qint64(0));
    for (const DestStockItem &entry : m_state.stockItems()) {
        // An entry reads like "#12 · Sand · Shelf A", with a dash in place of an empty location.
        // The id in front tells apart items of the same name.
        box->addItem(QStringLiteral("#") + QString::number(entry.id) + QStringLiteral(" · ") +
                         entry.name + QStringLiteral(" · ") +
                         (entry.location.isEmpty() ? QStringLiteral("—") : entry.location),
                     entry.id);
    }
    const int current = box->findData(m_state.stockItemId());
    // An id that isn't in the list shows the first entry, the new item; the state itself isn't
    // changed by this.
    box->setCurrentIndex(current < 0 ? 0 : current);
    connect(box, &QComboBox::activated, this, [this, box](int index) {
        const qint64 id = index < 0 ? 0 : box->itemData(index).toLongLong();
        act([id](DestFormState &state) { state.chooseStockItem(id); });
    });
    return dv::outlined(caption, box, name + QStringLiteral("-stock-item-box"));
}

} // namespace area::field_pages
