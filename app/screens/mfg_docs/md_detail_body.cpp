// The invoice's body of the document page, and the blocks of both bodies that need the page
// (heading, date cells, the action bar).
#include "l10n/s.h"
#include "screens/mfg_docs/md_detail_blocks.h"
#include "screens/mfg_docs/md_detail_page.h"
#include "screens/mfg_docs/md_kit.h"
#include "screens/mfg_docs/md_views.h"
#include "screens/mfg_docs/mfg_docs_palette.h"
#include "screens/mfg_docs/mfg_docs_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mdbody {

// Least width the items table is laid out at; in a narrower place it scrolls instead of shrinking.
// Its six column weights add up to 21, so at 560 one unit is about 26 pixels before any padding.
constexpr int kItemsMinWidth = 560;

/// A tappable outlined box that shows a date and a calendar icon.
class DateCell final : public QAbstractButton {
public:
    // `shown` is the finished text, set once: the class has no setter, and the name `md-date-text`
    // is the handle to the label inside. Adding the label and the icon to the layout makes them
    // children of the cell, which deletes them with itself.
    explicit DateCell(const QString &shown)
    {
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(10, 8, 10, 8);
        QLabel *text = mdblocks::label(shown, mfg_docs_type::kDateCellTextMediumPx, QFont::Medium,
                                       mdpal::kInk, false);
        text->setObjectName(QStringLiteral("md-date-text"));
        row->addWidget(text, 1);
        row->addWidget(new KIconView(KIcons::named(QStringLiteral("calendar_today"), mdpal::kMuted),
                                     18, mdpal::kMuted));
    }
    // The constructor installs the layout, so `layout()` is not null here.
    [[nodiscard]] QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    // QAbstractButton leaves painting to its subclasses, so this override is required. It draws
    // only the box; the label and the icon are child widgets that paint themselves on top. The
    // border turns indigo with focus, which shows a keyboard user where they are.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kPaintBox(p, rect(), mdpal::kSurface, hasFocus() ? mdpal::kIndigo : mdpal::kCardLine, 6);
    }
};

// Gives a label the look of a link, but no behaviour: a click does something only once the label
// is wrapped in a `TapLabel`.
QLabel *link(const QString &text)
{
    QLabel *shown = mdblocks::label(text, mfg_docs_type::kLinkShownMediumPx, QFont::Medium,
                                    mdpal::kLink, false);
    // Works on a copy of the label's font, so the size and weight set by `label()` stay and only
    // the underline is added.
    QFont font = shown->font();
    font.setUnderline(true);
    shown->setFont(font);
    shown->setCursor(Qt::PointingHandCursor);
    return shown;
}

/// A label that runs `onTap` when clicked.
class TapLabel final : public QWidget {
public:
    // Takes `label` over through the layout, so it must not belong to another place. With zero
    // margins the clickable area is the label's own cell and nothing around it.
    TapLabel(QLabel *label, std::function<void()> onTap) : m_onTap(std::move(onTap))
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(label);
        setCursor(Qt::PointingHandCursor);
    }
    // Runs the callback without needing a mouse event; an empty callback makes it do nothing.
    void tap()
    {
        if (m_onTap)
            m_onTap();
    }

protected:
    // Acts on the release, not on the press: a press that is dragged off the widget and released
    // outside `rect()` is dropped, as with an ordinary button. Buttons other than the left one are
    // ignored.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && event->button() == Qt::LeftButton)
            tap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace mdbody

// Builds the heading as two columns: the title and subtitle on the left take all spare width, the
// badge and its small lines on the right keep their natural width. The row comes back without a
// parent; adding it to the body's layout gives it an owner.
QWidget *MdDetailPage::head(const MdDocumentPage &doc, const QString &title,
                            const QString &subtitle)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("md-head"));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    QLabel *titleLabel = mdblocks::label(title, mfg_docs_type::kHeadTitleLabelExtraBoldPx,
                                         QFont::ExtraBold, mdpal::kInk);
    titleLabel->setObjectName(QStringLiteral("md-head-title"));
    // Lets the user select and copy the title, which for an invoice is its number.
    titleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    left->addWidget(titleLabel);
    QLabel *sub =
        mdblocks::label(subtitle, mfg_docs_type::kHeadSubNormalPx, QFont::Normal, mdpal::kSlate);
    sub->setObjectName(QStringLiteral("md-head-subtitle"));
    left->addWidget(sub);
    h->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    const QString &group = doc.group;
    // Most documents are labelled by their group, with a key made of kind and group: kind `inv`
    // and group `review` would give `md_inv_g_review`. The canceled and deleted groups show the
    // text of the exact status instead. The badge itself receives the group in both cases.
    const QString label =
        (group == QLatin1String("canceled") || group == QLatin1String("deleted"))
            ? mddetail::statusText(m_kind, doc.status)
            : S::t(QStringLiteral("md_") + m_kind + QStringLiteral("_g_") + group);
    auto *badge = mdBadge(m_kind, group, label);
    badge->setObjectName(QStringLiteral("md-head-badge"));
    right->addWidget(badge, 0, Qt::AlignRight);
    const QString &substatus = doc.substatus;
    // The spacing is added together with the line, so a document without a substatus leaves no gap
    // under the badge. The send-due line below follows the same pattern.
    if (!substatus.isEmpty()) {
        right->addSpacing(KTheme::kSpaceXs);
        QLabel *shown =
            mdblocks::label(mddetail::statusText(m_kind, substatus),
                            mfg_docs_type::kHeadShownNormalPx, QFont::Normal, mdpal::kSubstatus);
        shown->setObjectName(QStringLiteral("md-head-substatus"));
        right->addWidget(shown, 0, Qt::AlignRight);
    }
    const QString &sendDue = doc.sendDue;
    if (!sendDue.isEmpty()) {
        right->addSpacing(2);
        QLabel *shown =
            mdblocks::label(S::f(QStringLiteral("md_send_due"), {{QStringLiteral("d"), sendDue}}),
                            mfg_docs_type::kHeadShownNormalPx, QFont::Normal, mdpal::kSubstatus);
        shown->setObjectName(QStringLiteral("md-head-send-due"));
        right->addWidget(shown, 0, Qt::AlignRight);
    }
    // Takes up the spare height, so the badge stays level with the top of the title when the title
    // wraps to several lines.
    right->addStretch(1);
    h->addLayout(right);
    return row;
}

// Shows the date the page holds for `key` at the time of the call. The cell is filed in
// `m_dateCells` under the same key that its object name ends with, so a key should appear once in
// a body.
QWidget *MdDetailPage::dateInput(const QString &key)
{
    auto *cell = new mdbody::DateCell(mddetail::shownDate(date(key)));
    cell->setObjectName(QStringLiteral("md-date-") + key);
    // `key` is captured by value because the click comes long after the caller's string is gone.
    // With the page as context object, the connection ends when the page does.
    connect(cell, &QAbstractButton::clicked, this,
            [this, key] { runTask(pickDate(key), "picking a document date"); });
    m_dateCells.insert(key, cell);
    return cell;
}

// Puts the buttons in one bar in list order, wrapping to further lines when the width runs out.
// The flow layout makes the bar their parent, so the list can be dropped afterwards.
QWidget *MdDetailPage::actionsBar(const QList<QWidget *> &buttons)
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("md-actions"));
    auto *flow = new KFlowLayout(bar, 8, 8);
    flow->setContentsMargins(0, 14, 0, 4);
    for (QWidget *button : buttons)
        flow->addWidget(button);
    return bar;
}

// Collects the buttons in the order they appear: the PDF, the workbook for an invoice, then one
// button for each status step in `doc.actions`. The buttons have no parent yet; `actionsBar` gives
// them one. `number` is copied into the callbacks, which outlive this call, and names the files to
// be opened.
QList<QWidget *> MdDetailPage::commonActions(const MdDocumentPage &doc, const QString &number)
{
    QList<QWidget *> buttons;
    auto *pdf = new MdButton(
        S::t(QStringLiteral("md_pdf")), QStringLiteral("picture_as_pdf"),
        [this, number] {
            // The query is put together at the click, so it carries the kind and id the page has
            // at that moment. The id travels as a decimal string, not as a JSON number.
            kjson::Object query;
            query["doc"] = kjson::jstr(m_kind);
            query["op"] = "pdf";
            query["id"] = kjson::jstr(QString::number(m_id));
            runTask(mdkit::openFile(this, number + QStringLiteral(".pdf"), query, number),
                    "showing a document's PDF");
        },
        QStringLiteral("secondary"), true, true);
    pdf->setObjectName(QStringLiteral("md-detail-pdf"));
    buttons << pdf;
    // The workbook exists for invoices only, which is why its query can name `inv` directly while
    // the PDF query takes the kind from the page.
    if (isInvoice()) {
        auto *excel = new MdButton(
            S::t(QStringLiteral("md_excel")), QStringLiteral("grid_on"),
            [this, number] {
                kjson::Object query;
                query["doc"] = "inv";
                query["op"] = "xlsx";
                query["id"] = kjson::jstr(QString::number(m_id));
                runTask(mdkit::openFile(this, mddetail::excelName(number), query, number),
                        "saving an invoice's workbook");
            },
            QStringLiteral("secondary"), true, true);
        excel->setObjectName(QStringLiteral("md-detail-excel"));
        buttons << excel;
    }
    // The document itself lists the steps that can be taken; no rule about which status may follow
    // which is repeated here. An empty list leaves just the file buttons.
    for (const MdDocumentAction &action : doc.actions) {
        const QString &to = action.to;
        // Built once and shared by later calls. A target status without an entry still gets a
        // button, with the neutral icon given as the default of `value()` below. A new status
        // therefore needs a text key first of all, and an entry here only for its own icon.
        static const QHash<QString, QString> icons{
            {QStringLiteral("editing"), QStringLiteral("edit")},
            {QStringLiteral("draft"), QStringLiteral("edit")},
            {QStringLiteral("review"), QStringLiteral("arrow_forward")},
            {QStringLiteral("office_review"), QStringLiteral("arrow_forward")},
            {QStringLiteral("director_review"), QStringLiteral("person_outline")},
            {QStringLiteral("approved"), QStringLiteral("check")},
            {QStringLiteral("published"), QStringLiteral("share")},
            {QStringLiteral("sent"), QStringLiteral("send")},
            {QStringLiteral("returned"), QStringLiteral("undo")},
            {QStringLiteral("canceled"), QStringLiteral("block")},
            {QStringLiteral("deleted"), QStringLiteral("delete_outline")},
        };
        // The target status forms both the text key and the object name: for kind `inv` and target
        // `sent` they are `md_inv_to_sent` and `md-to-sent`. The whole action is copied into the
        // callback, since `doc` need not live until the click.
        auto *button = new MdButton(
            S::t(QStringLiteral("md_") + m_kind + QStringLiteral("_to_") + to),
            icons.value(to, QStringLiteral("radio_button_unchecked")),
            [this, action] { runTask(transition(action), "changing a document's status"); },
            action.tone, false, true);
        button->setObjectName(QStringLiteral("md-to-") + to);
        const bool director = action.needsDirector;
        const bool section1 = action.needsSection1;
        // Marks a step that needs a certain approval with a small trailing icon and a tooltip. If
        // both flags are set, the director's mark wins and the other is not shown on the button.
        if (director || section1) {
            const QString icon =
                director ? QStringLiteral("admin_panel_settings") : QStringLiteral("approval");
            // The icon takes the foreground colour of the button's own tone, so it matches the
            // caption on each kind of button.
            const QColor tone = mdButtonTone(action.tone, false).fg;
            button->setTrailing(new KIconView(KIcons::named(icon, tone), 14, tone));
            // Qt shows a tooltip that looks like markup as rich text. Escaping makes such
            // characters appear as typed; the other tooltips here do the same.
            button->setToolTip(S::t(director ? QStringLiteral("md_needs_director")
                                             : QStringLiteral("md_needs_section1"))
                                   .toHtmlEscaped());
        }
        buttons << busyButton(button);
    }
    return buttons;
}

// Works in two modes with different sources: the read-only text comes from the document's
// `fields`, the combo box from `m_sendMethod`, the page's own current choice. A change in the box
// goes back through `setSendMethod`.
QWidget *MdDetailPage::sendMethodCell(bool editable, const MdDocumentFields &fields)
{
    static const QList<std::pair<QString, QString>> methods{
        {QStringLiteral("portal"), QStringLiteral("md_sm_portal")},
        {QStringLiteral("email"), QStringLiteral("md_sm_email")},
        {QStringLiteral("fax"), QStringLiteral("md_sm_fax")},
        {QStringLiteral("mail"), QStringLiteral("md_sm_mail")},
    };
    if (!editable) {
        const QString &held = fields.sendMethod;
        // Starts from the raw value, so a method outside the list is shown as it is: `fax` becomes
        // the text of `md_sm_fax`, while an unlisted `courier` stays `courier`. An empty method
        // ends up as the dash of `value()`.
        QString shown = held;
        for (const auto &[value, key] : methods) {
            if (value == held)
                shown = S::t(key);
        }
        QLabel *label = mdblocks::value(shown);
        label->setObjectName(QStringLiteral("md-send-method-text"));
        return label;
    }
    auto *box = new QComboBox;
    box->setObjectName(QStringLiteral("md-send-method"));
    bool known = false;
    for (const auto &[value, key] : methods)
        known = known || value == m_sendMethod;
    // A method the four do not name stays what is shown (and saved) until another is chosen.
    if (!known)
        box->addItem(m_sendMethod, m_sendMethod);
    for (const auto &[value, key] : methods)
        box->addItem(S::t(key), value);
    // The entry added above for an unlisted method means there is a match to select. Selecting
    // happens before the signal is connected, so building the box does not report a change to the
    // page.
    box->setCurrentIndex(box->findData(m_sendMethod));
    connect(box, &QComboBox::currentIndexChanged, this, [this, box](int index) {
        // Index -1 means that nothing is selected, and is passed on as an empty method.
        setSendMethod(index < 0 ? QString() : box->itemData(index).toString());
    });
    return box;
}

// Builds the table of delivery notes on the invoice. An editable invoice gets a fourth column with
// a remove button. The head and each note's line share one `flex` list, and each must have as many
// cells as the list has weights, or the columns no longer line up.
QWidget *MdDetailPage::invoiceNotes(const QList<MdDocumentNote> &dns, bool editable)
{
    QList<int> flex{5, 4, 3};
    // A negative weight is a fixed width, here 44 pixels for the remove button. With 524 pixels
    // and no padding, 480 remain for the 12 units, so the columns get 200, 160, 120 and 44.
    if (editable)
        flex << -44;
    const auto headCell = [](const QString &key, bool right = false) {
        QLabel *shown = mdblocks::label(S::t(key), mfg_docs_type::kInvoiceNotesShownDemiBoldPx,
                                        QFont::DemiBold, mdpal::kCaption, false);
        if (right)
            shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return shown;
    };
    QList<QWidget *> headCells{headCell(QStringLiteral("md_c_dn_no")),
                               headCell(QStringLiteral("md_c_delivery")),
                               headCell(QStringLiteral("md_c_total"), true)};
    // An empty cell stands above the remove buttons, keeping the head's cell count equal to that
    // of the note lines.
    if (editable)
        headCells << new QWidget;
    QWidget *headLine = mdblocks::tableLine(headCells, flex, true);
    headLine->setObjectName(QStringLiteral("md-dns-head"));
    QList<QWidget *> lines{headLine};
    for (const MdDocumentNote &dn : dns) {
        // The id is copied out of the loop's reference so that the callbacks below hold a plain
        // number and do not depend on the list.
        const qint64 dnId = dn.id;
        auto *number = new mdbody::TapLabel(mdbody::link(dn.number), [this, dnId] {
            runTask(openDn(dnId), "opening a delivery note of an invoice");
        });
        number->setObjectName(QStringLiteral("md-dn-open-%1").arg(dnId));
        QLabel *total =
            mdblocks::label(mdkit::yen(dn.total), mfg_docs_type::kInvoiceNotesTotalNormalPx,
                            QFont::Normal, mdpal::kInk, false);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QList<QWidget *> cells{number,
                               mdblocks::label(mddetail::shownDate(dn.date),
                                               mfg_docs_type::kInvoiceNotesCellsNormalPx,
                                               QFont::Normal, mdpal::kInk, false),
                               total};
        if (editable) {
            // The button has no caption, only an icon, so the tooltip is what tells the user its
            // purpose.
            auto *remove = new MdButton(
                QString(), QStringLiteral("close"),
                [this, dnId] { runTask(unlinkDn(dnId), "taking a note off an invoice"); },
                KToneKind::Danger, true, true);
            remove->setObjectName(QStringLiteral("md-dn-unlink-%1").arg(dnId));
            remove->setToolTip(S::t(QStringLiteral("md_unlink_title")).toHtmlEscaped());
            // The button sits in a holder whose stretch pushes it to the right edge of the fixed
            // column and keeps it from being widened.
            auto *holder = new QWidget;
            auto *right = new QHBoxLayout(holder);
            right->setContentsMargins(0, 0, 0, 0);
            right->addStretch(1);
            right->addWidget(remove);
            cells << holder;
        }
        lines << mdblocks::tableLine(cells, flex, false);
    }
    // The message is added as a line of its own, not through `tableLine`, so it spans the whole
    // width instead of one column. The head stays above it.
    if (dns.isEmpty()) {
        QLabel *none =
            mdblocks::label(S::t(QStringLiteral("md_no_dns")),
                            mfg_docs_type::kInvoiceNotesNoneNormalPx, QFont::Normal, mdpal::kMuted);
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(0, 12, 0, 12);
        lines << none;
    }
    return mdblocks::tableBox(lines, QStringLiteral("md-dns"));
}

// Builds the read-only table of items. The weights, the heads and the cells of each item follow
// the same order of six columns, so a column has to be added or moved in all three. The quantity
// is text already and is shown unchanged; price and amount are formatted as yen.
QWidget *MdDetailPage::invoiceItems(const QList<MdDocumentItem> &items)
{
    const QList<int> flex{3, 4, 6, 2, 3, 3};
    // Cells do not wrap, which keeps each item on one text line. The 6 pixels on the right
    // separate a right-aligned number from the column after it.
    const auto cell = [](const QString &text, bool right, qreal px, const QColor &color,
                         QFont::Weight weight = QFont::Normal) {
        QLabel *shown = mdblocks::label(text, px, weight, color, false);
        shown->setContentsMargins(0, 0, 6, 0);
        if (right)
            shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return shown;
    };
    QList<QWidget *> headCells;
    const QStringList heads{"md_c_delivery", "md_c_dn_no", "md_i_name",
                            "md_i_qty",      "md_i_price", "md_i_amount"};
    // Columns from index 3 on (quantity, price, amount) are right-aligned, matching the `true`
    // passed for the same cells of each item. Moving a column may mean changing this bound.
    for (int i = 0; i < heads.size(); ++i)
        headCells << cell(S::t(heads[i]), i >= 3, 12, mdpal::kCaption, QFont::DemiBold);
    QList<QWidget *> lines{mdblocks::tableLine(headCells, flex, true)};
    for (const MdDocumentItem &item : items) {
        lines << mdblocks::tableLine(
            {cell(mddetail::shownDate(item.date), false, 12, mdpal::kMuted),
             cell(item.noteNumber, false, 12, mdpal::kInk), cell(item.name, false, 13, mdpal::kInk),
             cell(item.qty, true, 13, mdpal::kInk),
             cell(mdkit::yen(item.priceYen), true, 13, mdpal::kInk),
             cell(mdkit::yen(item.amount), true, 13, mdpal::kInk)},
            flex, false);
    }
    if (items.isEmpty()) {
        QLabel *none =
            mdblocks::label(S::t(QStringLiteral("md_items_empty")),
                            mfg_docs_type::kInvoiceItemsNoneNormalPx, QFont::Normal, mdpal::kMuted);
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(0, 12, 0, 12);
        lines << none;
    }
    QWidget *table = mdblocks::tableBox(lines, QStringLiteral("md-items-table"));
    // In a place 400 pixels wide the table is still laid out at 560, and the remaining 160 are
    // reached by scrolling sideways.
    auto *scroll = new mdblocks::SideScroll(table, mdbody::kItemsMinWidth);
    scroll->setObjectName(QStringLiteral("md-items"));
    return scroll;
}

// Builds the picker of notes that can be added, with its button. The two share no direct link: the
// picker stores its choice with `setChosenDn`, and the button calls `addDn()` without an argument.
QWidget *MdDetailPage::addRow(const QList<MdDocumentNote> &addable)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("md-add-row"));
    auto *flow = new KFlowLayout(row, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    auto *pick = new QComboBox;
    pick->setObjectName(QStringLiteral("md-add-dn-pick"));
    pick->setMinimumWidth(220);
    pick->setMaximumWidth(460);
    // The box grows with its longest entry, but the limits above keep it between 220 and 460
    // pixels, so a long label cannot stretch the row.
    pick->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const MdDocumentNote &dn : addable) {
        // An entry reads number, then date and total in full-width brackets. A note `N-7` whose
        // date gives no text becomes `N-7（— / total）`. If the note comes from another invoice,
        // that invoice is named after the brackets.
        QString when = mdkit::date(dn.date, S::lang());
        if (when.isEmpty())
            when = QStringLiteral("—");
        QString label = dn.number + QStringLiteral("（") + when + QStringLiteral(" / ") +
                        mdkit::yen(dn.total) + QStringLiteral("）");
        if (!dn.fromInvoice.isEmpty())
            label += u' ' +
                     S::f(QStringLiteral("md_moved_from"), {{QStringLiteral("n"), dn.fromInvoice}});
        // The id is stored as the item's data and read back with `toLongLong()`; the label is for
        // display only, so its wording can change freely.
        pick->addItem(label, dn.id);
    }
    // Qt selects the first entry as soon as a box is filled. This line replaces that with the
    // page's choice, or with no selection when `findData` returns -1, so the user does not add a
    // note they never picked. Being ahead of the connection, it leaves `m_chosenDn` untouched.
    pick->setCurrentIndex(pick->findData(m_chosenDn));
    connect(pick, &QComboBox::currentIndexChanged, this, [this, pick](int index) {
        // An id of 0 stands for no choice.
        setChosenDn(index < 0 ? 0 : pick->itemData(index).toLongLong());
    });
    flow->addWidget(pick);
    auto *add = new MdButton(
        S::t(QStringLiteral("md_add_dn")), QStringLiteral("add"),
        [this] { runTask(addDn(), "adding a delivery note to an invoice"); },
        QStringLiteral("primary"), true, true);
    add->setObjectName(QStringLiteral("md-add-dn"));
    flow->addWidget(busyButton(add));
    return row;
}

// Returns one of two buttons. If the step carries a reason in `block`, the button has a lock, an
// empty callback and the reason as its tooltip; the caller supplies its caption. Otherwise the
// button names the status the document would return to and starts the restore.
QWidget *MdDetailPage::restoreButton(const MdDocumentStep &restoreTo, const QString &blockedText)
{
    const QString &block = restoreTo.block;
    if (!block.isEmpty()) {
        auto *blocked = new MdButton(blockedText, QStringLiteral("lock"), {},
                                     QStringLiteral("secondary"), true, true);
        blocked->setObjectName(QStringLiteral("md-restore-blocked"));
        blocked->setToolTip(block.toHtmlEscaped());
        return blocked;
    }
    auto *restoring = new MdButton(
        S::f(QStringLiteral("md_restore"),
             {{QStringLiteral("st"), mddetail::statusText(m_kind, restoreTo.to)}}),
        QStringLiteral("restore"),
        [this, restoreTo] { runTask(restore(restoreTo), "restoring a document"); },
        KToneKind::Success, true, true);
    restoring->setObjectName(QStringLiteral("md-restore"));
    return busyButton(restoring);
}

// Adds the last two sections of a body: the remarks, with the save button when editable, and the
// history, which is shown in both modes. `what` is kept as a bare pointer by the save button's
// callback, so it must point to text that outlives the button, such as a string literal.
void MdDetailPage::remarksAndHistory(QVBoxLayout *column, const MdDocumentPage &doc, bool editable,
                                     const QString &saveText, const char *what)
{
    column->addWidget(mdblocks::section(S::t(QStringLiteral("md_remarks"))));
    if (editable) {
        // The editor starts from the text the page holds, not from `doc.remarks`, so edits the
        // page already has are shown again when the body is built anew.
        auto *remarks = new QPlainTextEdit(text(QStringLiteral("remarks")));
        remarks->setObjectName(QStringLiteral("md-remarks"));
        const QFontMetrics fm(remarks->font());
        // Keeps the editor between two and five text lines high, plus 14 pixels: with a line
        // spacing of 17 that is 48 to 99. Longer remarks scroll inside it.
        remarks->setMinimumHeight(fm.lineSpacing() * 2 + 14);
        remarks->setMaximumHeight(fm.lineSpacing() * 5 + 14);
        // Passes on each change as it is made, so the page has the current text when saving
        // starts. The initial text was set by the constructor, before this connection, and is not
        // reported.
        connect(remarks, &QPlainTextEdit::textChanged, this,
                [this, remarks] { setText(QStringLiteral("remarks"), remarks->toPlainText()); });
        column->addWidget(remarks);
        column->addWidget(mdblocks::gap(8));
        auto *saving = new MdButton(
            saveText, QStringLiteral("save"), [this, what] { runTask(save(), what); },
            QStringLiteral("primary"), false, false);
        saving->setObjectName(QStringLiteral("md-save"));
        // The stretch after the button keeps it at its natural width on the left instead of
        // filling the column.
        auto *left = new QHBoxLayout;
        left->addWidget(busyButton(saving));
        left->addStretch(1);
        column->addLayout(left);
    } else {
        const QString &remarks = doc.remarks;
        QLabel *shown = mdblocks::label(remarks.isEmpty() ? QStringLiteral("—") : remarks,
                                        mfg_docs_type::kRemarksAndHistoryShownNormalPx,
                                        QFont::Normal, mdpal::kMuted);
        shown->setObjectName(QStringLiteral("md-remarks-text"));
        column->addWidget(shown);
    }
    column->addWidget(mdblocks::section(S::t(QStringLiteral("md_history"))));
    column->addWidget(mdblocks::history(doc.history));
}

// Appends the invoice's blocks to `host` from top to bottom, so the order of the statements is the
// order on the screen. Nothing already in the column is removed. The references into `doc` are
// used only during the call; callbacks that live longer take copies.
void MdDetailPage::buildInvoiceBody(QWidget *host, const MdDocumentPage &doc)
{
    // The cast is unchecked: `host` must come with a QVBoxLayout already installed.
    auto *column = static_cast<QVBoxLayout *>(host->layout());
    const bool editable = doc.editable;
    const QString &number = doc.number;
    const MdDocumentFields &fields = doc.fields;
    const MdDocumentTotals &totals = doc.totals;
    const QList<MdDocumentAction> &actions = doc.actions;

    column->addWidget(head(doc, number, mddetail::customerLine(doc, S::lang())));
    // `returnNote` gives null for a document without a return, and a null widget must not reach
    // the layout.
    if (QWidget *note = mdblocks::returnNote(doc.lastReturned))
        column->addWidget(note);
    if (doc.customerAccess.present) {
        column->addWidget(mdblocks::section(S::t(QStringLiteral("mia_title"))));
        auto *view = new MdInvoiceAccess(doc.customerAccess, true);
        view->setObjectName(QStringLiteral("md-access"));
        column->addWidget(view);
    }
    if (doc.status != QLatin1String("draft")) {
        // The chain is asked for first and the heading added only if there is one, so no heading
        // stands without seals beneath it. A draft shows neither.
        if (QWidget *seals = mdblocks::sealChain(doc.seals)) {
            column->addWidget(mdblocks::section(S::t(QStringLiteral("md_approval"))));
            column->addWidget(seals);
        }
    }

    QList<QWidget *> buttons = commonActions(doc, number);
    // The restore button and the two tools for a canceled invoice depend on separate parts of the
    // document, so either can appear without the other. They follow the common buttons in the same
    // bar.
    if (doc.restore)
        buttons << restoreButton(*doc.restore, S::t(QStringLiteral("md_restore_blocked_inv")));
    if (doc.canceledTools) {
        auto *regen = new MdButton(
            S::t(QStringLiteral("md_regen")), QStringLiteral("refresh"),
            [this] { runTask(regenerate(), "recreating an invoice"); }, QStringLiteral("primary"),
            false, true);
        regen->setObjectName(QStringLiteral("md-detail-regen"));
        buttons << busyButton(regen);
        auto *remove = new MdButton(
            S::t(QStringLiteral("md_delete")), QStringLiteral("delete"),
            [this] { runTask(deleteInvoice(), "deleting an invoice"); }, KToneKind::Danger, true,
            true);
        remove->setObjectName(QStringLiteral("md-detail-delete"));
        buttons << busyButton(remove);
    }
    column->addWidget(actionsBar(buttons));

    // Gathers the needs of all actions, so each hint appears once however many buttons carry its
    // icon. If one step needs the director and another section 1, both hints are shown.
    bool director = false;
    bool section1 = false;
    for (const MdDocumentAction &action : actions) {
        director = director || action.needsDirector;
        section1 = section1 || action.needsSection1;
    }
    if (director || section1) {
        auto *hints = new QWidget;
        hints->setObjectName(QStringLiteral("md-approval-hints"));
        auto *flow = new KFlowLayout(hints, 12, 4);
        flow->setContentsMargins(0, 0, 0, 0);
        // Puts icon and text into one widget, so the flow layout moves them to the next line
        // together and never separates them. The icons are the same as those on the action
        // buttons, which makes this row their legend.
        const auto hint = [flow](const QString &icon, const QString &key) {
            auto *pair = new QWidget;
            auto *h = new QHBoxLayout(pair);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(KTheme::kSpaceXs);
            h->addWidget(new KIconView(KIcons::named(icon, mdpal::kMuted), 14, mdpal::kMuted));
            h->addWidget(mdblocks::label(S::t(key), mfg_docs_type::kBuildInvoiceBodyNormalPx,
                                         QFont::Normal, mdpal::kMuted, false));
            flow->addWidget(pair);
        };
        if (director)
            hint(QStringLiteral("admin_panel_settings"), QStringLiteral("md_needs_director"));
        if (section1)
            hint(QStringLiteral("approval"), QStringLiteral("md_needs_section1"));
        column->addWidget(hints);
    }
    column->addWidget(mdblocks::gap(8));

    // Four fields in three columns: the fourth starts a second line. In a narrow place the grid
    // falls back to a single column.
    column->addWidget(mdblocks::grid(
        {mdblocks::field(S::t(QStringLiteral("md_l_cust_code")),
                         mdblocks::value(fields.customerCode)),
         mdblocks::field(S::t(QStringLiteral("md_l_reg")),
                         mdblocks::value(fields.registrationNumber)),
         mdblocks::field(
             S::t(QStringLiteral("md_l_period")),
             mdblocks::value(fields.periodStart + QStringLiteral(" 〜 ") + fields.periodEnd)),
         mdblocks::field(S::t(QStringLiteral("md_l_dn_count")),
                         mdblocks::value(S::f(QStringLiteral("md_count_unit"),
                                              {{QStringLiteral("n"), fields.dnCount}})))},
        3, {}, QStringLiteral("md-inv-fields")));
    column->addWidget(mdblocks::gap(12));
    // Picks the clickable cell, which reads the page's own date by `key`, or plain text made from
    // the document's `held`. The return type is written out because the branches return different
    // pointer types. It captures by reference, so it must not be kept beyond this method.
    const auto dateOrValue = [&](const QString &key, const QString &held) -> QWidget * {
        if (editable)
            return dateInput(key);
        return mdblocks::value(mdkit::date(held, S::lang()));
    };
    column->addWidget(mdblocks::grid(
        {mdblocks::field(S::t(QStringLiteral("md_l_inv_issue")),
                         dateOrValue(QStringLiteral("issue_date"), fields.issueDate)),
         mdblocks::field(S::t(QStringLiteral("md_l_due")),
                         dateOrValue(QStringLiteral("due_date"), fields.dueDate)),
         mdblocks::field(S::t(QStringLiteral("md_l_send_method")),
                         sendMethodCell(editable, fields))},
        3, {}, QStringLiteral("md-inv-dates")));
    // The note is about unsaved changes, so it appears only where fields can be edited and a
    // status button is there to press as well.
    if (editable && !actions.isEmpty()) {
        column->addWidget(mdblocks::gap(6));
        column->addWidget(mdblocks::label(S::t(QStringLiteral("md_unsaved_note")),
                                          mfg_docs_type::kBuildInvoiceBodyNormalPx, QFont::Normal,
                                          mdpal::kMuted));
    }

    const QList<MdDocumentNote> &dns = doc.dns;
    // The count is that of the list shown below. The section stays for an empty list, where the
    // table shows its message instead.
    column->addWidget(mdblocks::section(
        S::f(QStringLiteral("md_target_dns"), {{QStringLiteral("n"), dns.size()}})));
    column->addWidget(invoiceNotes(dns, editable));
    // Depends only on whether there are notes to add; an empty list leaves out the picker and its
    // gap.
    if (!doc.addableDns.isEmpty()) {
        column->addWidget(mdblocks::gap(8));
        column->addWidget(addRow(doc.addableDns));
    }

    column->addWidget(mdblocks::section(S::t(QStringLiteral("md_inv_items"))));
    column->addWidget(invoiceItems(doc.items));
    column->addWidget(mdblocks::gap(10));

    // The amounts are taken from the document as they are, with no sum made here. What is typed
    // into the adjustment fields below goes to `setText` and does not alter these rows directly.
    QList<std::tuple<QString, QString, bool>> rows;
    rows.append({S::t(QStringLiteral("md_subtotal")), mdkit::yen(totals.subtotal), false});
    rows.append({S::f(QStringLiteral("md_tax"), {{QStringLiteral("r"), totals.taxRate}}),
                 mdkit::yen(totals.tax), false});
    const double adjustment = totals.adjustment;
    // An adjustment gets its own row only in the read-only view and only if it is not zero; an
    // editable invoice has the input row below instead. A note is added to the caption in
    // full-width brackets. Negative amounts pass the test too.
    if (!editable && adjustment != 0) {
        QString caption = S::t(QStringLiteral("md_adjust"));
        const QString &why = totals.adjustmentNote;
        if (!why.isEmpty())
            caption += QStringLiteral("（") + why + QStringLiteral("）");
        rows.append({caption, mdkit::yen(adjustment), false});
    }
    rows.append({S::t(QStringLiteral("md_grand")), mdkit::yen(totals.total), true});
    column->addWidget(mdblocks::totals(rows));

    if (editable) {
        auto *outer = new QWidget;
        outer->setObjectName(QStringLiteral("md-adjust"));
        auto *align = new QHBoxLayout(outer);
        align->setContentsMargins(0, 8, 0, 0);
        align->addStretch(1);
        auto *box = new QWidget;
        // The box and the stretch before it share the width, but the box stops at 360 pixels. The
        // rest goes to the stretch, which keeps the fields at the right, under the totals.
        box->setMaximumWidth(360);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(KTheme::kSpaceS);
        h->addWidget(mdblocks::label(S::t(QStringLiteral("md_adjust")),
                                     mfg_docs_type::kBuildInvoiceBodyDemiBoldPx, QFont::DemiBold,
                                     mdpal::kInk, false));
        auto *why = new QLineEdit(text(QStringLiteral("adjustment_note")));
        why->setObjectName(QStringLiteral("md-adjust-note"));
        why->setPlaceholderText(S::t(QStringLiteral("md_adjust_reason")));
        // `textEdited` fires only for the user's typing, not when code sets the text, so filling
        // the field from the page does not echo back.
        connect(why, &QLineEdit::textEdited, this,
                [this](const QString &t) { setText(QStringLiteral("adjustment_note"), t); });
        h->addWidget(why, 1);
        auto *amount = new QLineEdit(text(QStringLiteral("adjustment_amount")));
        amount->setObjectName(QStringLiteral("md-adjust-amount"));
        amount->setFixedWidth(100);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The hint only suggests a suitable on-screen keyboard. The amount is handed to `setText`
        // as typed, as text and not as a number.
        amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(amount, &QLineEdit::textEdited, this,
                [this](const QString &t) { setText(QStringLiteral("adjustment_amount"), t); });
        h->addWidget(amount);
        align->addWidget(box, 1);
        column->addWidget(outer);
    }

    // The string literal meets the lifetime that the save button's callback needs.
    remarksAndHistory(column, doc, editable, S::t(QStringLiteral("md_save_inv")),
                      "saving an invoice");
}
