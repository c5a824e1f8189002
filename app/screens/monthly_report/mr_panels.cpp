/*
 * Builds the two money sides, the alerts and the notes of the monthly report as panels, from the
 * page the state holds; the page must be there, as it is read without a test. The helpers return
 * widgets without a parent, which the panels then put into their layouts. Side and alert content
 * is a snapshot taken at the time of the call, while the notes editor stays tied to the state: its
 * text flows back with each change, and saving reads it from there.
 */
#include "screens/monthly_report/mr_panels.h"

#include "core/detach.h"
#include "screens/monthly_report/monthly_report_type.h"
#include "screens/monthly_report/mr_donut.h"
#include "screens/monthly_report/mr_kit.h"
#include "screens/monthly_report/mr_layout.h"
#include "screens/monthly_report/mr_palette.h"
#include "screens/monthly_report/mr_state.h"
#include "screens/monthly_report/mr_table.h"
#include "ui/kit/dot.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/sections.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

using area::monthly_report::MonthlyReportAlert;
using area::monthly_report::MonthlyReportSide;
using area::monthly_report::MonthlyReportSlice;
using area::monthly_report::MonthlyReportTopItem;

// Puts the ring above a legend with one tappable line per slice. Ring and legend read the same
// slices in the same order and with the same colours, so they match. Any `kind` other than "in"
// gets the texts of the out side.
QWidget *donutColumn(KMonthlyReportState &state, const QString &kind,
                     const MonthlyReportSide &block)
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QList<MonthlyReportSlice> &slices = block.slices;
    QList<mr::Slice> values;
    for (const MonthlyReportSlice &slice : slices)
        values.append({slice.value, mr::hexColor(slice.color)});
    auto *ring = new QWidget;
    ring->setFixedSize(150, 150);
    auto *stack = new QGridLayout(ring);
    stack->setContentsMargins(0, 0, 0, 0);
    auto *donut = new mr::KMrDonut(values);
    donut->setObjectName(QStringLiteral("mr-donut-") + kind);
    stack->addWidget(donut, 0, 0);
    auto *caption = new KKitLabel(state.t(kind == u"in" ? "donut_in" : "donut_out"),
                                  monthly_report_type::kDonutColumnCaptionDemiBoldPx,
                                  QFont::DemiBold, mr::kSlate);
    caption->setObjectName(QStringLiteral("mr-donut-caption"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(true);
    caption->setMaximumWidth(88);
    // Same grid cell as the donut, so the caption lies centred over it. It is added second to be
    // drawn on top, and its greatest width makes long texts wrap well inside the ring's 150
    // pixels.
    stack->addWidget(caption, 0, 0, Qt::AlignCenter);
    column->addWidget(ring, 0, Qt::AlignHCenter);

    // Without slices there is no legend, and the ring gets no empty space below it.
    if (!slices.isEmpty())
        column->addSpacing(10);
    for (qsizetype i = 0; i < slices.size(); ++i) {
        const MonthlyReportSlice &slice = slices[i];
        auto *line = new QWidget;
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto *dot = new KDot(mr::hexColor(slice.color), 9);
        dot->setObjectName(QStringLiteral("mr-legend-dot"));
        row->addWidget(dot, 0, Qt::AlignVCenter);
        auto *name = new KKitLabel(slice.label, monthly_report_type::kDonutColumnNameNormalPx,
                                   QFont::Normal, mr::kInk);
        // The name alone stretches and wraps, down to 40 pixels; the value and the share have a
        // fixed size policy and keep their natural widths, so a long name cannot squeeze the
        // figures.
        name->setWordWrap(true);
        name->setMinimumWidth(40);
        row->addWidget(name, 1);
        auto *value = new KKitLabel(slice.valueLabel, monthly_report_type::kDonutColumnNormalPx,
                                    QFont::Normal, mr::kSlate);
        value->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        row->addWidget(value, 0, Qt::AlignRight | Qt::AlignVCenter);
        auto *share =
            new KKitLabel(QStringLiteral("(") + slice.pctLabel + QStringLiteral(")"),
                          monthly_report_type::kDonutColumnShareNormalPx, QFont::Normal, mr::kGrey);
        share->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        row->addWidget(share, 0, Qt::AlignRight | Qt::AlignVCenter);
        auto *tap = new KTapArea(line, QMargins(5, 3, 5, 3));
        // Side and index make the name unique: the first slice of the in side is "mr-legend-in-0".
        tap->setObjectName(QStringLiteral("mr-legend-") + kind + QLatin1Char('-') +
                           QString::number(i));
        tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        tap->setAccessibleName(slice.label);
        // A copy, since the click comes long after this call and must not depend on the slice
        // still being there.
        const area::monthly_report::MonthlyReportLink link = slice.link;
        QObject::connect(tap, &KTapArea::clicked, tap, [link] { mr::go(link); });
        column->addWidget(tap);
    }
    return host;
}

// Builds a side's table of top items under its title. The side changes only the title, the date
// column's heading and the object name; the columns are the same for both.
QWidget *topList(KMonthlyReportState &state, const QString &kind, const MonthlyReportSide &block)
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(mr::text(state.t(kind == u"in" ? "in_list_title" : "out_list_title"),
                               monthly_report_type::kTopListBoldPx, QFont::Bold, mr::kInk));
    KMrTableSpec spec;
    spec.columns = {
        {state.t("col_partner"), 3, false, false},
        {state.t("col_dept"), 1, false, true},
        {state.t(kind == u"in" ? "col_in_date" : "col_out_date"), 1, false, true},
        {state.t("col_amount"), 1, true, true},
        {state.t("col_status"), 1, false, true},
    };
    spec.minWidth = 420;
    spec.emptyText = state.t("empty");
    // A row's cells follow the order of `spec.columns` above, five of each; a column added or
    // moved there has to change here too.
    for (const MonthlyReportTopItem &item : block.top) {
        auto *dept = mr::plainCell(item.dept);
        // Department and date stay on one line; the wrap is turned off on the cell itself.
        dept->setWordWrap(false);
        auto *date = mr::plainCell(item.date);
        date->setWordWrap(false);
        spec.rows.append({mr::nameCell(item.name), dept, date, mr::numCell(item.amountLabel),
                          mr::pill(item.statusLabel, item.statusTone)});
    }
    // The table takes the specification by move, so `spec` must be complete by now and is not used
    // afterwards.
    auto *table = new KMrTable(std::move(spec));
    table->setObjectName(QStringLiteral("mr-top-") + kind);
    column->addWidget(table);
    return host;
}

// One kind of alert. `entries` is a pointer to a member, so that a single loop can read a
// different list of the alerts for each kind. `list` names the box and also decides the form of
// its lines, see `alertBox`.
struct AlertKind {
    const char *list;
    QList<MonthlyReportAlert> area::monthly_report::MonthlyReportAlerts::*entries;
    const char *title;
    const char *icon;
    KToneColors tone;
};

// Builds the box of one kind: a head with icon and title, then a line per entry. It has no text
// for an empty list; `alertsPanel` calls it only with entries.
QWidget *alertBox(KMonthlyReportState &state, const AlertKind &kind,
                  const QList<MonthlyReportAlert> &entries)
{
    QFrame *box = kFramedBox(QStringLiteral("mr-alert-") + QLatin1String(kind.list), kind.tone.bg,
                             kind.tone.line, 10);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(13, 11, 13, 11);
    column->setSpacing(6);
    auto *head = new QWidget;
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(6);
    headRow->addWidget(new KIconView(KIcons::named(QLatin1String(kind.icon)), 14, kind.tone.fg));
    auto *title = new KKitLabel(state.t(kind.title), monthly_report_type::kAlertBoxTitleBoldPx,
                                QFont::Bold, mr::kInk);
    title->setWordWrap(true);
    headRow->addWidget(title, 1);
    column->addWidget(head);
    // Compared as a string view, because `==` on two `const char *` would compare addresses
    // instead of letters. Renaming the "low_margin" entry in `alertsPanel` without this line would
    // give its box the deadline form.
    const bool margin = std::string_view(kind.list) == "low_margin";
    for (const MonthlyReportAlert &entry : entries) {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("mr-alert-line"));
        auto *lineColumn = new QVBoxLayout(line);
        lineColumn->setContentsMargins(0, 0, 0, 0);
        lineColumn->setSpacing(2);
        auto *pieces = new QWidget;
        // The pieces of a line flow, so that a narrow box moves the later ones to a further row
        // instead of cutting them.
        auto *flow = new KFlowLayout(pieces, 8, 2);
        flow->setContentsMargins(0, 0, 0, 0);
        // Low-margin entries show label, margin and a button to the detail; the other kinds show
        // name, department and amount, with the deadline on a line of its own.
        if (margin) {
            flow->addWidget(mr::text(entry.label, monthly_report_type::kAlertBoxNormalPx,
                                     QFont::Normal, mr::kInk));
            flow->addWidget(mr::text(entry.marginLabel, monthly_report_type::kAlertBoxExtraBoldPx,
                                     QFont::ExtraBold, mr::kInk));
            // Copied for the button's handler, which outlives `entries`.
            const area::monthly_report::MonthlyReportLink link = entry.link;
            mr::ButtonOptions options;
            options.mini = true;
            options.primary = false;
            flow->addWidget(mr::button(
                state, state.t("alert_detail"), [link] { mr::go(link); }, options));
            lineColumn->addWidget(pieces);
        } else {
            flow->addWidget(
                mr::text(entry.name, monthly_report_type::kAlertBoxBoldPx, QFont::Bold, mr::kInk));
            flow->addWidget(mr::text(QStringLiteral("(") + entry.dept + QStringLiteral(")"),
                                     monthly_report_type::kAlertBoxNormalPx, QFont::Normal,
                                     mr::kSlate));
            flow->addWidget(mr::text(entry.amountLabel, monthly_report_type::kAlertBoxExtraBoldPx,
                                     QFont::ExtraBold, mr::kInk));
            lineColumn->addWidget(pieces);
            lineColumn->addWidget(
                mr::text(state.t("alert_deadline") + QStringLiteral(": ") + entry.date,
                         monthly_report_type::kAlertBoxNormalPx2, QFont::Normal, mr::kSlate));
        }
        column->addWidget(line);
    }
    return box;
}

/// A plain-text editor whose height follows its lines between `least` and `most`.
class KMrNotesEdit final : public QPlainTextEdit {
public:
    KMrNotesEdit(int least, int most) : m_least(least), m_most(most)
    {
        // The height is set by `fit` alone, so the layout must not stretch the editor vertically.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { fit(); });
        connect(this, &QPlainTextEdit::textChanged, this, [this] { fit(); });
        // Gives the empty editor its least height before any text or resize arrives.
        fit();
    }

protected:
    // Another width wraps the text differently, so the lines are counted anew after the base class
    // has taken the new size.
    void resizeEvent(QResizeEvent *event) override
    {
        QPlainTextEdit::resizeEvent(event);
        fit();
    }

private:
    // Sets the height for the lines shown: with a line spacing of 18, a document margin of 4, a
    // frame of 1 and 8 lines, it is 144 + 8 + 2 + 4 = 158. Beyond `m_most` lines the height stays
    // and the text scrolls.
    void fit()
    {
        // Visual lines at the present width, wrapped lines included.
        int lines = 0;
        // A paragraph that has not been laid out yet reports no lines and counts as one.
        for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
            lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
        // `std::clamp` requires `m_least` not to exceed `m_most`.
        const int shown = std::clamp(lines, m_least, m_most);
        const int height = fontMetrics().lineSpacing() * shown +
                           int(2 * document()->documentMargin()) + 2 * frameWidth() + 4;
        // Setting the height causes a resize, which calls `fit` again; with the height already
        // right, that second call ends here.
        if (height != this->height())
            setFixedHeight(height);
    }

    int m_least;
    int m_most;
};

} // namespace

// Builds one side's panel from donut and list. The arrangement is chosen once from the window's
// width, not the panel's, so crossing the limit takes a new call; at exactly 1400 the donut still
// stands above the list.
QWidget *mr::sidePanel(KMonthlyReportState &state, const QString &kind, int windowWidth)
{
    const MonthlyReportSide &block = kind == u"in" ? state.page()->in : state.page()->out;
    auto *content = new QWidget;
    QWidget *donut = donutColumn(state, kind, block);
    QWidget *list = topList(state, kind, block);
    // Beside the other side's panel (from 1,100 px) the donut keeps the list's full width only
    // from 1,400 px: below, the list's five columns would be cut.
    if (windowWidth > 1400) {
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        // A fixed width leaves all the remaining room to the list, which has the stretch.
        donut->setFixedWidth(190);
        row->addWidget(donut, 0, Qt::AlignTop);
        row->addWidget(list, 1, Qt::AlignTop);
    } else {
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        column->addWidget(donut);
        column->addWidget(list);
    }
    PanelOptions options;
    options.headLine = kind == u"in" ? kInLine : kOutLine;
    options.link = block.link;
    options.total = total(state.t("total"), block.totalLabel);
    options.seeAll = state.t("see_all");
    return panel(kind, state.t(kind == u"in" ? "block_in" : "block_out"), content, options);
}

// One column per full 222 pixels, but no more than there are boxes and never none. Three boxes
// stand in three columns at 666, in two at 665 and in one at 200, where the division gives 0.
int mr::alertColumns(int boxes, int width)
{
    return std::max(1, std::min(boxes, width / 222));
}

// Shows a box for each kind that has entries, or a single centred text when there are none at all.
QWidget *mr::alertsPanel(KMonthlyReportState &state)
{
    using Alerts = area::monthly_report::MonthlyReportAlerts;
    const Alerts &alerts = state.page()->alerts;
    // The order here is the order of the boxes. Object names, label keys and icons hang on these
    // strings.
    const AlertKind kinds[] = {
        {"overdue", &Alerts::overdue, "alert_overdue", "warning_amber", kOverdue},
        {"due_soon", &Alerts::dueSoon, "alert_due_soon", "schedule", kDueSoon},
        {"low_margin", &Alerts::lowMargin, "alert_low_margin", "info", kLowMargin},
    };
    QList<QWidget *> boxes;
    for (const AlertKind &kind : kinds) {
        // `.*` binds more loosely than `.`, so this reads `kind.entries` first and then applies it
        // to `alerts`.
        const QList<MonthlyReportAlert> &entries = alerts.*kind.entries;
        if (!entries.isEmpty())
            boxes.append(alertBox(state, kind, entries));
    }
    QWidget *content = nullptr;
    if (boxes.isEmpty()) {
        content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 16, 0, 16);
        auto *none =
            new KKitLabel(state.t("alert_none"), monthly_report_type::kAlertsPanelNoneNormalPx,
                          QFont::Normal, kGrey);
        none->setObjectName(QStringLiteral("mr-alert-none"));
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        column->addWidget(none);
    } else {
        content = new QWidget;
        content->setObjectName(QStringLiteral("mr-alert-boxes"));
        auto *layout = new KMrGridLayout(content, 12, 12);
        const int count = int(boxes.size());
        // The grid calls this with its current width at each layout, so the columns follow a
        // resize without new boxes. Equal flexes make equally wide cells: at 666 with gaps of 12,
        // three of 214 pixels. `count` is captured by value because the grid keeps the function.
        layout->setFlexes(
            [count](int width) { return QList<double>(alertColumns(count, width), 1.0); });
        for (QWidget *box : boxes)
            layout->addWidget(box);
    }
    return panel(QStringLiteral("alerts"), state.t("block_alerts"), content);
}

// Builds the notes editor and, for users who may edit, its save button. The order of the steps
// matters: font, then text, then the connection that reports changes.
QWidget *mr::notesPanel(KMonthlyReportState &state)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *edit = new KMrNotesEdit(6, 12);
    edit->setObjectName(QStringLiteral("mr-f-notes"));
    // Set before the text, so that the height fitted when the text changes is measured with this
    // font.
    edit->setFont(KKitStyle::font(monthly_report_type::kNotesPanelEditPx));
    edit->setPlaceholderText(state.t("notes_ph"));
    // Filled before `textChanged` is connected to the state, otherwise this would be reported back
    // as an edit.
    edit->setPlainText(state.fieldText(QStringLiteral("notes"), state.page()->notes));
    const bool editable = state.canEdit();
    edit->setReadOnly(!editable || state.busy());
    // Read-only notes can still be selected and copied.
    edit->setTextInteractionFlags(editable
                                      ? Qt::TextEditorInteraction
                                      : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // With the state as context, the connection ends when either the editor or the state is
    // destroyed, so neither captured object is used after its end.
    QObject::connect(edit, &QPlainTextEdit::textChanged, &state, [&state, edit] {
        state.setFieldText(QStringLiteral("notes"), edit->toPlainText());
    });
    if (editable) {
        // Connected for editable notes only: the end of a busy phase calls `setReadOnly(false)`,
        // which would open notes that may not be edited.
        QObject::connect(&state, &KMonthlyReportState::busyChanged, edit,
                         [edit](bool busy) { edit->setReadOnly(busy); });
    }
    column->addWidget(edit);
    if (editable) {
        // The button's handler has no context object that would disconnect it, so it tests this
        // pointer, which turns null once the state is destroyed.
        QPointer<KMonthlyReportState> guard(&state);
        ButtonOptions options;
        options.id = QStringLiteral("notes");
        KMrButton *save = button(
            state, state.t("save"),
            [guard] {
                if (!guard)
                    return;
                kjson::Object action;
                action["action"] = "save_notes";
                // Read from the state rather than the editor; each change has already been stored
                // there by the connection above.
                action["notes"] = kjson::jstr(guard->fieldText(QStringLiteral("notes")));
                // A click handler cannot await, so the running post is handed to `kDetach`.
                kDetach(guard->post(std::move(action)), QStringLiteral("saving the notes"));
            },
            options);
        column->addWidget(save, 0, Qt::AlignRight);
    }
    return panel(QStringLiteral("notes"), state.t("block_notes"), content);
}
