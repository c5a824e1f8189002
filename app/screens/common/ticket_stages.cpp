/*
 * Builds a ticket's stages as a column of hand-painted cards, the focused stage moved to the
 * front. The constructor does the whole job once: it orders the stages, then fills a card per
 * stage from the page's labels and the stage's data, leaving out rows whose fields are empty.
 * toneColor() gives the status chip its colour, while the stripe and focus border use the stage's
 * own accent. A card is a Qt button whose size comes from the layout inside it, and its children
 * let the mouse through so that a tap reaches the card.
 */
#include "screens/common/common.h"
#include "screens/common/common_type.h"

#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

const QColor kStageGrey = KTone::kSteelGrey;
const QColor kStageRed = KRole::kDangerStrong;
const QColor kStageGreen = KRole::kSuccessStrong;
const QColor kStageLine = KRole::kDivider;

// One stage card: a left stripe in the stage's accent; focused, a 2-pixel accent border on a
// light tint of it. Tappable only with a web page.
class StageCard final : public KTappable {
public:
    // The body tests m_webUrl and not webUrl, because the parameter has already been moved from
    // when the body runs.
    StageCard(QColor accent, bool focused, QString webUrl, QWidget *parent)
        : KTappable(parent), m_accent(accent), m_focused(focused), m_webUrl(std::move(webUrl))
    {
        setTappable(!m_webUrl.isEmpty());
        if (!m_webUrl.isEmpty()) {
            setCursor(Qt::PointingHandCursor);
            connect(this, &QAbstractButton::clicked, this, [this] { kOpenWeb(m_webUrl); });
        }
    }
    [[nodiscard]] bool focused() const { return m_focused; }
    [[nodiscard]] QColor accent() const { return m_accent; }
    // The layout is installed on the card after construction; until then the invalid QSize tells
    // Qt that the card has no preferred size.
    [[nodiscard]] QSize sizeHint() const override
    {
        return layout() ? layout()->sizeHint() : QSize();
    }
    [[nodiscard]] bool hasHeightForWidth() const override
    {
        return layout() && layout()->hasHeightForWidth();
    }
    // The labels inside wrap, so a narrower card needs more height. The -1 is Qt's own value for
    // "height does not depend on width".
    [[nodiscard]] int heightForWidth(int w) const override
    {
        return layout() ? layout()->totalHeightForWidth(w) : -1;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double border = m_focused ? 2 : 1;
        // A pen is centred on its path, so the rectangle moves in by half the border. Focused,
        // border is 2 and the inset 1: the stroke covers pixels 0 to 2 and is not cut off at the
        // widget's edge.
        const QRectF r = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        QColor fill = Qt::white;
        // The focused fill is the accent at 8 % opacity. White goes down first, otherwise whatever
        // lies behind the card would show through the tint.
        if (m_focused) {
            QColor tint = m_accent;
            tint.setAlphaF(0.08f);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRoundedRect(r, KTheme::kRadiusControl, KTheme::kRadiusControl);
            fill = tint;
        }
        p.setPen(QPen(m_focused ? m_accent : kStageLine, border));
        p.setBrush(fill);
        p.drawRoundedRect(r, KTheme::kRadiusControl, KTheme::kRadiusControl);
        p.save();
        // The stripe is a plain 4-pixel rectangle; the clip gives it the card's rounded corners.
        // It is painted after the border so that it covers the left edge, and restore() lifts the
        // clip before the feedback is painted.
        QPainterPath clip;
        clip.addRoundedRect(r, KTheme::kRadiusControl, KTheme::kRadiusControl);
        p.setClipPath(clip);
        p.fillRect(QRectF(0, 0, 4, height()), m_accent);
        p.restore();
        paintFeedback(p);
    }

private:
    QColor m_accent;
    bool m_focused;
    QString m_webUrl;
};

KKitLabel *stageGreyLine(const QString &s, qreal px, QWidget *parent)
{
    auto *label = new KKitLabel(s, px, QFont::Normal, kStageGrey, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Matching is exact and case-sensitive; an unknown or empty tone falls through to steel grey. The
// result is CSS text rather than a QColor, the form kStatusChip() is given.
QString TicketStagesSection::toneColor(const QString &tone)
{
    if (tone == u"done")
        return QStringLiteral(KCSS_SUCCESS);
    if (tone == u"active")
        return QStringLiteral(KCSS_ACCENT);
    if (tone == u"hold")
        return QStringLiteral(KCSS_WARNING);
    if (tone == u"na")
        return QStringLiteral(KCSS_TEXT_MUTED);
    if (tone == u"pending")
        return QStringLiteral(KCSS_WARNING_BRIGHT);
    return QStringLiteral(KCSS_STEEL_GREY);
}

TicketStagesSection::TicketStagesSection(const TicketStagesPage &page, const QString &focusStage,
                                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ticket-stages"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    // Without stages the section takes no room: the return comes before the title is added, and
    // m_cards stays empty.
    if (page.stages.isEmpty()) {
        setFixedSize(0, 0);
        return;
    }

    // Focused stages first, then the others, each in their order.
    QList<const TicketStage *> ordered;
    // Runs parallel to `ordered`: index i in both describes the same stage. The pointers in
    // `ordered` refer into page.stages, so they hold only during this constructor.
    QList<bool> focus;
    // With keys a, b, c and focus b, this pass takes b and the next one a and c, giving b, a, c
    // with flags true, false, false. Stages sharing the focused key are all highlighted.
    for (const TicketStage &stage : page.stages) {
        if (!focusStage.isEmpty() && stage.key == focusStage) {
            ordered.append(&stage);
            focus.append(true);
        }
    }
    // The condition is the exact opposite of the first pass, so a stage lands in the list once. An
    // empty focusStage leaves the given order unchanged.
    for (const TicketStage &stage : page.stages) {
        if (focusStage.isEmpty() || stage.key != focusStage) {
            ordered.append(&stage);
            focus.append(false);
        }
    }

    column->addWidget(new KSectionTitle(page.title, nullptr, this));
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const TicketStage &stage = *ordered.at(i);
        const QColor accent = KTheme::fromCss(stage.accent, KTone::kSteelGrey);
        const QString &webUrl = stage.webUrl;
        auto *card = new StageCard(accent, focus.at(i), webUrl, this);
        card->setObjectName(QStringLiteral("ticket-stage-") + stage.key);
        auto *body = new QVBoxLayout(card);
        // The left margin is wider to make up for the 4-pixel stripe: 16 - 4 leaves the same 12
        // pixels as on the right.
        body->setContentsMargins(16, 12, 12, 12);
        body->setSpacing(6);

        auto *head = new QWidget(card);
        head->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *flow = new KFlowLayout(head, 8, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        if (!stage.emoji.isEmpty())
            flow->addWidget(new KKitLabel(stage.emoji, common_type::kTicketStagesStageEmojiPx,
                                          QFont::Normal, KTheme::kText, head));
        auto *name = new KKitLabel(stage.label, common_type::kTicketStagesStageLabelPx, QFont::Bold,
                                   KTheme::kText, head);
        name->setObjectName(QStringLiteral("ticket-stage-label"));
        flow->addWidget(name);
        auto *status = kStatusChip(stage.statusLabel, toneColor(stage.tone), head);
        status->setObjectName(QStringLiteral("ticket-stage-status"));
        flow->addWidget(status);
        if (stage.delayed) {
            auto *late = kStatusChip(page.overdue, QStringLiteral(KCSS_DANGER_STRONG), head);
            late->setObjectName(QStringLiteral("ticket-stage-overdue"));
            flow->addWidget(late);
        }
        if (!webUrl.isEmpty()) {
            auto *icon = new KIconView(KIcons::named(QStringLiteral("open_in_new"), kStageGrey), 14,
                                       kStageGrey, head);
            icon->setObjectName(QStringLiteral("ticket-stage-web"));
            flow->addWidget(icon);
        }
        body->addWidget(head);

        if (!stage.responsible.isEmpty() || !stage.due.isEmpty()) {
            // Collecting the parts first keeps the separator out when one is missing: with only a
            // due date the line is the clock, the page's word for it and the date.
            QStringList parts;
            if (!stage.responsible.isEmpty())
                parts << QStringLiteral("👤 ") + stage.responsible;
            if (!stage.due.isEmpty())
                parts << QStringLiteral("🕒 ") + page.due + QLatin1Char(' ') + stage.due;
            auto *who = stageGreyLine(parts.join(QStringLiteral("    ")), 12.5, card);
            who->setObjectName(QStringLiteral("ticket-stage-people"));
            body->addWidget(who);
        }

        if (stage.timeline) {
            const QString s = QStringLiteral("▶ ") + stage.timeline->start +
                              QStringLiteral("  →  🏁 ") + stage.timeline->end +
                              QStringLiteral("  ·  ⏳ ") + stage.timeline->elapsed;
            auto *timeLine = stageGreyLine(s, 12.5, card);
            timeLine->setObjectName(QStringLiteral("ticket-stage-timeline"));
            body->addWidget(timeLine);
        }

        // The planned figure decides whether the row exists; an actual figure without a planned
        // one is not shown.
        if (!stage.planned.isEmpty()) {
            auto *row = new QWidget(card);
            auto *figures = new QHBoxLayout(row);
            figures->setContentsMargins(0, 0, 0, 0);
            figures->setSpacing(0);
            figures->addWidget(stageGreyLine(page.planned + QLatin1Char(' ') + stage.planned +
                                                 QStringLiteral("  ·  ") + page.actual +
                                                 QLatin1Char(' '),
                                             12.5, row));
            const QString &actual = stage.actual;
            // The empty case is tested first, so a stage without an actual figure shows a grey
            // dash even if overPlan is set.
            const QColor color = actual.isEmpty() ? kStageGrey
                                 : stage.overPlan ? kStageRed
                                                  : kStageGreen;
            auto *figure =
                new KKitLabel(actual.isEmpty() ? QStringLiteral("—") : actual,
                              common_type::kTicketStagesFigurePx, QFont::Bold, color, row);
            figure->setObjectName(QStringLiteral("ticket-stage-actual"));
            figures->addWidget(figure);
            figures->addStretch(1);
            body->addWidget(row);
        }

        if (!stage.notes.isEmpty()) {
            auto *n = new KKitLabel(page.notes + QStringLiteral(": ") + stage.notes,
                                    common_type::kTicketStagesPageNotesPx, QFont::Normal,
                                    KTheme::kText, card);
            n->setWordWrap(true);
            n->setObjectName(QStringLiteral("ticket-stage-notes"));
            body->addWidget(n);
        }
        // findChildren() searches recursively, so labels inside the head and the figures row are
        // covered too. This must run after the last row is added; a child created later could take
        // the press away from the card.
        for (QWidget *child : card->findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(card);
        m_cards.append(card);
    }
    column->addSpacing(KTheme::kSpaceXs);
}
