// The view of the generate tab: the candidates card, the manual card and the month dialog.
#include "l10n/s.h"
#include "screens/mfg_docs/md_generate_pane.h"
#include "screens/mfg_docs/md_kit.h"
#include "screens/mfg_docs/md_list_parts.h"
#include "screens/mfg_docs/md_views.h"
#include "screens/mfg_docs/mfg_docs_palette.h"
#include "screens/mfg_docs/mfg_docs_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace mdgen {

constexpr int kTableFrom = 760;
// Stretch weights of the seven candidate columns: client, code, closing day, period, dnCount,
// total and button. The header and the body rows share this list, which is what lines their
// columns up. The weights sum to 22, so the client column gets 5/22 of the width left after
// margins and spacing. A new column needs a weight here and a cell in both the header and the
// rows, and if it stands before the total, the endFrom of 5 passed to row() moves too.
const QList<int> kCandidateFlex{5, 3, 2, 5, 2, 3, 2};

// Labels here show names and codes that come from data, so the format is forced to plain text: a
// client called "<b>A</b>" appears with its brackets instead of turning bold. Table cells pass
// false for `wrap` to stay on one line; free-standing notes keep the default and wrap.
QLabel *plain(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
              bool wrap = true)
{
    auto *shown = new KKitLabel(text, px, weight, color);
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(wrap);
    return shown;
}

/// A light framed card, painted (a style sheet would reset the palettes of the labels inside).
QFrame *card()
{
    return new KPaintedBox(mdpal::kSurface, mdpal::kCardLine, 1, 10);
}

/// A line of a table, with a light fill for the header.
class Line final : public QWidget {
public:
    explicit Line(bool head) : m_head(head) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Body lines paint nothing, so the box behind them shows through; the header alone gets a
        // fill.
        if (!m_head)
            return;
        QPainter p(this);
        p.fillRect(rect(), mdpal::kLineHead);
    }

private:
    bool m_head;
};

// A one-pixel separator, coloured through its own palette for the same reason that card() is
// painted. Without autoFillBackground the Window colour set below would not be drawn.
QWidget *rule()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, mdpal::kCardLine);
    line->setPalette(pal);
    return line;
}

// Builds one table line whose column widths depend on `flex` alone, so separate lines with the
// same weights align like a grid. Cells from index `endFrom` on sit at the right: with 5 and seven
// cells, these are cells 5 and 6. An `endFrom` equal to the cell count aligns nothing to the
// right. The line takes the cells over as children and is returned without a parent, for the
// caller to place.
QWidget *row(const QList<QWidget *> &cells, const QList<int> &flex, bool head, int endFrom)
{
    auto *line = new Line(head);
    auto *h = new QHBoxLayout(line);
    h->setContentsMargins(10, 8, 10, 8);
    h->setSpacing(KTheme::kSpaceS);
    for (int i = 0; i < cells.size(); ++i) {
        QWidget *cell = cells[i];
        QSizePolicy policy = cell->sizePolicy();
        // Ignored takes the cell's size hint out of the width calculation. With any hint counted,
        // a long client name would widen its column in one line and break the alignment with the
        // lines above and below.
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        cell->setSizePolicy(policy);
        // The text is aligned inside the label here, while the layout flag below moves the whole
        // cell to the right end of its column. Buttons and other cells that are not labels need
        // just the second.
        if (auto *label = qobject_cast<QLabel *>(cell); label && i >= endFrom)
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A column with no weight in `flex` falls back to 1. The empty alignment lets a cell fill
        // its column, whereas AlignRight shrinks it to its own hint.
        h->addWidget(cell, flex.value(i, 1), i >= endFrom ? Qt::AlignRight : Qt::Alignment());
    }
    return line;
}

// Stacks the lines in a framed card with a separator before each line but the first, so three
// lines get two separators. `key` becomes the object name of the box.
QWidget *boxOf(const QList<QWidget *> &lines, const QString &key)
{
    auto *box = mdgen::card();
    box->setObjectName(key);
    auto *v = new QVBoxLayout(box);
    // One pixel on each side keeps the header fill and the separators off the outermost pixels of
    // the card, where they would paint over its edge.
    v->setContentsMargins(1, 1, 1, 1);
    v->setSpacing(0);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            v->addWidget(rule());
        v->addWidget(lines[i]);
    }
    return box;
}

/// The candidates: a table from 760 pixels of its own width, else cards; it switches on resize.
class CandidatesBody final : public QWidget {
public:
    // The order of the two pages is a contract: showsTable() and resizeEvent() rely on the table
    // being index 0 and the cards index 1. The cards are shown until the first resize brings a
    // real width.
    CandidatesBody(QWidget *table, QWidget *cards)
    {
        setObjectName(QStringLiteral("md-gen-candidates"));
        m_stack = new QStackedLayout(this);
        m_stack->setContentsMargins(0, 0, 0, 0);
        m_stack->addWidget(table);
        m_stack->addWidget(cards);
        m_stack->setCurrentIndex(1);
    }
    [[nodiscard]] bool showsTable() const { return m_stack->currentIndex() == 0; }
    // Follows the visible page. The stacked layout's own hint is the largest of all its pages,
    // which would reserve the height of the hidden one as well.
    [[nodiscard]] QSize sizeHint() const override { return m_stack->currentWidget()->sizeHint(); }
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        // A minimum width of 0 lets the parent narrow this widget below what the table would ask
        // for, so the width can drop under the threshold and the cards can take over. The height
        // still comes from the visible page.
        return {0, m_stack->currentWidget()->minimumSizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The bound is inclusive: a width of 760 selects the table and 759 the cards.
        const int index = event->size().width() >= kTableFrom ? 0 : 1;
        // Changing the page changes the height hint, so the parent layout has to be told through
        // updateGeometry(). The resize that may follow has the same width, finds the index already
        // right and ends there, which keeps this from looping.
        if (index != m_stack->currentIndex()) {
            m_stack->setCurrentIndex(index);
            updateGeometry();
        }
    }

private:
    QStackedLayout *m_stack;
};

} // namespace mdgen

bool MdGeneratePane::showsTable() const
{
    // CandidatesBody declares no Q_OBJECT, which qobject_cast requires, hence dynamic_cast. A
    // cleared or dead pointer yields null, so the answer is false when there are no candidates.
    auto *body = dynamic_cast<mdgen::CandidatesBody *>(m_candidatesBody.data());
    return body && body->showsTable();
}

QWidget *MdGeneratePane::card(const QString &title, const QString &icon, QWidget *body,
                              const QString &key)
{
    return mdSectionCard(title, icon, body, key);
}

// Frames `body` under a title bar with an icon. The outer layout has no margins so that the
// separator runs across the full width of the card; the padding is set on the title bar and on the
// inner wrapper instead. The card becomes the owner of `body` through the layouts.
QWidget *mdSectionCard(const QString &title, const QString &icon, QWidget *body, const QString &key)
{
    auto *box = mdgen::card();
    box->setObjectName(key);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *head = new QWidget;
    auto *h = new QHBoxLayout(head);
    h->setContentsMargins(14, 12, 14, 10);
    h->setSpacing(KTheme::kSpaceS);
    h->addWidget(new KIconView(KIcons::named(icon, mdpal::kIndigo), 18, mdpal::kIndigo));
    h->addWidget(mdgen::plain(title, mfg_docs_type::kMdSectionCardBoldPx, QFont::Bold, mdpal::kInk),
                 1);
    v->addWidget(head);
    v->addWidget(mdgen::rule());
    auto *inner = new QWidget;
    auto *iv = new QVBoxLayout(inner);
    iv->setContentsMargins(14, 12, 14, 14);
    iv->addWidget(body);
    v->addWidget(inner);
    return box;
}

// Builds the month tools, then either the empty message or both forms of the list, and last the
// note. Table and cards are built together for every candidate, and CandidatesBody just switches
// between them, so a resize needs no rebuild. The create buttons are appended to m_busyButtons,
// and nothing is removed from that list here.
QWidget *MdGeneratePane::candidates(const MdGeneratePage &model)
{
    const QList<MdGenerateCandidate> &list = model.candidates;
    auto *body = new QWidget;
    auto *v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);

    auto *tools = new QWidget;
    auto *flow = new KFlowLayout(tools, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    auto *monthField =
        new QPushButton(KIcons::named(QStringLiteral("calendar_month"), mdpal::kMuted),
                        S::t(QStringLiteral("md_gen_month")) + QStringLiteral(": ") + m_period);
    monthField->setObjectName(QStringLiteral("md-gen-month"));
    // The label above was composed from m_period while building, so a month chosen in pickMonth()
    // appears on this button once the card is built again.
    connect(monthField, &QPushButton::clicked, this,
            [this] { runTask(pickMonth(), "choosing the billing month"); });
    flow->addWidget(monthField);
    auto *show = new MdButton(
        S::t(QStringLiteral("md_gen_show")), QStringLiteral("search"), [this] { reload(); },
        QStringLiteral("primary"), false, false);
    show->setObjectName(QStringLiteral("md-gen-show"));
    flow->addWidget(show);
    // Creating everything is offered just when there is something to create. The label carries the
    // number of candidates, so 12 entries give n = 12.
    if (!list.isEmpty()) {
        auto *all = new MdButton(
            S::f(QStringLiteral("md_gen_all"), {{QStringLiteral("n"), qint64(list.size())}}),
            QStringLiteral("done_all"), [this] { runTask(createAll(), "creating every invoice"); },
            KToneKind::Success, false, false);
        all->setObjectName(QStringLiteral("md-gen-all"));
        // A card built while a creation is running must start out busy. Adding the button to
        // m_busyButtons lets later changes of that state reach it too.
        all->setBusy(m_busy);
        m_busyButtons.append(all);
        flow->addWidget(all);
    }
    v->addWidget(tools);

    if (list.isEmpty()) {
        QLabel *empty =
            mdgen::plain(S::t(QStringLiteral("md_gen_empty")),
                         mfg_docs_type::kCandidatesEmptyNormalPx, QFont::Normal, mdpal::kMuted);
        empty->setObjectName(QStringLiteral("md-gen-empty"));
        empty->setAlignment(Qt::AlignCenter);
        v->addWidget(empty);
        // Drops the pointer to a body from an earlier build, so that showsTable() does not answer
        // for a list that is no longer shown.
        m_candidatesBody.clear();
    } else {
        // Called twice per candidate, for the table line and for the card, because a widget can
        // have just one parent. Both buttons join m_busyButtons, so the busy state holds whichever
        // form is visible. The id is captured by value since the click comes long after the loop,
        // when the candidate may be gone.
        const auto createButton = [this](qint64 clientId) {
            auto *create = new MdButton(
                S::t(QStringLiteral("md_g_create")), QStringLiteral("note_add"),
                [this, clientId] { runTask(createFor(clientId), "creating an invoice"); },
                QStringLiteral("primary"), false, true);
            create->setObjectName(QStringLiteral("md-gen-create-%1").arg(clientId));
            create->setBusy(m_busy);
            m_busyButtons.append(create);
            return create;
        };
        QList<QWidget *> lines;
        QList<QWidget *> heads;
        for (const char *key :
             {"md_g_client", "md_g_code", "md_g_closing", "md_l_period", "md_c_dns", "md_g_total"})
            heads << mdgen::plain(S::t(QString::fromLatin1(key)),
                                  mfg_docs_type::kCandidatesDemiBoldPx, QFont::DemiBold,
                                  mdpal::kCaption, false);
        // An empty cell above the button column. The header needs seven cells like the body lines,
        // or its weights would be shared out differently and the captions would drift from their
        // columns.
        heads << new QWidget;
        QWidget *headLine = mdgen::row(heads, mdgen::kCandidateFlex, true, 5);
        headLine->setObjectName(QStringLiteral("md-gen-head"));
        lines << headLine;
        auto *cards = new QWidget;
        auto *cardColumn = new QVBoxLayout(cards);
        cardColumn->setContentsMargins(0, 0, 0, 0);
        cardColumn->setSpacing(KTheme::kSpaceS);
        for (const MdGenerateCandidate &candidate : list) {
            const qint64 clientId = candidate.clientId;
            const QString &day = candidate.closingDay;
            // The closing day is text: the month-end marker is replaced by a translated label, and
            // any other value is shown as it came. A day of "20" reads "20" in the table, while
            // the card puts it into the md_closing phrase as d. For month end the table uses the
            // short wording and the card the long one.
            const bool monthEnd = day == QStringLiteral("末日");
            // Start and end are joined as received, without passing through mdkit::date().
            const QString period =
                candidate.periodStart + QStringLiteral(" 〜 ") + candidate.periodEnd;
            QLabel *closing = mdgen::plain(
                monthEnd ? S::t(QStringLiteral("md_closing_end_short")) : day,
                mfg_docs_type::kCandidatesClosingNormalPx, QFont::Normal, mdpal::kInk, false);
            closing->setObjectName(QStringLiteral("md-gen-closing-%1").arg(clientId));
            lines << mdgen::row(
                {mdgen::plain(candidate.clientName, mfg_docs_type::kCandidatesBoldPx, QFont::Bold,
                              mdpal::kInk, false),
                 mdgen::plain(candidate.customerCode, mfg_docs_type::kCandidatesNormalPx,
                              QFont::Normal, mdpal::kInk, false),
                 closing,
                 mdgen::plain(period, mfg_docs_type::kCandidatesNormalPx2, QFont::Normal,
                              mdpal::kInk, false),
                 mdgen::plain(QString::number(candidate.dnCount),
                              mfg_docs_type::kCandidatesNormalPx, QFont::Normal, mdpal::kInk,
                              false),
                 mdgen::plain(mdkit::yen(candidate.total), mfg_docs_type::kCandidatesBoldPx,
                              QFont::Bold, mdpal::kInk, false),
                 createButton(clientId)},
                mdgen::kCandidateFlex, false, 5);

            // The same candidate in its narrow form, with the texts stacked at the left and the
            // button beside them. Labels wrap here when they are long, unlike those in the table.
            // A field added to the table line has to be added here separately.
            auto *one = mdgen::card();
            one->setObjectName(QStringLiteral("md-gen-card-%1").arg(clientId));
            auto *h = new QHBoxLayout(one);
            h->setContentsMargins(12, 10, 12, 10);
            auto *left = new QVBoxLayout;
            left->setSpacing(2);
            left->addWidget(mdgen::plain(candidate.clientName, mfg_docs_type::kCandidatesBoldPx2,
                                         QFont::Bold, mdpal::kInk));
            QLabel *codeLine = mdgen::plain(
                candidate.customerCode + QStringLiteral(" · ") +
                    (monthEnd ? S::t(QStringLiteral("md_closing_end"))
                              : S::f(QStringLiteral("md_closing"), {{QStringLiteral("d"), day}})),
                mfg_docs_type::kCandidatesCodeLineNormalPx, QFont::Normal, mdpal::kMuted);
            codeLine->setObjectName(QStringLiteral("md-gen-card-closing-%1").arg(clientId));
            left->addWidget(codeLine);
            left->addWidget(
                mdgen::plain(period + QStringLiteral(" · ") + S::t(QStringLiteral("md_c_dns")) +
                                 u' ' + QString::number(candidate.dnCount),
                             mfg_docs_type::kCandidatesNormalPx3, QFont::Normal, mdpal::kMuted));
            left->addWidget(mdgen::plain(mdkit::yen(candidate.total),
                                         mfg_docs_type::kCandidatesExtraBoldPx, QFont::ExtraBold,
                                         mdpal::kInk));
            h->addLayout(left, 1);
            h->addWidget(createButton(clientId), 0, Qt::AlignVCenter);
            cardColumn->addWidget(one);
        }
        // The table must be the first argument and the cards the second, as the constructor turns
        // that order into page indexes.
        auto *bodyView =
            new mdgen::CandidatesBody(mdgen::boxOf(lines, QStringLiteral("md-gen-table")), cards);
        m_candidatesBody = bodyView;
        v->addWidget(bodyView);
    }
    v->addWidget(mdgen::plain(S::t(QStringLiteral("md_gen_note")),
                              mfg_docs_type::kCandidatesNormalPx2, QFont::Normal, mdpal::kMuted));
    return body;
}

// Three parts, built from `model` and the pane's own state: the search line, the search results,
// and the picked client with its notes. The last two are independent, so a picked client is shown
// whether or not there are results.
QWidget *MdGeneratePane::manual(const MdGeneratePage &model)
{
    auto *body = new QWidget;
    auto *v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);

    v->addWidget(mdgen::plain(S::t(QStringLiteral("md_man_search_label")),
                              mfg_docs_type::kManualDemiBoldPx, QFont::DemiBold, mdpal::kCaption));
    auto *searchLine = new QHBoxLayout;
    // The field starts from m_search and writes every edit back to it, so text typed but not yet
    // searched survives a rebuild of this card.
    auto *field = new QLineEdit(m_search);
    field->setObjectName(QStringLiteral("md-man-q"));
    field->setPlaceholderText(S::t(QStringLiteral("md_man_ph")));
    connect(field, &QLineEdit::textEdited, this, [this](const QString &t) { m_search = t; });
    connect(field, &QLineEdit::returnPressed, this, [this] { search(); });
    searchLine->addWidget(field, 1);
    auto *go = new MdButton(
        S::t(QStringLiteral("md_man_search")), QStringLiteral("search"), [this] { search(); },
        QStringLiteral("primary"), false, false);
    go->setObjectName(QStringLiteral("md-man-search"));
    searchLine->addWidget(go);
    v->addLayout(searchLine);

    const QList<MdGenerateClient> &results = model.results;
    // The message depends on the query held by the model, not on the text in the field, so typing
    // alone does not bring it up. With an empty query and no results, neither branch adds
    // anything.
    if (!model.query.isEmpty() && results.isEmpty()) {
        QLabel *none =
            mdgen::plain(S::t(QStringLiteral("md_man_none")), mfg_docs_type::kManualNoneNormalPx,
                         QFont::Normal, mdpal::kMuted);
        none->setObjectName(QStringLiteral("md-man-none"));
        v->addWidget(none);
    } else if (!results.isEmpty()) {
        QList<QWidget *> lines;
        for (const MdGenerateClient &client : results) {
            const qint64 id = client.id;
            const QString &code = client.code;
            QWidget *codeCell = nullptr;
            // A client without a code gets a warning in the code column instead of a blank cell.
            // Its pick button is still built below, so the client can be chosen all the same.
            if (code.isEmpty()) {
                auto *warn = new QWidget;
                warn->setObjectName(QStringLiteral("md-man-code-missing-%1").arg(id));
                auto *h = new QHBoxLayout(warn);
                h->setContentsMargins(0, 0, 0, 0);
                h->setSpacing(KTheme::kSpaceXs);
                h->addWidget(new KIconView(
                    KIcons::named(QStringLiteral("warning_amber"), mdpal::kToastError), 16,
                    mdpal::kToastError));
                QLabel *text = mdgen::plain(S::t(QStringLiteral("md_man_code_missing")),
                                            mfg_docs_type::kManualTextDemiBoldPx, QFont::DemiBold,
                                            mdpal::kToastError, false);
                h->addWidget(text, 1);
                // Tool tips interpret text that looks like markup, so the translation is escaped
                // to be shown literally.
                warn->setToolTip(S::t(QStringLiteral("md_man_code_missing_tip")).toHtmlEscaped());
                codeCell = warn;
            } else {
                codeCell = mdgen::plain(code, mfg_docs_type::kManualCodeCellNormalPx, QFont::Normal,
                                        mdpal::kInk, false);
            }
            auto *pick = new MdButton(
                S::t(QStringLiteral("md_man_pick")), QStringLiteral("arrow_forward"),
                [this, id] { pickClient(id); }, QStringLiteral("primary"), true, true);
            pick->setObjectName(QStringLiteral("md-man-pick-%1").arg(id));
            // Three cells with weights 5, 3 and 2; the endFrom of 2 puts the pick button at the
            // right edge.
            lines << mdgen::row({mdgen::plain(client.name, mfg_docs_type::kManualNormalPx,
                                              QFont::Normal, mdpal::kInk, false),
                                 codeCell, pick},
                                {5, 3, 2}, false, 2);
        }
        v->addWidget(mdgen::boxOf(lines, QStringLiteral("md-man-results")));
        v->addWidget(mdgen::plain(S::t(QStringLiteral("md_man_code_note")),
                                  mfg_docs_type::kManualNormalPx2, QFont::Normal, mdpal::kMuted));
    }

    if (model.picked) {
        const MdGenerateClient &picked = *model.picked;
        auto *who = new QWidget;
        who->setObjectName(QStringLiteral("md-man-client"));
        auto *h = new QHBoxLayout(who);
        h->setContentsMargins(0, 4, 0, 0);
        h->setSpacing(6);
        h->addWidget(
            new KIconView(KIcons::named(QStringLiteral("business"), mdpal::kInk), 18, mdpal::kInk));
        const QString &name = picked.name;
        // A missing name gets a translated substitute, while a missing code leaves out the
        // brackets altogether.
        h->addWidget(mdgen::plain(name.isEmpty() ? S::t(QStringLiteral("md_man_noname")) : name,
                                  mfg_docs_type::kManualBoldPx, QFont::Bold, mdpal::kInk, false));
        const QString &code = picked.code;
        if (!code.isEmpty())
            h->addWidget(mdgen::plain(QStringLiteral("（") + code + QStringLiteral("）"),
                                      mfg_docs_type::kManualNormalPx2, QFont::Normal, mdpal::kMuted,
                                      false));
        h->addStretch(1);
        v->addWidget(who);

        const QList<MdGenerateNote> &dns = model.notes;
        if (dns.isEmpty()) {
            QLabel *none =
                mdgen::plain(S::t(QStringLiteral("md_man_no_dns")),
                             mfg_docs_type::kManualNoneNormalPx, QFont::Normal, mdpal::kMuted);
            none->setObjectName(QStringLiteral("md-man-no-dns"));
            v->addWidget(none);
        } else {
            QList<QWidget *> lines;
            auto *all = new QCheckBox(S::t(QStringLiteral("md_man_select_all")));
            all->setObjectName(QStringLiteral("md-man-all"));
            // Compares counts, not ids, so it is right as long as m_selection holds nothing but
            // ids from this list. With three notes, two ticked leave it off and three turn it on.
            // The list is not empty in this branch, so 0 == 0 cannot tick it.
            all->setChecked(m_selection.size() == dns.size());
            // clicked is emitted for the user's action and not by setChecked(), so restoring a box
            // from m_selection cannot feed back into the selection. The note boxes below follow
            // the same rule.
            connect(all, &QCheckBox::clicked, this, [this](bool on) { tickAll(on); });
            lines << mdgen::row({all}, {1}, true, 1);
            for (const MdGenerateNote &dn : dns) {
                const qint64 id = dn.id;
                auto *check = new QCheckBox(dn.number);
                check->setObjectName(QStringLiteral("md-man-dn-%1").arg(id));
                check->setChecked(m_selection.contains(id));
                connect(check, &QCheckBox::clicked, this, [this, id](bool on) { tick(id, on); });
                // Gives "" for text that does not start with YYYY-MM-DD; the line is still shown,
                // with a blank date cell.
                QString date = mdkit::date(dn.date, S::lang());
                lines << mdgen::row(
                    {check,
                     mdgen::plain(date, mfg_docs_type::kManualNormalPx, QFont::Normal, mdpal::kInk,
                                  false),
                     mdgen::plain(mdkit::yen(dn.total), mfg_docs_type::kManualNormalPx,
                                  QFont::Normal, mdpal::kInk, false)},
                    {5, 4, 3}, false, 2);
            }
            v->addWidget(mdgen::boxOf(lines, QStringLiteral("md-man-dns")));
            auto *buttons = new QHBoxLayout;
            auto *create = new MdButton(
                S::t(QStringLiteral("md_man_create")), QStringLiteral("note_add"),
                [this] { runTask(createManual(), "creating an invoice by hand"); },
                KToneKind::Success, false, false);
            create->setObjectName(QStringLiteral("md-man-create"));
            create->setBusy(m_busy);
            m_busyButtons.append(create);
            buttons->addWidget(create);
            // Unlike the create button, this one is not put into m_busyButtons and does not take
            // m_busy when built.
            auto *previewing = new MdButton(
                S::t(QStringLiteral("md_man_preview")), QStringLiteral("picture_as_pdf"),
                [this] { runTask(preview(), "previewing an invoice"); },
                QStringLiteral("secondary"), true, false);
            previewing->setObjectName(QStringLiteral("md-man-preview"));
            buttons->addWidget(previewing);
            buttons->addStretch(1);
            v->addLayout(buttons);
        }
    }
    v->addWidget(mdgen::plain(S::t(QStringLiteral("md_man_note")), mfg_docs_type::kManualNormalPx2,
                              QFont::Normal, mdpal::kMuted));
    return body;
}

// Shows the month list and suspends until the dialog closes. A choice travels from the button
// through KOverlayHost::close() to the awaited result, and then into m_period, followed by a
// redraw and a new load. The pane can be destroyed during the wait, hence the guard.
QCoro::Task<void> MdGeneratePane::pickMonth()
{
    QPointer<MdGeneratePane> guard(this);
    KOverlayHost *host = KOverlayHost::of(this);
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("md-gen-month-dialog"));
    auto *v = new QVBoxLayout(dialog);
    v->setContentsMargins(18, 16, 18, 12);
    v->addWidget(mdgen::plain(S::t(QStringLiteral("md_gen_month")), mfg_docs_type::kPickMonthBoldPx,
                              QFont::Bold, mdpal::kInk));
    auto *list = new QWidget;
    auto *lv = new QVBoxLayout(list);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(2);
    QPointer<QWidget> dialogGuard(dialog);
    for (const QString &month : monthChoices(m_period)) {
        auto *choice = new QPushButton(month);
        choice->setObjectName(QStringLiteral("md-gen-month-") + month);
        choice->setFlat(true);
        choice->setCheckable(true);
        choice->setChecked(month == m_period);
        // The current month is marked twice, by the checked state and by bold type.
        if (month == m_period) {
            QFont font = choice->font();
            font.setBold(true);
            choice->setFont(font);
        }
        // The handler closes the dialog with the month as its result, which resumes the coroutine
        // below. The dialog is both the context of the connection and held weakly, so a click
        // cannot act on a deleted dialog.
        connect(choice, &QPushButton::clicked, dialog,
                [dialogGuard, month] { KOverlayHost::close(dialogGuard.data(), QVariant(month)); });
        lv->addWidget(choice);
    }
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    scroll->setMinimumHeight(320);
    v->addWidget(scroll, 1);
    KOverlayOptions options;
    options.maxWidth = 320;
    options.objectName = QStringLiteral("md-gen-month-surface");
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(dialog, options);
    const std::optional<QVariant> chosen = co_await std::move(shown);
    // The guard has to be tested first, as no member may be touched once the pane is gone. Closing
    // without a choice gives no value and leaves the period as it was. Picking the month already
    // set is not filtered out and loads again.
    if (!guard || !chosen || chosen->toString().isEmpty())
        co_return;
    // Set before the two calls below, since the text of the month button is composed from this
    // member.
    m_period = chosen->toString();
    render();
    reload();
}
