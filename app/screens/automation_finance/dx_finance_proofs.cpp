// The bank-transfer proofs tab of the DX finance page: the proof inbox card (for editors) and
// the review queue with what the server read from each proof.
#include "screens/automation_finance/automation_finance_type.h"
#include "screens/automation_finance/dx_finance_parts.h"
#include "screens/automation_finance/dx_finance_screen.h"

#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace dx_finance_proofs {

// Widest the inbox text may grow, in pixels; proofs() uses it both as the maximum and as the upper
// bound of the minimum width.
constexpr int kInboxTextMax = 760;

} // namespace dx_finance_proofs

using namespace area::automation_finance;

// Builds the tab from m_page without a null check, so it may run only once a page has arrived;
// render() keeps to that by returning before buildContent() while there is none. The returned
// widget has no parent until the caller adds it to a layout.
QWidget *DxFinanceScreen::proofs()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("dxf-proofs"));
    auto *outer = new QVBoxLayout(tab);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(12);

    if (m_page->canEdit) {
        auto *card = new DxfBox(std::nullopt, QMargins(14, 14, 14, 14));
        card->setObjectName(QStringLiteral("dxf-proof-inbox"));
        auto *row = new QWidget;
        auto *flow = new KFlowLayout(row, 12, 10);
        auto *text = new QWidget;
        auto *textColumn = new QVBoxLayout(text);
        textColumn->setContentsMargins(0, 0, 0, 0);
        textColumn->setSpacing(2);
        textColumn->addWidget(dxfLabel(t("dx_fin_proof_inbox_title"),
                                       automation_finance_type::kBoxTitlePx, QFont::Bold,
                                       palette::kInk));
        textColumn->addWidget(
            dxfLabel(t("dx_fin_proof_inbox_desc"), kSmallText, QFont::Normal, palette::kMuted));
        text->setMaximumWidth(dx_finance_proofs::kInboxTextMax);
        // The minimum follows the screen's width less 260, held between 200 and the maximum: a
        // screen 400 wide gives 200, one 600 wide gives 340, and from 1020 on it is 760, where
        // minimum and maximum meet and the width is fixed. It is worked out once for each build,
        // not on each resize.
        text->setMinimumWidth(
            std::min(dx_finance_proofs::kInboxTextMax, std::max(200, width() - 260)));
        flow->addWidget(text);
        auto *attach = new DxfButton(t("dx_fin_attach_proof") + QStringLiteral(" ↗"),
                                     QStringLiteral("paperclip"), QStringLiteral("attach"), true);
        // The address is looked up in the page at the moment of the click, so the button follows
        // whatever page is held then.
        connect(attach, &QAbstractButton::clicked, this,
                [this] { openWeb(QStringLiteral("furikomi")); });
        flow->addWidget(attach);
        card->column()->addWidget(row);
        outer->addWidget(card);
    }

    // A reference into the page, good for the length of this build; a handler that outlives the
    // build must copy what it needs, since load() replaces the page.
    const QList<DxfProof> &list = m_page->proofs;
    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    // With no proofs the section still appears, holding this placeholder; the loop below then adds
    // nothing and the heading gets no count.
    if (list.isEmpty()) {
        auto *none = new QWidget;
        none->setObjectName(QStringLiteral("dxf-proofs-none"));
        auto *noneColumn = new QVBoxLayout(none);
        noneColumn->setContentsMargins(18, 22, 18, 22);
        noneColumn->setSpacing(6);
        noneColumn->addWidget(
            new KIconView(KKitStyle::icon(QStringLiteral("inbox")), 28, palette::kFaint), 0,
            Qt::AlignHCenter);
        KKitLabel *text =
            dxfLabel(t("dx_fk_none_queue"), kSmallText, QFont::Normal, palette::kMuted);
        text->setAlignment(Qt::AlignCenter);
        noneColumn->addWidget(text);
        bodyColumn->addWidget(none);
    }
    for (const DxfProof &p : list) {
        auto *block = new DxfBox(std::nullopt, QMargins(14, 12, 14, 12));
        // A plain box has no border or corners of its own: the section's card draws those, and the
        // bottom rule alone parts one proof from the next, as the column has no spacing.
        block->setPlain(true);
        block->setRule(true);
        block->setObjectName(QStringLiteral("dxf-proof-") + p.id);
        QVBoxLayout *column = block->column();
        column->setSpacing(8);

        auto *headRow = new QWidget;
        auto *head = new KFlowLayout(headRow, 8, 4);
        head->addWidget(dxfLabel(p.company, automation_finance_type::kProofCompanyPx, QFont::Black,
                                 palette::kInk));
        head->addWidget(dxfPillLabel(p.statusLabel, p.tone));
        head->addWidget(
            dxfLabel(p.when, automation_finance_type::kCaptionPx, QFont::Normal, palette::kMuted));
        column->addWidget(headRow);

        auto *figuresRow = new QWidget;
        auto *figures = new KFlowLayout(figuresRow, 22, 8);
        // Caption keys paired with what was read. The key serves twice: as the label to look up
        // and, below, as the mark that tells the amount from the other figures.
        const std::pair<const char *, QString> values[] = {
            {"dx_fk_invoice", p.invoice},    {"dx_fk_read_amount", p.readAmount},
            {"dx_fk_read_date", p.readDate}, {"dx_fk_payer", p.payer},
            {"dx_fk_conf", p.confidence},
        };
        for (const auto &[caption, value] : values) {
            QColor ink = palette::kInk;
            const bool amount = QLatin1String(caption) == QLatin1String("dx_fk_read_amount");
            // Three outcomes for the amount: no verdict keeps the normal ink, true gives the
            // money-in colour, false the negative one. The other figures keep the normal ink
            // whatever the verdict.
            if (amount && p.readOk)
                ink = *p.readOk ? palette::kMoneyIn : palette::kNegative;
            auto *figure = new QWidget;
            auto *figureColumn = new QVBoxLayout(figure);
            figureColumn->setContentsMargins(0, 0, 0, 0);
            figureColumn->setSpacing(1);
            figureColumn->addWidget(dxfLabel(t(caption), automation_finance_type::kCaptionPx,
                                             QFont::Normal, palette::kMuted));
            KKitLabel *shown =
                dxfLabel(value, automation_finance_type::kRowFigurePx, QFont::Bold, ink);
            // The amount alone gets a name, made from the proof's id, so that it can be found
            // among the figures; a proof "17" gives "dxf-proof-amount-17".
            if (amount)
                shown->setObjectName(QStringLiteral("dxf-proof-amount-") + p.id);
            figureColumn->addWidget(shown);
            figures->addWidget(figure);
        }
        column->addWidget(figuresRow);

        for (const QString &reason : p.reasons)
            column->addWidget(dxfLabel(QStringLiteral("• ") + reason, kSmallText, QFont::Normal,
                                       palette::kNotes));
        if (!p.error.isEmpty()) {
            auto *error = new QWidget;
            error->setObjectName(QStringLiteral("dxf-proof-error-") + p.id);
            auto *line = new QHBoxLayout(error);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(4);
            line->addWidget(new KIconView(KKitStyle::icon(QStringLiteral("warning_amber")), 13,
                                          palette::kNegative),
                            0, Qt::AlignVCenter);
            // The stretch hands the text the width left beside the icon, so a long message wraps
            // there.
            line->addWidget(dxfLabel(p.error, kSmallText, QFont::Normal, palette::kNegative), 1);
            column->addWidget(error);
        }

        auto *buttonsRow = new QWidget;
        auto *buttons = new KFlowLayout(buttonsRow, 8, 8);
        auto *open = new DxfButton(t("dx_fk_open_proof"), QStringLiteral("receipt"),
                                   QStringLiteral("proof-") + p.id, false);
        // Copied because the proof lives in the page, which a later load replaces; the handler
        // then owns its link and needs neither the list nor the loop variable. An empty link makes
        // go() return, so the click does nothing.
        const DxfLink link = p.proofLink;
        connect(open, &QAbstractButton::clicked, this, [this, link] { go(link); });
        buttons->addWidget(open);
        // Editors get the same web destination here as on the inbox card; others can only open the
        // proof.
        if (m_page->canEdit)
            buttons->addWidget(webButton(QStringLiteral("furikomi")));
        column->addWidget(buttonsRow);
        bodyColumn->addWidget(block);
    }
    // Stays null for an empty queue, which section() passes on to a row that accepts a missing
    // right side.
    QWidget *trailing = nullptr;
    if (!list.isEmpty()) {
        KKitLabel *count =
            dxfLabel(QString::number(list.size()), kSmallText, QFont::Normal, palette::kMuted);
        count->setObjectName(QStringLiteral("dxf-proofs-count"));
        trailing = count;
    }
    outer->addWidget(section(t("dx_fk_review_title"), body, trailing, QStringLiteral("proofs")));
    return tab;
}
