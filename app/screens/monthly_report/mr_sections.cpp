/*
 * Builds the report's main sections: department plans, labour allocation, cash flow, cost classes,
 * and expenses with their documents. Each section reads the state's page, lays the server's
 * ready-made labels out in tables and wraps the result in a panel. Input fields are created under
 * a text key such as "tg_" plus a department key, and the save handlers fetch the texts from the
 * state by the same key and post them as one JSON action, so both ends must spell a key alike.
 * Handlers outlive the call that builds them, so they hold the state by QPointer and copy what
 * they need from the page. File and date picking run as detached coroutines that check their
 * pointers again after waiting.
 */
#include "screens/monthly_report/mr_sections.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "core/multipart_form.h"
#include "screens/monthly_report/monthly_report_type.h"
#include "screens/monthly_report/mr_kit.h"
#include "screens/monthly_report/mr_layout.h"
#include "screens/monthly_report/mr_palette.h"
#include "screens/monthly_report/mr_state.h"
#include "screens/monthly_report/mr_table.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/sections.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

using area::monthly_report::MonthlyReportCashflow;
using area::monthly_report::MonthlyReportCostRow;
using area::monthly_report::MonthlyReportCosts;
using area::monthly_report::MonthlyReportDeptRow;
using area::monthly_report::MonthlyReportDeptSummary;
using area::monthly_report::MonthlyReportDoc;
using area::monthly_report::MonthlyReportDocs;
using area::monthly_report::MonthlyReportLabor;
using area::monthly_report::MonthlyReportLaborDept;
using area::monthly_report::MonthlyReportLaborMember;
using area::monthly_report::MonthlyReportPersonnel;

/// Runs `action` when its widget is clicked (a read-only field that opens a picker).
class KMrClickFilter final : public QObject {
public:
    // The filter becomes a child of `parent` and is deleted with it, so passing the watched widget
    // as parent keeps the filter alive as long as it is needed. Constructing it does not start it:
    // the caller must still install it with installEventFilter.
    KMrClickFilter(QObject *parent, std::function<void()> action)
        : QObject(parent), m_action(std::move(action))
    {
    }

protected:
    // Runs before the watched widget handles the event. Returning true ends the event here, and
    // everything else goes on to the base class and then to the widget.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The release, not the press, starts the action, so the widget still gets the press and
        // can take the focus as usual. The button and the position are not checked: a release of
        // any mouse button counts.
        if (event->type() == QEvent::MouseButtonRelease) {
            m_action();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Must not be empty, because eventFilter calls it without a check.
    std::function<void()> m_action;
};

/// A round badge: the department's colour at 14 % over white, its icon in the colour.
class KMrDeptDisc final : public QWidget {
public:
    // `color` is used twice when painting, thinned for the ground and at full strength for the
    // icon, so both stay in one hue.
    KMrDeptDisc(const QColor &color, const QString &icon) : m_color(color), m_icon(icon)
    {
        setFixedSize(26, 26);
    }
    [[nodiscard]] QSize sizeHint() const override { return {26, 26}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor wash = m_color;
        // The colour's own alpha is scaled, not replaced: an opaque colour gives 0.14, a half
        // transparent one 0.07.
        wash.setAlphaF(m_color.alphaF() * 0.14);
        p.setPen(Qt::NoPen);
        // The white disc goes down first. The wash is mostly transparent, so without it a striped
        // row's ground would show through and change the tint.
        p.setBrush(mr::kWhite);
        p.drawEllipse(rect());
        p.setBrush(wash);
        p.drawEllipse(rect());
        // A 14-pixel icon in a 26-pixel disc leaves (26 - 14) / 2 = 6 pixels on each side.
        KKitStyle::paintIcon(p, QRectF(6, 6, 14, 14), KIcons::of(m_icon, m_color), m_color);
    }

private:
    QColor m_color;
    QString m_icon;
};

/// The ratio bar: 120 × 7, fully rounded, filled in blue to `percent` / 100 (kept in 0…1).
class KMrBar final : public QWidget {
public:
    // Takes a percentage, not a fraction: 35 becomes 0.35. Values outside the range are cut off,
    // so 250 gives a full bar and -5 an empty one, and the fill can't run past the track.
    explicit KMrBar(double percent) : m_fraction(std::clamp(percent / 100.0, 0.0, 1.0))
    {
        setObjectName(QStringLiteral("mr-bar"));
        setFixedSize(120, 7);
    }
    // Lets a caller read the clamped share without looking at the painted pixels.
    [[nodiscard]] double fraction() const { return m_fraction; }
    [[nodiscard]] QSize sizeHint() const override { return {120, 7}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kFillBox(p, rect(), mr::kBarTrack, 3.5);
        // At zero only the track is painted. Otherwise the fill starts at the left edge with the
        // track's own corner radius: 0.35 of 120 pixels is 42.
        if (m_fraction > 0) {
            p.setBrush(mr::kLink);
            p.drawRoundedRect(QRectF(0, 0, width() * m_fraction, height()), 3.5, 3.5);
        }
    }

private:
    double m_fraction;
};

// The first cell of a department row, the badge followed by the name. `color` is the page's text
// form and is turned into a QColor by hexColor. The stretch of 1 gives the name all the width that
// the fixed 26-pixel badge and the gap of 8 leave.
QWidget *deptName(const QString &label, const QString &color, const QString &icon)
{
    auto *host = new QWidget;
    auto *line = new QHBoxLayout(host);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new KMrDeptDisc(mr::hexColor(color), icon));
    line->addWidget(mr::nameCell(label), 1);
    return host;
}

// A one-pixel line inside a host that carries the space around it, 12 above and 6 below. The space
// is the host layout's margins, so a caller can change it through layout(), as the cash flow panel
// does.
QWidget *rule()
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 12, 0, 6);
    auto *line = new QFrame;
    line->setFixedHeight(1);
    // A plain QFrame paints no ground of its own. Without this the Window colour set below would
    // not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, mr::kRule);
    line->setPalette(palette);
    column->addWidget(line);
    return host;
}

// Stacks the views from top to bottom and skips null ones, so a caller can pass an optional part
// directly. The views become children of the returned host. It also serves as a wrapper for a
// single view that needs outer margins, which callers then set through layout().
QWidget *column(const QList<QWidget *> &views, int spacing = 0)
{
    auto *host = new QWidget;
    auto *box = new QVBoxLayout(host);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    for (QWidget *view : views)
        if (view)
            box->addWidget(view);
    return host;
}

/// A grid of edit fields that scrolls sideways when wider than its place; its height is its
/// content's.
class KMrEditorGrid final : public QScrollArea {
public:
    // `content` must already hold all its rows. The area does not resize its widget, so the size
    // found by adjustSize here is the one that stays, and rows added later would be cut off.
    explicit KMrEditorGrid(QWidget *content)
    {
        setFrameShape(QFrame::NoFrame);
        // The content keeps its natural width instead of being squeezed into the viewport. That is
        // what makes the sideways scroll bar appear on a narrow page.
        setWidgetResizable(false);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setWidget(content);
        content->adjustSize();
        // The page's ground shows through; only the table paints its header.
        viewport()->setAutoFillBackground(false);
        // Has to come after setWidget, because QScrollArea switches the widget's background
        // filling on when it takes it over.
        content->setAutoFillBackground(false);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // The height always includes room for the horizontal bar, whether or not it is showing:
    // content 300 high with a bar of 14 gives 314. The bar then never covers the last row, and the
    // height does not jump when it appears.
    [[nodiscard]] QSize sizeHint() const override
    {
        const QSize inner = widget()->sizeHint();
        return {inner.width(), inner.height() + horizontalScrollBar()->sizeHint().height()};
    }
    // A minimum width of 0 lets the surrounding column become narrower than the table. With the
    // content's width as the minimum, the table would force the whole page wide and never scroll.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        // The vertical bar is off, so the area must be as high as its content or rows would be out
        // of reach. The height does not depend on the new width, so the resize that this call may
        // cause asks for the same height again and the sequence ends.
        setFixedHeight(sizeHint().height());
    }
};

// Pads a view for the editor table and pushes it to one side. The stretch goes before the view for
// right alignment and after it for left, so the view keeps its natural width in a column that is
// wider.
QWidget *gridCell(QWidget *view, bool right = false, QMargins pad = QMargins(8, 6, 8, 6))
{
    auto *host = new QWidget;
    auto *box = new QHBoxLayout(host);
    box->setContentsMargins(pad);
    if (right)
        box->addStretch(1);
    box->addWidget(view);
    if (!right)
        box->addStretch(1);
    return host;
}

/// A hand-built editor table: the header on the light ground, rules between rows.
class KMrEditorTable final : public QWidget {
public:
    // The grid is the table's own layout, so widgets added through grid() become children of the
    // table.
    KMrEditorTable() { m_grid = new QGridLayout(this); }
    QGridLayout *grid() const { return m_grid; }
    // Call this once before filling the grid. The vertical spacing of 1 is the gap in which
    // paintEvent draws the rules, and the horizontal spacing of 0 leaves the distance between
    // columns to the padding of the cells.
    void setup()
    {
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setHorizontalSpacing(0);
        m_grid->setVerticalSpacing(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_grid->rowCount() == 0)
            return;
        // QRect::bottom() is the last pixel inside the rectangle, hence the + 1: a header 30 high
        // from y 0 ends at 29, and the fill must be 30 high. The fill spans the full width, not
        // just the first column.
        const QRect head = m_grid->cellRect(0, 0);
        p.fillRect(QRect(0, 0, width(), head.bottom() + 1), mr::kTableGround);
        for (int r = 1; r < m_grid->rowCount(); ++r) {
            const QRect cell = m_grid->cellRect(r, 0);
            // The line lies in the gap directly above the row. With a header on y 0 to 29, row 1
            // starts at 31 and its rule is at 30, so no cell covers it.
            p.fillRect(QRect(0, cell.top() - 1, width(), 1), mr::kRule);
        }
    }

private:
    QGridLayout *m_grid;
};

// Lets the user choose the opening date and puts it into the field and the state. The pointers are
// guarded because the page can be rebuilt or closed while the picker is open. While the state is
// busy the picker does not open at all.
QCoro::Task<void> pickOpeningDate(QPointer<KMonthlyReportState> state, QPointer<QLineEdit> edit)
{
    if (!state || !edit || state->busy())
        co_return;
    KDatePickerOptions options;
    // An empty or unreadable text gives an invalid date, and the picker then starts at today.
    const QDate shown = QDate::fromString(edit->text().trimmed(), Qt::ISODate);
    options.initial = shown.isValid() ? shown : QDate::currentDate();
    options.minimum = QDate(2000, 1, 1);
    options.maximum = QDate(2100, 1, 1);
    options.objectName = QStringLiteral("mr-date-picker");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(edit, std::move(options));
    const std::optional<KDatePick> pick = co_await std::move(picking);
    // Everything may have changed during the wait, so both pointers are tested again before use.
    // No pick means that the user chose nothing, and the old date stays.
    if (!state || !edit || !pick)
        co_return;
    // The same ISO form that is parsed above, so opening the picker again starts at the date
    // chosen here.
    const QString text = pick->date.toString(QStringLiteral("yyyy-MM-dd"));
    edit->setText(text);
    // The save handler reads the state's text and not the line edit, so the new date is put in
    // both places.
    state->setFieldText(QStringLiteral("open_date"), text);
}

// Asks for one PDF and uploads it under `code`. It does nothing when the state is gone or busy.
// `code` is taken by value because a coroutine's reference parameters could dangle once it is
// suspended.
QCoro::Task<void> uploadDoc(QPointer<KMonthlyReportState> state, QString code)
{
    if (!state || state->busy())
        co_return;
    KPickOptions options;
    options.filters = {QStringLiteral("PDF (*.pdf)")};
    QCoro::Task<KPickResult> picking = KFilePicker::pick(std::move(options));
    const KPickResult picked = co_await std::move(picking);
    // Covers a cancelled dialog and a pick without a usable path, as well as a state that was
    // destroyed while the dialog was open.
    if (!state || picked.files.isEmpty() || picked.files.first().isEmpty())
        co_return;
    const QString path = picked.files.first();
    KMultipartForm form;
    form.addField(QStringLiteral("action"), QStringLiteral("upload_expense_doc"));
    form.addField(QStringLiteral("month"), state->month());
    form.addField(QStringLiteral("category_code"), code);
    // The form gets the path to read from, but only the last part of it as the file's name:
    // "/a/b/bill.pdf" is sent as "bill.pdf".
    form.addFilePath(QStringLiteral("doc_file"), path, QFileInfo(path).fileName(),
                     "application/pdf");
    QCoro::Task<void> sending = state->upload(std::move(form));
    co_await std::move(sending);
}

// One clickable line per document, with its icon, name and date, or a single grey line when there
// are none. `key` only tells the lists apart by object name: "out" gives "mr-docs-out".
QWidget *docList(KMonthlyReportState &state, const QList<MonthlyReportDoc> &documents,
                 const mr::PdfOpener &openPdf, const QString &key)
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("mr-docs-") + key);
    auto *box = new QVBoxLayout(host);
    box->setContentsMargins(0, 0, 0, 8);
    box->setSpacing(0);
    if (documents.isEmpty()) {
        box->addWidget(mr::text(state.t("doc_none"), monthly_report_type::kDocListNormalPx,
                                QFont::Normal, mr::kGrey));
        return host;
    }
    for (const MonthlyReportDoc &doc : documents) {
        auto *line = new QWidget;
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 3, 0, 3);
        row->setSpacing(6);
        row->addWidget(
            new KIconView(KIcons::named(QStringLiteral("picture_as_pdf")), 15, mr::kToneRed.fg));
        const QString &name = doc.name;
        auto *label =
            new KMrText(name, monthly_report_type::kDocListLabelNormalPx, QFont::Normal, mr::kLink);
        label->setLink(mr::kLink);
        // The label looks like a link but lets the mouse through, so that a click on the name
        // reaches the tap area around the line, just like a click on the icon or the date.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label, 1);
        row->addWidget(new KKitLabel(doc.date, monthly_report_type::kDocListNormalPx2,
                                     QFont::Normal, mr::kGrey));
        // The tap area wraps the finished line, which makes the whole row one target. The
        // accessible name set below tells a screen reader which document it opens.
        auto *tap = new KTapArea(line);
        tap->setObjectName(QStringLiteral("mr-doc-") + doc.id);
        tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        tap->setAccessibleName(name);
        // Copied for the click handler: `doc` refers to an entry in the page's list, which need
        // not exist any more when the user clicks.
        const QString id = doc.id;
        QPointer<KMonthlyReportState> guard(&state);
        QObject::connect(tap, &KTapArea::clicked, tap, [guard, openPdf, id, name] {
            if (!guard)
                return;
            // The month is asked from the state at the click, while the id and name are those from
            // when the line was built.
            kjson::Object query;
            query["op"] = "doc";
            query["month"] = kjson::jstr(guard->month());
            query["id"] = kjson::jstr(id);
            openPdf(std::move(query), name, name);
        });
        box->addWidget(tap);
    }
    return host;
}

// A small secondary button that starts uploadDoc for one category. `id` names the button, and
// `code` is what the form sends as its category.
QWidget *uploadButton(KMonthlyReportState &state, const QString &id, const QString &code)
{
    QPointer<KMonthlyReportState> guard(&state);
    mr::ButtonOptions options;
    options.icon = QStringLiteral("attach_file");
    options.id = id;
    options.mini = true;
    options.primary = false;
    return mr::button(
        state, state.t("doc_upload_btn"),
        [guard, code] { kDetach(uploadDoc(guard, code), QStringLiteral("uploading a document")); },
        options);
}

// The variant with one amount for the whole month, used when the page has no breakdown per person.
// docs() adds these views to its column in the order given here.
QList<QWidget *> personnelManual(KMonthlyReportState &state)
{
    // A confirmed month is locked: the field is disabled and the button gets an empty action, but
    // both stay visible.
    const bool open = !state.confirmed();
    QList<QWidget *> views;
    views << mr::hint(state.t("personnel_hint"));
    views << new KKitLabel(state.t("personnel_amount_label"),
                           monthly_report_type::kPersonnelManualNormalPx, QFont::Normal,
                           mr::kSlate);
    auto *line = mr::flowRow(6);
    line->setContentsMargins(0, 4, 0, 8);
    mr::FieldOptions amount;
    amount.hint = QStringLiteral("0");
    amount.enabled = open;
    // The field is prefilled from the page and bound to the key "per_amount", the same key that
    // the save handler reads.
    line->layout()->addWidget(
        mr::field(state, QStringLiteral("per_amount"), state.page()->personnelManual, amount));
    std::function<void()> save;
    if (open) {
        QPointer<KMonthlyReportState> guard(&state);
        // The amount is read when the user clicks, not when the handler is made, so it is what was
        // typed last. It is sent as text, without being parsed here.
        save = [guard] {
            if (!guard)
                return;
            kjson::Object action;
            action["action"] = "save_personnel_amount";
            action["personnel_amount"] =
                kjson::jstr(guard->fieldText(QStringLiteral("per_amount")));
            kDetach(guard->post(std::move(action)), QStringLiteral("saving the personnel cost"));
        };
    }
    mr::ButtonOptions button;
    button.id = QStringLiteral("personnel-amount");
    button.mini = true;
    line->layout()->addWidget(mr::button(state, state.t("save"), std::move(save), button));
    views << line;
    return views;
}

// The variant with a gross and a social amount per person, followed by the allocation table if the
// page has one. Every person in the roster is saved together in one action, whether or not their
// amounts were changed.
QList<QWidget *> personnelBreakdown(KMonthlyReportState &state,
                                    const MonthlyReportPersonnel &personnel)
{
    const bool open = !state.confirmed();
    QList<QWidget *> views;
    views << mr::hint(state.t("personnel_alloc_hint"));
    views << mr::hint(state.t("personnel_safety_hint"));
    auto *table = new KMrEditorTable;
    table->setObjectName(QStringLiteral("mr-roster"));
    table->setup();
    QGridLayout *grid = table->grid();
    grid->addWidget(mr::th(state.t("personnel_col_name")), 0, 0);
    grid->addWidget(mr::th(state.t("personnel_col_rule")), 0, 1);
    grid->addWidget(mr::th(state.t("personnel_col_gross"), true), 0, 2);
    grid->addWidget(mr::th(state.t("personnel_col_social"), true), 0, 3);
    QStringList codes;
    // Row 0 holds the headers, so people start at 1.
    int r = 1;
    for (const MonthlyReportPersonnel::Person &entry : personnel.roster) {
        const QString &code = entry.code;
        // Collected in the same loop that makes the fields, so the save handler asks for exactly
        // the codes that have fields.
        codes << code;
        KMrText *name = mr::nameCell(entry.name);
        name->setMinimumWidth(160);
        grid->addWidget(gridCell(name), r, 0);
        auto *rule = new KKitLabel(entry.rule, monthly_report_type::kPersonnelBreakdownRuleNormalPx,
                                   QFont::Normal, mr::kSlate);
        rule->setMinimumWidth(190);
        grid->addWidget(gridCell(rule), r, 1);
        mr::FieldOptions field;
        field.hint = QStringLiteral("0");
        field.width = 110;
        field.enabled = open;
        // The two amounts differ only by prefix: a person with the code "a1" has "pg_a1" for gross
        // and "ps_a1" for social.
        grid->addWidget(
            gridCell(mr::field(state, QStringLiteral("pg_") + code, entry.gross, field), true), r,
            2);
        grid->addWidget(
            gridCell(mr::field(state, QStringLiteral("ps_") + code, entry.social, field), true), r,
            3);
        ++r;
    }
    // Comes after the loop because the scroll area measures the table when it is built.
    views << new KMrEditorGrid(table);
    std::function<void()> save;
    if (open) {
        QPointer<KMonthlyReportState> guard(&state);
        // The version belongs to the roster shown here. It is copied now and sent back as it came,
        // so the server receives the version that these fields were filled from.
        const kjson::Value version = personnel.version;
        save = [guard, codes, version] {
            if (!guard)
                return;
            kjson::Object people;
            for (const QString &code : codes) {
                kjson::Object values;
                values["gross"] = kjson::jstr(guard->fieldText(QStringLiteral("pg_") + code));
                values["social"] = kjson::jstr(guard->fieldText(QStringLiteral("ps_") + code));
                // The result is an object keyed by code, for example "a1" with its "gross" and
                // "social" texts. Two people with the same code would end up as one entry.
                people[code.toStdString()] = std::move(values);
            }
            kjson::Object action;
            action["action"] = "save_personnel_breakdown";
            action["personnel_version"] = version;
            action["personnel"] = std::move(people);
            kDetach(guard->post(std::move(action)), QStringLiteral("saving the personnel costs"));
        };
    }
    mr::ButtonOptions button;
    button.id = QStringLiteral("personnel");
    button.mini = true;
    auto *saveRow = column({mr::button(state, state.t("save"), std::move(save), button)});
    saveRow->layout()->setContentsMargins(0, 8, 0, 0);
    // With an alignment set, the layout takes only the width it needs instead of the full row. The
    // button stays small at the left.
    saveRow->layout()->setAlignment(Qt::AlignLeft);
    views << saveRow;

    const QList<MonthlyReportPersonnel::Alloc> &alloc = personnel.alloc;
    // An empty allocation leaves out the whole table, including its header and total.
    if (!alloc.isEmpty()) {
        KMrTableSpec spec;
        spec.columns = {{state.t("personnel_alloc_title"), 3, false, false},
                        {state.t("col_amount"), 2, true, false}};
        for (const MonthlyReportPersonnel::Alloc &entry : alloc)
            spec.rows.append(
                QList<QWidget *>{mr::plainCell(entry.label), mr::numCell(entry.amountLabel)});
        // The total is the server's own label. It is not added up from the rows above.
        spec.total = {mr::nameCell(state.t("total")), mr::numCell(personnel.allocTotalLabel, true)};
        spec.noCards = true;
        auto *table = new KMrTable(std::move(spec));
        table->setObjectName(QStringLiteral("mr-personnel-alloc"));
        table->setMaximumWidth(360);
        auto *host = column({table});
        host->layout()->setContentsMargins(0, 10, 0, 10);
        views << host;
    }
    return views;
}

} // namespace

// The table of departments and, if the page has targets and the user may edit, a foldable section
// for changing them. The target columns and the editor depend on `hasTargets`; without it the
// table has five columns instead of seven.
QWidget *mr::deptSummary(KMonthlyReportState &state)
{
    const MonthlyReportDeptSummary &block = state.page()->deptSummary;
    const bool targets = block.hasTargets;
    const QList<MonthlyReportDeptRow> &rows = block.rows;
    KMrTableSpec spec;
    spec.columns << KMrCol{state.t("col_dept_name"), 2.4, false, false};
    if (targets)
        spec.columns << KMrCol{state.t("col_target"), 1.6, true, false};
    spec.columns << KMrCol{state.t("col_in_plan"), 1.6, true, false};
    if (targets)
        spec.columns << KMrCol{state.t("col_achievement"), 1.3, true, false};
    spec.columns << KMrCol{state.t("col_out_plan"), 1.6, true, false}
                 << KMrCol{state.t("col_balance"), 1.6, true, false}
                 << KMrCol{state.t("col_margin"), 1.3, true, false};
    // Builds body rows and the total row alike, differing in the first cell and in bold. The cells
    // must come in the order of the columns above, with the same two `targets` conditions, or
    // figures would stand under the wrong headings.
    const auto cells = [&](const MonthlyReportDeptRow &row, QWidget *first, bool bold) {
        QList<QWidget *> out{first};
        if (targets)
            out << numCell(row.targetLabel, bold);
        out << numCell(row.inLabel, bold, {}, row.inLink);
        if (targets) {
            QColor color;
            // No achievement leaves the colour invalid, which means no special colour. Otherwise
            // 100 is already good and 99.9 is bad.
            if (row.achievement)
                color = *row.achievement >= 100 ? kGood : kBad;
            out << numCell(row.achievementLabel, bold, color);
        }
        out << numCell(row.outLabel, bold, {}, row.outLink);
        // A balance of exactly zero counts as good.
        out << numCell(row.balanceLabel, bold, row.balance >= 0 ? kGood : kBad);
        out << numCell(row.marginLabel, bold);
        return out;
    };
    for (const MonthlyReportDeptRow &row : rows) {
        spec.rows << cells(row, deptName(row.label, row.color, row.icon), false);
        // One accent per row in row order. The total row gets none.
        spec.accents << hexColor(row.color);
    }
    spec.total = cells(block.total, nameCell(state.t("total")), true);
    spec.minWidth = 720;
    spec.striped = true;
    auto *table = new KMrTable(std::move(spec));
    table->setObjectName(QStringLiteral("mr-dept-table"));

    QList<QWidget *> views{table};
    // Someone without edit rights doesn't see the section at all. In a confirmed month an editor
    // still sees it, with the fields disabled and no save action.
    if (targets && state.canEdit()) {
        views << rule();
        const bool open = !state.confirmed();
        auto *fields = new QWidget;
        fields->setObjectName(QStringLiteral("mr-target-fields"));
        auto *grid = new KMrGridLayout(fields, 12, 10);
        const int count = int(rows.size());
        // One column per 170 pixels, but no more than there are departments and at least one. At
        // 720 wide that is 4; with three departments it is 3; at 100 wide 720's rule would give 0,
        // so 1 is used. `count` is copied because the layout calls this later.
        grid->setFlexes([count](int width) {
            return QList<double>(std::max(1, std::min(count, width / 170)), 1.0);
        });
        for (const MonthlyReportDeptRow &row : rows) {
            FieldOptions options;
            options.label = row.label;
            options.hint = QStringLiteral("0");
            options.width = 0;
            options.enabled = open;
            grid->addWidget(
                field(state, QStringLiteral("tg_") + row.key, row.targetPrefill, options));
        }
        std::function<void()> save;
        if (open) {
            QPointer<KMonthlyReportState> guard(&state);
            // The keys are copied out of the page, since `rows` is only a reference into it and
            // the handler runs later.
            QStringList keys;
            for (const MonthlyReportDeptRow &row : rows)
                keys << row.key;
            save = [guard, keys] {
                if (!guard)
                    return;
                // Every department is sent, changed or not, as its key with the text of its field.
                // An emptied field goes out as an empty text.
                kjson::Object targetsMap;
                for (const QString &key : keys)
                    targetsMap[key.toStdString()] =
                        kjson::jstr(guard->fieldText(QStringLiteral("tg_") + key));
                kjson::Object action;
                action["action"] = "save_dept_targets";
                action["dept_target"] = std::move(targetsMap);
                kDetach(guard->post(std::move(action)), QStringLiteral("saving the targets"));
            };
        }
        ButtonOptions options;
        options.id = QStringLiteral("targets");
        options.mini = true;
        auto *saveRow = column({button(state, state.t("save"), std::move(save), options)});
        saveRow->layout()->setContentsMargins(0, 10, 0, 0);
        saveRow->layout()->setAlignment(Qt::AlignLeft);
        QPointer<KMonthlyReportState> guard(&state);
        // Whether the section is open is kept in the state and not in the widget, so a rebuilt
        // page shows it as the user left it.
        views << details(
            QStringLiteral("targets"), state.t("target_edit_title"), state.targetsOpen(),
            [guard](bool on) {
                if (guard)
                    guard->setTargetsOpen(on);
            },
            column({hint(state.t("target_hint")), fields, saveRow}),
            QStringLiteral("track_changes"));
    }
    return panel(QStringLiteral("dept"), state.t("block_dept"), column(views));
}

// The labour table and, below it, the editor for the members' weights. The caller must make sure
// that the page has a labour block, because it is dereferenced here without a check.
QWidget *mr::laborAlloc(KMonthlyReportState &state)
{
    const MonthlyReportLabor &block = *state.page()->labor;
    const QList<MonthlyReportLaborDept> &depts = block.depts;
    KMrTableSpec spec;
    spec.columns = {{state.t("col_dept_name"), 3, false, false},
                    {state.t("labor_alloc_col_weight"), 2, true, false},
                    {state.t("labor_alloc_col_rate"), 2, true, false},
                    {state.t("labor_alloc_col_amount"), 2, true, false}};
    for (const MonthlyReportLaborDept &dept : depts) {
        spec.rows << QList<QWidget *>{deptName(dept.label, dept.color, dept.icon),
                                      numCell(dept.weightLabel), numCell(dept.rateLabel),
                                      numCell(dept.amountLabel)};
        spec.accents << hexColor(dept.color);
    }
    // Sums come from the server as labels, one for each number column, in the same order as the
    // cells of the rows.
    spec.total = {nameCell(state.t("total")), numCell(block.weightSumLabel, true),
                  numCell(block.rateSumLabel, true), numCell(block.amountSumLabel, true)};
    spec.minWidth = 600;
    spec.striped = true;
    auto *table = new KMrTable(std::move(spec));
    table->setObjectName(QStringLiteral("mr-labor-table"));

    // The member editor: every member's name and weights, then three blank rows.
    const bool open = state.canEdit() && !state.confirmed();
    auto *editor = new KMrEditorTable;
    editor->setObjectName(QStringLiteral("mr-labor-editor"));
    editor->setup();
    QGridLayout *grid = editor->grid();
    // Counts the columns while the headers are added: name, one per department, total and since.
    // Four departments make seven columns, and addRow below has to fill them in the same order.
    int c = 0;
    grid->addWidget(th(state.t("personnel_col_name")), 0, c++);
    for (const MonthlyReportLaborDept &dept : depts)
        grid->addWidget(th(dept.label, true), 0, c++);
    grid->addWidget(th(state.t("total"), true), 0, c++);
    grid->addWidget(th(state.t("labor_alloc_col_since")), 0, c++);
    QStringList deptKeys;
    for (const MonthlyReportLaborDept &dept : depts)
        deptKeys << dept.key;
    // Adds one editor row. `id` is part of every key in the row: the id "new0" gives "la_n_new0"
    // for the name and "la_w_new0_" plus the department key for each weight. Save builds the same
    // keys again.
    const auto addRow = [&](int r, const QString &id, const QString &name,
                            const QHash<QString, QString> &weights, const QString &nameHint,
                            QWidget *sum, QWidget *since) {
        FieldOptions nameField;
        nameField.number = false;
        nameField.width = 170;
        nameField.enabled = open;
        nameField.hint = nameHint;
        int col = 0;
        grid->addWidget(gridCell(field(state, QStringLiteral("la_n_") + id, name, nameField)), r,
                        col++);
        for (const QString &key : deptKeys) {
            FieldOptions weight;
            weight.hint = QStringLiteral("0");
            weight.width = 84;
            weight.enabled = open;
            // A department that is missing from `weights` yields an empty text, so the field shows
            // its hint "0".
            grid->addWidget(
                gridCell(field(state, QStringLiteral("la_w_") + id + QLatin1Char('_') + key,
                               weights.value(key), weight),
                         true),
                r, col++);
        }
        // Blank rows have no sum and no date. An empty widget takes the place, so the row still
        // has a cell in each column.
        grid->addWidget(gridCell(sum ? sum : new QWidget, true), r, col++);
        grid->addWidget(gridCell(since ? since : new QWidget), r, col++);
    };
    QStringList memberKeys;
    int r = 1;
    for (const MonthlyReportLaborMember &member : block.members) {
        // Existing members use their server key as the row's id. The sum beside them is the page's
        // label and does not follow the typing.
        memberKeys << member.key;
        addRow(r++, member.key, member.name, member.weights, QString(), numCell(member.sumLabel),
               new KKitLabel(member.sinceLabel, monthly_report_type::kLaborAllocNormalPx,
                             QFont::Normal, kSlate));
    }
    // The ids "new0" to "new2" mark rows that are not members yet. The save handler repeats this
    // count and these names, so a change here must be made there too.
    for (int blank = 0; blank < 3; ++blank)
        addRow(r++, QStringLiteral("new") + QString::number(blank), QString(), {},
               state.t("labor_alloc_new_member"), nullptr, nullptr);

    // The editor is wrapped only now, with all its rows in place, because the scroll area fixes
    // its size at construction.
    QList<QWidget *> content{hint(state.t("labor_alloc_edit_hint")), new KMrEditorGrid(editor)};
    if (state.canEdit()) {
        std::function<void()> save;
        if (!state.confirmed()) {
            QPointer<KMonthlyReportState> guard(&state);
            // Takes the member and department keys by value: by the time of the click the page may
            // hold other members.
            save = [guard, memberKeys, deptKeys] {
                if (!guard)
                    return;
                kjson::Array list;
                // `key` is what the server gets and `id` is what finds the fields. They are equal
                // for an existing member, while a new row has an empty key but an id such as
                // "new0".
                const auto entry = [&](const QString &key, const QString &id) {
                    kjson::Object weights;
                    for (const QString &dept : deptKeys)
                        weights[dept.toStdString()] = kjson::jstr(guard->fieldText(
                            QStringLiteral("la_w_") + id + QLatin1Char('_') + dept));
                    kjson::Object member;
                    member["key"] = kjson::jstr(key);
                    member["name"] = kjson::jstr(guard->fieldText(QStringLiteral("la_n_") + id));
                    member["w"] = std::move(weights);
                    list.push_back(std::move(member));
                };
                for (const QString &key : memberKeys)
                    entry(key, key);
                // Blank rows are sent even when nothing was typed in them; their name and weights
                // are then empty texts.
                for (int blank = 0; blank < 3; ++blank)
                    entry(QString(), QStringLiteral("new") + QString::number(blank));
                kjson::Object action;
                action["action"] = "save_labor_alloc";
                action["labor_alloc"] = std::move(list);
                kDetach(guard->post(std::move(action)),
                        QStringLiteral("saving the labour allocation"));
            };
        }
        ButtonOptions options;
        options.id = QStringLiteral("labor");
        options.mini = true;
        auto *saveRow = column({button(state, state.t("save"), std::move(save), options)});
        saveRow->layout()->setContentsMargins(0, 10, 0, 0);
        saveRow->layout()->setAlignment(Qt::AlignLeft);
        content << saveRow;
    }
    QPointer<KMonthlyReportState> guard(&state);
    // As with the targets, the state remembers whether the section is open, so the choice outlives
    // this widget.
    QWidget *section = details(
        QStringLiteral("labor"), state.t("labor_alloc_edit_title"), state.laborOpen(),
        [guard](bool on) {
            if (guard)
                guard->setLaborOpen(on);
        },
        column(content), QStringLiteral("groups"));
    PanelOptions options;
    options.total = total(state.t("financial_cost_class_labor_fixed"), block.totalLabel);
    return panel(QStringLiteral("labor"), state.t("labor_alloc_title"),
                 column({hint(state.t("labor_alloc_hint")), table, rule(), section}), options);
}

// Shows the month as four lines, opening, in, out and closing, then for editors a form for the
// opening balance. Until an opening is set, a warning stands on top and both the opening and the
// closing figure take the warning colour.
QWidget *mr::cashflow(KMonthlyReportState &state)
{
    const MonthlyReportCashflow &block = state.page()->cashflow;
    const bool set = block.openingSet;
    QList<QWidget *> views;
    if (!set) {
        QFrame *warn =
            kFramedBox(QStringLiteral("mr-opening-warn"), kOpeningWarn.bg, kOpeningWarn.line, 8);
        auto *row = new QHBoxLayout(warn);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(8);
        row->addWidget(
            new KIconView(KIcons::named(QStringLiteral("warning_amber")), 16, kOpeningWarn.fg), 0,
            Qt::AlignTop);
        row->addWidget(text(state.t("opening_unset_warn"), monthly_report_type::kCashflowDemiBoldPx,
                            QFont::DemiBold, kOpeningWarn.fg),
                       1);
        auto *host = column({warn});
        host->layout()->setContentsMargins(0, 0, 0, 8);
        views << host;
    }
    // Makes one line from a badge, a label and a figure. `result` marks the closing line, which
    // gets a thick rule above it and the link colour. The label is passed as a widget because the
    // opening line needs more than a single text.
    const auto item = [&](const QString &key, const QString &icon, const KToneColors &tone,
                          QWidget *label, const QString &value, bool result, bool unset) {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("mr-cash-") + key);
        auto *outer = new QVBoxLayout(line);
        outer->setContentsMargins(2, 0, 2, 7);
        outer->setSpacing(result ? 11 : 7);
        if (result) {
            auto *top = new QFrame;
            top->setFixedHeight(2);
            top->setAutoFillBackground(true);
            QPalette palette = top->palette();
            palette.setColor(QPalette::Window, kRule);
            top->setPalette(palette);
            outer->addWidget(top);
        } else {
            outer->addSpacing(0);
        }
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        QFrame *badge = kFramedBox(QStringLiteral("mr-cash-badge"), tone.bg, tone.line, 9);
        badge->setFixedSize(28, 28);
        auto *badgeBox = new QVBoxLayout(badge);
        badgeBox->setContentsMargins(0, 0, 0, 0);
        badgeBox->addWidget(new KIconView(KIcons::named(icon), 14, tone.fg), 0, Qt::AlignCenter);
        row->addWidget(badge);
        row->addWidget(label, 1);
        // `unset` is tested first and wins over `result`: a closing balance without a known
        // opening is shown in the warning colour, not as a normal result.
        KKitLabel *figure =
            unset    ? new KKitLabel(value, monthly_report_type::kCashflowFigureBoldPx, QFont::Bold,
                                     kWarnValue)
            : result ? new KKitLabel(value, monthly_report_type::kCashflowFigureExtraBoldPx,
                                     QFont::ExtraBold, kLink)
                     : new KKitLabel(value, monthly_report_type::kCashflowFigureExtraBoldPx2,
                                     QFont::ExtraBold, kInk);
        figure->setObjectName(QStringLiteral("mr-cash-value"));
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        figure->setMaximumWidth(240);
        row->addWidget(figure);
        outer->addLayout(row);
        return line;
    };
    auto *openingLabel = new QWidget;
    {
        auto *box = new QVBoxLayout(openingLabel);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(1);
        auto *first = new QWidget;
        // A flow layout lets the date move to a second line when the column is too narrow for
        // both.
        auto *flow = new KFlowLayout(first, 4, 0);
        flow->setContentsMargins(0, 0, 0, 0);
        flow->addWidget(new KKitLabel(state.t("opening"), monthly_report_type::kCashflowDemiBoldPx2,
                                      QFont::DemiBold, kSlate));
        flow->addWidget(new KKitLabel(QStringLiteral("(") + block.openingDate + QStringLiteral(")"),
                                      monthly_report_type::kCashflowNormalPx, QFont::Normal,
                                      kGrey));
        box->addWidget(first);
        const QString &source = block.sourceLine;
        if (!source.isEmpty())
            box->addWidget(
                text(source, monthly_report_type::kCashflowDemiBoldPx3, QFont::DemiBold, kGrey));
    }
    const auto label = [&](std::string_view key) {
        return new KKitLabel(state.t(key), monthly_report_type::kCashflowDemiBoldPx2,
                             QFont::DemiBold, kSlate);
    };
    // Only the opening and closing lines receive `!set`, since the money in and out does not
    // depend on the opening balance.
    views << item(QStringLiteral("opening"), QStringLiteral("account_balance"), kToneBlue,
                  openingLabel, block.openingLabel, false, !set);
    views << item(QStringLiteral("in"), QStringLiteral("add"), kToneGreen, label("card_in"),
                  block.inLabel, false, false);
    views << item(QStringLiteral("out"), QStringLiteral("remove"), kToneRed, label("card_out"),
                  block.outLabel, false, false);
    views << item(QStringLiteral("closing"), QStringLiteral("drag_handle"), kClosing,
                  label("closing"), block.closingLabel, true, !set);

    // This form asks only for the right to edit. Unlike the targets, weights and personnel costs
    // it does not look at confirmed(), so the opening can be saved in a confirmed month as well.
    if (state.canEdit()) {
        auto *divider = rule();
        divider->layout()->setContentsMargins(0, 12, 0, 12);
        views << divider;
        views << text(state.t("opening"), monthly_report_type::kCashflowBoldPx, QFont::Bold, kInk);
        auto *line = mr::flowRow(6);
        line->setContentsMargins(0, 5, 0, 0);
        FieldOptions amount;
        amount.hint = QStringLiteral("0");
        amount.width = 150;
        QWidget *amountField = field(state, QStringLiteral("open_amt"), block.openingInput, amount);
        line->layout()->addWidget(amountField);
        FieldOptions date;
        date.number = false;
        date.width = 150;
        QWidget *dateField = field(state, QStringLiteral("open_date"), block.openingDate, date);
        QLineEdit *dateEdit = fieldEdit(dateField);
        // The date can only be changed through the picker, so the text stays in the ISO form that
        // the picker writes.
        dateEdit->setReadOnly(true);
        // Drops every connection from the state to this edit, leaving the one made next as the
        // only one. The order matters: placed after the connect, this call would remove that one
        // as well.
        QObject::disconnect(&state, nullptr, dateEdit, nullptr);
        QObject::connect(&state, &KMonthlyReportState::busyChanged, dateEdit,
                         [dateEdit](bool busy) { dateEdit->setEnabled(!busy); });
        // busyChanged reports changes only, so the present value has to be applied once by hand.
        dateEdit->setEnabled(!state.busy());
        QPointer<KMonthlyReportState> guard(&state);
        QPointer<QLineEdit> dateGuard(dateEdit);
        QAction *calendar = dateEdit->addAction(
            KIcons::named(QStringLiteral("calendar_month"), kSlate), QLineEdit::TrailingPosition);
        calendar->setObjectName(QStringLiteral("mr-open-date-pick"));
        // Shared by the calendar icon and a click into the field, so both open the same picker.
        const auto pickDate = [guard, dateGuard] {
            kDetach(pickOpeningDate(guard, dateGuard), QStringLiteral("choosing the opening date"));
        };
        QObject::connect(calendar, &QAction::triggered, dateEdit, pickDate);
        // The edit is both parent and target of the filter, so they are destroyed together.
        dateEdit->installEventFilter(new KMrClickFilter(dateEdit, pickDate));
        line->layout()->addWidget(dateField);
        ButtonOptions save;
        save.id = QStringLiteral("opening");
        line->layout()->addWidget(button(
            state, state.t("save"),
            [guard] {
                if (!guard)
                    return;
                // Amount and date always go out together, even if only one of them was changed.
                kjson::Object action;
                action["action"] = "save_opening";
                action["opening_balance"] =
                    kjson::jstr(guard->fieldText(QStringLiteral("open_amt")));
                action["opening_balance_date"] =
                    kjson::jstr(guard->fieldText(QStringLiteral("open_date")));
                kDetach(guard->post(std::move(action)), QStringLiteral("saving the opening"));
            },
            save));
        views << line;
        // The offer to take over a balance appears only when the page has one.
        if (block.carryover) {
            auto *carryLine = new QWidget;
            auto *flow = new KFlowLayout(carryLine, 7, 4);
            flow->setContentsMargins(0, 8, 0, 0);
            ButtonOptions use;
            use.icon = QStringLiteral("swap_horiz");
            use.id = QStringLiteral("carryover");
            use.mini = true;
            use.primary = false;
            // Both the value and the pointer to the amount field are captured for later; the
            // page's block may be gone by the click.
            const QString value = block.carryover->value;
            QPointer<QWidget> amountGuard(amountField);
            flow->addWidget(button(
                state, state.t("carryover_use"),
                [guard, amountGuard, value] {
                    if (!guard || !amountGuard)
                        return;
                    // Only fills in the amount, in the edit for the eye and in the state for the
                    // save. Nothing reaches the server until the user presses save.
                    fieldEdit(amountGuard)->setText(value);
                    guard->setFieldText(QStringLiteral("open_amt"), value);
                },
                use));
            flow->addWidget(text(block.carryover->hint, monthly_report_type::kCashflowNormalPx,
                                 QFont::Normal, kGrey));
            views << carryLine;
        }
        auto *note = text(state.t("opening_hint"), monthly_report_type::kCashflowNoteNormalPx,
                          QFont::Normal, kGrey);
        views << column({note});
        views.last()->layout()->setContentsMargins(0, 6, 0, 0);
    }
    return panel(QStringLiteral("cashflow"), state.t("block_cashflow"), column(views));
}

// A read-only table of the cost classes. The last column has no heading because it holds the bar,
// which draws the same share that the label before it gives as text.
QWidget *mr::costClass(KMonthlyReportState &state)
{
    const MonthlyReportCosts &block = state.page()->costClass;
    KMrTableSpec spec;
    spec.columns = {{state.t("col_item"), 3, false, false},
                    {state.t("col_amount"), 2, true, false},
                    {state.t("col_ratio"), 1.4, true, false},
                    {QString(), 2.2, false, false}};
    for (const MonthlyReportCostRow &row : block.rows)
        spec.rows << QList<QWidget *>{nameCell(row.label), numCell(row.amountLabel),
                                      numCell(row.pctLabel), new KMrBar(row.pct)};
    spec.minWidth = 420;
    auto *table = new KMrTable(std::move(spec));
    table->setObjectName(QStringLiteral("mr-cost-table"));
    PanelOptions options;
    options.total = total(state.t("total"), block.totalLabel);
    return panel(QStringLiteral("cost_class"), state.t("block_cost_class"), table, options);
}

// The expense table, then a list per department for the rows that have one, then for editors the
// documents. The split line at the top is left out when its label is empty.
QWidget *mr::expenses(KMonthlyReportState &state, const PdfOpener &openPdf)
{
    const MonthlyReportCosts &block = state.page()->expenses;
    QList<QWidget *> views;
    const QString &split = block.splitLabel;
    if (!split.isEmpty()) {
        auto *line =
            text(split, monthly_report_type::kExpensesLineDemiBoldPx, QFont::DemiBold, kSplit);
        line->setObjectName(QStringLiteral("mr-expenses-split"));
        auto *host = column({line});
        host->layout()->setContentsMargins(0, 0, 0, 8);
        views << host;
    }
    const QList<MonthlyReportCostRow> &rows = block.rows;
    KMrTableSpec spec;
    spec.columns = {{state.t("col_item"), 3, false, false},
                    {state.t("col_amount"), 2, true, false},
                    {state.t("col_ratio"), 1.4, true, false},
                    {QString(), 2.2, false, false},
                    {state.t("vs_prev"), 1.6, true, false}};
    for (const MonthlyReportCostRow &row : rows) {
        spec.rows << QList<QWidget *>{nameCell(row.label, row.link), numCell(row.amountLabel),
                                      numCell(row.pctLabel), new KMrBar(row.pct),
                                      new KMrDelta(row.delta, true)};
        // One flag per row, in row order: an amount of 0 or below is muted, anything above is not.
        spec.muted << !(row.amount > 0);
    }
    spec.minWidth = 520;
    auto *table = new KMrTable(std::move(spec));
    table->setObjectName(QStringLiteral("mr-expense-table"));
    views << table;
    // A second pass over the rows, so that all the split lists stand below the table. Rows without
    // a split add nothing.
    for (const MonthlyReportCostRow &row : rows) {
        const QList<MonthlyReportCostRow::Part> &splits = row.deptSplit;
        if (splits.isEmpty())
            continue;
        auto *splitBlock = new QWidget;
        splitBlock->setObjectName(QStringLiteral("mr-dept-split"));
        auto *box = new QVBoxLayout(splitBlock);
        box->setContentsMargins(0, 10, 0, 0);
        box->setSpacing(0);
        box->addWidget(text(row.label + QStringLiteral(" · ") + state.t("dept_split_label"),
                            monthly_report_type::kExpensesBoldPx, QFont::Bold, kInk));
        box->addSpacing(4);
        for (const MonthlyReportCostRow::Part &part : splits) {
            auto *line = new QWidget;
            auto *lineRow = new QHBoxLayout(line);
            lineRow->setContentsMargins(0, 2, 0, 2);
            lineRow->addWidget(
                text(part.label, monthly_report_type::kExpensesNormalPx, QFont::Normal, kGrey), 1);
            lineRow->addWidget(numCell(part.amountLabel));
            box->addWidget(line);
        }
        views << splitBlock;
    }
    // Documents, uploads and the personnel fields are all built by docs(), so without edit rights
    // none of them appears in this panel.
    if (state.canEdit()) {
        QWidget *documents = docs(state, openPdf);
        auto *host = column({documents});
        host->layout()->setContentsMargins(0, 14, 0, 0);
        views << host;
    }
    PanelOptions options;
    options.total = total(state.t("total"), block.totalLabel);
    options.link = block.link;
    options.seeAll = state.t("see_all");
    return panel(QStringLiteral("expenses"), state.t("block_expenses"), column(views), options);
}

// Two blocks, outsourcing and personnel, each with its document list and upload button. The
// personnel block also holds the cost fields, per person when the page has a breakdown and
// otherwise as one amount.
QWidget *mr::docs(KMonthlyReportState &state, const PdfOpener &openPdf)
{
    const MonthlyReportDocs &block = state.page()->docs;
    const std::optional<MonthlyReportPersonnel> &personnel = state.page()->personnel;
    const bool breakdown = personnel.has_value();
    auto *outsourcing =
        column({text(block.outsourcingLabel, monthly_report_type::kDocsOutsourcingBoldPx,
                     QFont::Bold, kInk),
                hint(state.t("outsourcing_auto_hint")),
                docList(state, block.outsourcing, openPdf, QStringLiteral("out")),
                uploadButton(state, QStringLiteral("upload-out"),
                             QStringLiteral("payable_mr_outsourcing"))},
               4);
    outsourcing->setObjectName(QStringLiteral("mr-docs-outsourcing"));
    outsourcing->layout()->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    QList<QWidget *> personnelViews{text(
        block.personnelLabel, monthly_report_type::kDocsPersonnelViewsBoldPx, QFont::Bold, kInk)};
    // The breakdown is dereferenced only in the branch where it exists.
    personnelViews << (breakdown ? personnelBreakdown(state, *personnel) : personnelManual(state));
    personnelViews << docList(state, block.personnel, openPdf, QStringLiteral("per"));
    personnelViews << uploadButton(state, QStringLiteral("upload-per"),
                                   QStringLiteral("payable_mr_personnel"));
    auto *personnelColumn = column(personnelViews, 4);
    personnelColumn->setObjectName(QStringLiteral("mr-docs-personnel"));
    personnelColumn->layout()->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("mr-docs"));
    auto *grid = new KMrGridLayout(host, 16, 16);
    // Two columns need at least 560 pixels and the single amount field. The breakdown stays in one
    // column at any width, as its table needs about 160 + 190 + 2 × 110 = 570 pixels even before
    // padding. `breakdown` is copied because the layout calls this on later resizes.
    grid->setFlexes([breakdown](int width) {
        return !breakdown && width >= 560 ? QList<double>{1.0, 1.0} : QList<double>{1.0};
    });
    grid->addWidget(outsourcing);
    grid->addWidget(personnelColumn);
    return host;
}
