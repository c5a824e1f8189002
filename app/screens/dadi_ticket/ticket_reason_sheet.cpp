/*
 * Builds a sheet where a user picks or types a reason, optionally adds a lost time, and confirms
 * to close the overlay with one line of text. Taps change only two pieces of state, the chosen
 * reason and the chosen duration index, and then every chip's checked mark is recomputed from
 * them. The typed text stays in its line edit and is read only when the result is built.
 * Confirming joins these parts into the note and hands it to the overlay host as the closing
 * value.
 */
#include "screens/dadi_ticket/ticket_reason_sheet.h"

#include "screens/dadi_ticket/dadi_ticket_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr QColor kSheetSlate = KRole::kTextMuted;

// The object name is shared by all chips of a kind, so it doesn't tell one chip from another; the
// sheet does that by position in its chip lists. The chip is checkable so that the `:checked`
// style can show the selection.
QPushButton *sheetChip(const QString &text, const QString &name, QWidget *parent)
{
    auto *chip = new QPushButton(text, parent);
    chip->setObjectName(name);
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: " KCSS_TEXT_BODY
                       "; border: 1px solid " KCSS_BORDER_STRONG "; "
                       "border-radius: 8px; padding: 6px 12px; font-weight: bold; }\n"
                       "QPushButton:checked { background: " KCSS_ACCENT_TINT
                       "; color: " KCSS_ACCENT_STRONG "; border-color: " KCSS_FLOOR_ACCENT "; }"));
    return chip;
}

} // namespace

// `texts`, `reasons` and `durations` are moved into members before the body runs, so the body must
// read the members and not these parameters.
DadiReasonSheet::DadiReasonSheet(DadiS texts, QString title, QStringList reasons,
                                 QList<DadiTicketDuration> durations, QWidget *parent)
    : QWidget(parent), m_texts(std::move(texts)), m_reasons(std::move(reasons)),
      m_durations(std::move(durations))
{
    setObjectName(QStringLiteral("dadi-reason-sheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(10);
    auto *heading = new KKitLabel(title, dadi_ticket_type::kDadiReasonSheetHeadingBlackPx,
                                  QFont::Black, KRole::kText, this);
    heading->setObjectName(QStringLiteral("dadi-reason-title"));
    heading->setWordWrap(true);
    column->addWidget(heading);
    column->addWidget(new KKitLabel(m_texts.reasonTitle(), dadi_ticket_type::kDadiReasonSheetBoldPx,
                                    QFont::Bold, kSheetSlate, this));

    auto *chips = new QWidget(this);
    auto *flow = new KFlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < m_reasons.size(); ++i) {
        QPushButton *chip = sheetChip(m_reasons.at(i), QStringLiteral("dadi-reason-chip"), chips);
        // The index is captured by value and must match the chip's position in both
        // `m_reasonChips` and `m_reasons`.
        connect(chip, &QPushButton::clicked, this, [this, i] { tapReason(i); });
        m_reasonChips.append(chip);
        flow->addWidget(chip);
    }
    column->addWidget(chips);

    m_other = new QLineEdit(this);
    m_other->setObjectName(QStringLiteral("dadi-reason-other"));
    m_other->setPlaceholderText(m_texts.otherReason());
    m_other->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid " KCSS_TEXT_FAINT
                                          "; border-radius: 12px; padding: 8px 12px; }"));
    column->addWidget(m_other);

    // Without durations the whole block is left out, "none" chip included, and `m_lostChips` stays
    // empty.
    if (!m_durations.isEmpty()) {
        column->addWidget(new KKitLabel(m_texts.lostTime(),
                                        dadi_ticket_type::kDadiReasonSheetBoldPx, QFont::Bold,
                                        kSheetSlate, this));
        auto *row = new QWidget(this);
        auto *lost = new KFlowLayout(row, 8, 8);
        lost->setContentsMargins(0, 0, 0, 0);
        QPushButton *none = sheetChip(m_texts.none(), QStringLiteral("dadi-lost-none"), row);
        connect(none, &QPushButton::clicked, this, [this] { tapLostTime(std::nullopt); });
        // "None" must be appended first: `refreshChips()` takes position 0 as "no lost time" and
        // position i + 1 as duration i.
        m_lostChips.append(none);
        lost->addWidget(none);
        for (int i = 0; i < m_durations.size(); ++i) {
            QPushButton *chip =
                sheetChip(m_durations.at(i).label, QStringLiteral("dadi-lost-chip"), row);
            connect(chip, &QPushButton::clicked, this, [this, i] { tapLostTime(i); });
            m_lostChips.append(chip);
            lost->addWidget(chip);
        }
        column->addWidget(row);
    }

    m_confirm = new QPushButton(m_texts.confirm(), this);
    m_confirm->setObjectName(QStringLiteral("dadi-reason-confirm"));
    m_confirm->setCursor(Qt::PointingHandCursor);
    m_confirm->setStyleSheet(
        QStringLiteral(
            "QPushButton { background: " KCSS_FLOOR_ACCENT
            "; color: white; border: none; border-radius: 8px; "
            "min-height: 50px; max-height: 50px; font-weight: bold; font-size: %1px; }\n"
            "QPushButton:hover, QPushButton:pressed { background: " KCSS_FLOOR_ACCENT_HOVER "; }")
            .arg(dadi_ticket_type::kReasonSheetConfirmCssPx));
    // The text is built before the overlay is asked to close. With nothing chosen or typed it is
    // an empty string.
    connect(m_confirm, &QPushButton::clicked, this,
            [this] { KOverlayHost::close(this, QVariant(result())); });
    column->addSpacing(KTheme::kSpaceXs);
    column->addWidget(m_confirm);
    // Needed once here so that the "none" chip starts out checked, before any tap.
    refreshChips();
}

// A chosen reason wins over the typed text, which is then ignored; only typed text is trimmed.
// Reason "Setup" with label "Quarter" and minutes "15" gives "Setup ⏱ Quarter (15min)"; with
// neither reason nor text, the note starts at the "⏱".
QString DadiReasonSheet::notes(const std::optional<QString> &reason, const QString &other,
                               const std::optional<DadiTicketDuration> &lostTime)
{
    QString text = reason ? *reason : other.trimmed();
    if (lostTime) {
        text = (text.isEmpty() ? QString() : text + QLatin1Char(' ')) + QStringLiteral("⏱ ") +
               lostTime->label + QStringLiteral(" (") + lostTime->minutes + QStringLiteral("min)");
    }
    return text;
}

QString DadiReasonSheet::result() const
{
    std::optional<DadiTicketDuration> lost;
    if (m_lostTime)
        lost = m_durations.at(*m_lostTime);
    return notes(m_reason, m_other->text(), lost);
}

void DadiReasonSheet::tapReason(int index)
{
    if (index < 0 || index >= m_reasons.size())
        return;
    const QString &reason = m_reasons.at(index);
    // Tapping the chosen reason again clears it. The choice is kept as text, not as an index, so
    // two equal reasons would be checked and cleared together.
    if (m_reason && *m_reason == reason)
        m_reason.reset();
    else
        m_reason = reason;
    refreshChips();
}

void DadiReasonSheet::tapLostTime(std::optional<int> index)
{
    // An empty index means "none" and passes the check. Unlike a reason, a duration tapped twice
    // stays chosen; only "none" clears it.
    if (index && (*index < 0 || *index >= m_durations.size()))
        return;
    m_lostTime = index;
    refreshChips();
}

// Qt flips a checkable button by itself on a click, so each tap handler ends here to set the marks
// back to the stored state. `setChecked` doesn't emit `clicked`, so this can't call the handlers
// again.
void DadiReasonSheet::refreshChips()
{
    for (int i = 0; i < m_reasonChips.size(); ++i)
        m_reasonChips.at(i)->setChecked(m_reason && *m_reason == m_reasons.at(i));
    // With `m_lostTime` at 1, the chip at position 2 is checked. An empty optional equals no
    // number, so then only position 0 is.
    for (int i = 0; i < m_lostChips.size(); ++i)
        m_lostChips.at(i)->setChecked(i == 0 ? !m_lostTime : m_lostTime == i - 1);
}
