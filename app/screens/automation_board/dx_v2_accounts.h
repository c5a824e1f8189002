#pragma once

#include "core/json.h"
#include "screens/automation_board/dx_v2_parts.h"
#include "screens/automation_board/dx_v2_slots.h"
#include "screens/automation_board/model/dx_v2_data.h"
#include "screens/automation_board/model/dx_v2_page.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class DxV2Screen;
class QTextLayout;

// The accounts and quotas panel of the operations dashboard: one painted card per model
// account (session and week windows with their resets, the week's projection and fill rate,
// a sparkline of recent use), the Codex quota's card, and under them the pools' failover
// chains, the resolver's account, the week forecast and the age of the quota reading. A card
// opens "acc:<idx>" or "acc:codex".

namespace area::automation_board {

/// A chip of a card: text, colour, solid or outlined.
struct DxChipFace {
    QString text;
    QRgb color = 0;
    bool solid = false;
    bool operator==(const DxChipFace &) const = default;
};

/// A line of text in one colour.
struct DxToneLine {
    QString text;
    QRgb color = 0;
    bool operator==(const DxToneLine &) const = default;
};

/// A quota bar (`_bar`): label, value, the text of the value before clamping.
struct DxQuotaBar {
    QString label;
    std::optional<double> value;
    /// `DxFmt::pct` of the value, "—" without one.
    QString text;
    /// 85 or more.
    bool hot = false;
    /// The filled share: the value clamped to 0..100, over 100 (0 without a value).
    double share = 0;
    bool operator==(const DxQuotaBar &) const = default;
    [[nodiscard]] static DxQuotaBar of(const QString &label, std::optional<double> value,
                                       const DxFmt &f);
    static constexpr double kHot = 85;
};

/// What an account card (or the Codex card) shows. Value.
struct DxAccountFace {
    QString id;
    QString name;
    QRgb color = 0;
    bool inTurn = false;
    QList<DxChipFace> chips;
    QList<DxQuotaBar> bars;
    QString metaLeft;
    QString metaRight;
    std::optional<DxToneLine> eta;
    std::optional<DxToneLine> sessionEta;
    QList<double> spark;
    /// The owner's line (`a_owner`), empty for another account.
    QString owner;

    [[nodiscard]] static DxAccountFace ofAccount(const DxAccountRecord &account,
                                                 const QString &inTurn, const DxText &t,
                                                 const DxRules &r, const DxFmt &f);
    [[nodiscard]] static DxAccountFace ofCodex(const DxCodexRecord &codex, const QString &inTurn,
                                               const DxText &t, const DxFmt &f);

    bool operator==(const DxAccountFace &) const = default;
};

/// The week window's projection line (`_etaLine`) for the used percent, its reset and the
/// account's trend, at `DxFmt::nowS`; none without a used percent.
[[nodiscard]] std::optional<DxToneLine> dxEtaLine(std::optional<double> used, qint64 reset,
                                                  const DxQuotaTrendRecord &trend, const DxText &t,
                                                  const DxFmt &f);
/// A fill rate's text: "+" and its text form `text` when the rate is above 0, else the text.
[[nodiscard]] QString dxRateText(std::optional<double> rate, const QString &text);
/// The in-turn label (`_inTurn`): the `label` of the first engine in turn, or empty.
[[nodiscard]] QString dxInTurnLabel(const QList<DxEngineRecord> &engines);

/// A run of a pools line: its own colour, weight and strike-through.
struct DxPoolRun {
    QString text;
    QRgb color = 0;
    bool bold = false;
    bool strike = false;
    bool operator==(const DxPoolRun &) const = default;
};
/// The lines of the pools block: one per pool (label, then the configured chain members
/// " → " apart), the resolver's account, the forecast and the reading's age.
[[nodiscard]] QList<QList<DxPoolRun>> dxPoolsLines(const DxV2Page &page, const DxText &t,
                                                   const DxRules &r, const DxFmt &f);

/// An account's card, painted; its height follows its width. UI thread.
class DxAccountCard final : public QWidget {
    Q_OBJECT
public:
    DxAccountCard(DxAccountFace face, const QStringList &families, const QStringList &fallback,
                  QWidget *parent = nullptr);
    [[nodiscard]] const DxAccountFace &face() const { return m_face; }
    /// Shows `face` from now on (the same account's newer reading): repainted and laid out
    /// again when it differs.
    void setFace(DxAccountFace face);
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    static constexpr double kRadius = 12;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double layout(int width, QPainter *p) const;

    DxAccountFace m_face;
    QStringList m_families;
    QStringList m_fallback;
    mutable DxHeightMemo m_height;
};

/// The pools block: plain-text runs with their own formats, wrapping, under a rule. UI thread.
class DxPoolsBlock final : public QWidget {
    Q_OBJECT
public:
    DxPoolsBlock(QList<QList<DxPoolRun>> lines, const QStringList &families,
                 QWidget *parent = nullptr);
    [[nodiscard]] const QList<QList<DxPoolRun>> &lines() const { return m_lines; }
    /// Shows `lines` from now on, as `setFace` does for a card.
    void setLines(QList<QList<DxPoolRun>> lines);
    /// The lines as plain text, one per line.
    [[nodiscard]] QString text() const;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double layout(int width, QPainter *p) const;

    QList<QList<DxPoolRun>> m_lines;
    QStringList m_families;
    mutable DxHeightMemo m_height;
};

/// The accounts panel ("dx2_accounts").
[[nodiscard]] QWidget *dxAccountsPanel(DxV2Screen &screen, const DxSlotArgs &args);
/// Takes the snapshot's accounts into `panel` in place when it shows the same cards (the same
/// accounts under the same names, in the same order) and the pools block as before: each card
/// repaints only when its face changed. False when the panel must be built anew.
[[nodiscard]] bool dxRefreshAccountsPanel(QWidget *panel, DxV2Screen &screen);

} // namespace area::automation_board
