#pragma once

// The face of the shared record views: the feasibility card and the stages of a work order,
// which the ticket screens place, and the record assistant that record screens open.

#include "core/json.h"
#include "screens/common/model/feasibility_page.h"
#include "screens/common/model/ticket_stages_page.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class KChipLabel;

/// The texts of the feasibility views: Japanese for "jp" and "ja", Portuguese for "pt",
/// English for any other code; a missing text falls back as the interface texts do (to
/// Portuguese, then to Japanese, which the area's text data declares), then to the key.
/// Value type.
class FeasibilityStrings final {
public:
    explicit FeasibilityStrings(const QString &lang);
    [[nodiscard]] QString t(const QString &key) const;
    /// `t(key)` with every "{name}" replaced by its value.
    [[nodiscard]] QString f(const QString &key, const QList<QPair<QString, QString>> &values) const;
    [[nodiscard]] const QString &lang() const { return m_lang; }

private:
    QString m_lang;
};

/// The colour of a verdict: "viable" green, "conditional" amber, "infeasible" red, else slate.
[[nodiscard]] QColor feasibilityTone(const QString &viability);
/// Minutes as "45 min" or "2 h 30 min" in the texts' language.
[[nodiscard]] QString feasibilityMinutes(const FeasibilityStrings &strings, double minutes);

/// The verdict pill's text: the server's label, else the verdict's text.
[[nodiscard]] QString feasibilityVerdict(const QString &viability, const QString &label,
                                         const FeasibilityStrings &strings);
/// The verdict pill (object name "feasibility-badge"): `feasibilityVerdict` in white on the
/// verdict's tone, bold 12, padding 10 by 4. Owned by its parent.
[[nodiscard]] KChipLabel *feasibilityBadge(const QString &viability, const QString &label,
                                           const FeasibilityStrings &strings);

/// The body of the feasibility card (view key "feasibility-summary"): verdict, occupancy, due
/// dates, production and overtime, margin and prices, the suggestion and the details link.
/// The whole card runs `onTap`. Owned by its card; UI thread.
class FeasibilitySummary final : public QWidget {
    Q_OBJECT
public:
    FeasibilitySummary(const FeasibilityPage &data, const FeasibilityStrings &strings,
                       std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_tone;
    std::function<void()> m_onTap;
};

/// Opens the details sheet of an analysis (scenarios, risks, missing data); completes when it
/// is closed.
QCoro::Task<void> showFeasibilityDetails(QWidget *context, FeasibilityPage data,
                                         FeasibilityStrings strings);

/// The production-feasibility card of a work order: loads the analysis once when first shown
/// and shows nothing until a usable answer arrived (and nothing after a failure). For
/// reference only: it changes nothing. Owned by the ticket screen; UI thread; an answer after
/// it is gone is dropped.
class FactoryFeasibilityCard final : public QWidget {
    Q_OBJECT
public:
    FactoryFeasibilityCard(qint64 ticketId, QString lang, QWidget *parent = nullptr);
    [[nodiscard]] bool hasData() const { return m_data.has_value(); }
    [[nodiscard]] const std::optional<FeasibilityPage> &data() const { return m_data; }

Q_SIGNALS:
    /// The load ended (shown or not).
    void settled();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> fetch();

    qint64 m_ticketId;
    FeasibilityStrings m_strings;
    bool m_started = false;
    std::optional<FeasibilityPage> m_data;
};

/// The stages of a ticket from its stages block (read into `TicketStagesPage`): one card per
/// stage with its emoji, name, status and overdue chips, person in charge and due date,
/// timeline, planned against actual figures and notes; the stage named by `focusStage` comes
/// first and is highlighted. Every word comes from the block. A stage with a web page opens
/// it when tapped. Draws nothing without stage maps. Stateless; owned by its screen; UI thread.
class TicketStagesSection final : public QWidget {
    Q_OBJECT
public:
    TicketStagesSection(const TicketStagesPage &page, const QString &focusStage,
                        QWidget *parent = nullptr);

    /// The colour of a status tone ("done", "active", "hold", "na", "pending"; other grey).
    [[nodiscard]] static QString toneColor(const QString &tone);
    /// The stage cards in the order shown.
    [[nodiscard]] QList<QWidget *> cards() const { return m_cards; }

private:
    QList<QWidget *> m_cards;
};

/// Opens the assistant for a record: a 440-px side panel over a dimmed window from 900 px
/// wide, else a bottom sheet 86 % of the window high. Completes when it is closed.
QCoro::Task<void> showRecordAi(QWidget *context, qint64 id, QString entityType,
                               QString entityLabel);

/// A record's picture (`KRecordImage`): `height` high across the available width, scaled to
/// fit whole; a tap pushes the full view. objectName "record-image". UI thread.
[[nodiscard]] QWidget *kRecordImageView(const QString &imageUrl, int height, const QString &title);
