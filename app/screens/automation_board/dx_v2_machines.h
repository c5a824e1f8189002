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

// The machines panel of the operations dashboard: one painted card per build machine (online
// dot, agent slots, processor, memory and disk meters, builds and emulators, status line) in a
// grid of as many equal columns as fit, laid out again at every width without a rebuild. A
// card opens the machine's detail ("mac:<id>").

namespace area::automation_board {

/// One labelled meter of a machine card (`_mbar`): shown only with a value.
struct DxMeterFace {
    QString label;
    double value = 0;
    bool warn = false;
    /// The right-hand text: the suffix when given, else the value rounded with "%".
    QString text;
    /// The filled share of the bar: the value clamped to 0..100, over 100.
    [[nodiscard]] double share() const;
    /// A meter for `value`; none without a value.
    [[nodiscard]] static std::optional<DxMeterFace>
    of(const QString &label, std::optional<double> value, bool warn,
       std::optional<QString> suffix = std::nullopt);

    [[nodiscard]] bool operator==(const DxMeterFace &) const = default;
};

/// What a machine card shows, before layout. Value.
struct DxMachineFace {
    QString id;
    QString name;
    /// The role label, " · " the Japanese caption (in Japanese), " · " borrowed.
    QString caption;
    QRgb dot = 0;
    bool dotGlow = false;
    /// Agent slot marks: how many are drawn (at most 16) and how many of them are in use.
    int marks = 0;
    int marksUsed = 0;
    /// The slot row's tooltip ("mc_agents used/total"); empty without slots.
    QString slotTip;
    QList<DxMeterFace> meters;
    /// Builds and emulators, joined with " · "; empty without either.
    QString resources;
    /// The first status that applies (running build, blocked, no data, last seen), or empty.
    QString status;
    bool busy = false;
    bool offline = false;

    static constexpr int kMaxMarks = 16;

    [[nodiscard]] static DxMachineFace of(const DxMachineRecord &machine, const DxText &t,
                                          const DxRules &r, const DxFmt &f, qint64 now);

    [[nodiscard]] bool operator==(const DxMachineFace &) const = default;
};

/// A machine's card, painted: head with the dot, slot marks (their tooltip through
/// `QToolTip`), meters, resource and status lines; drawn at 62 % when offline. Its height
/// follows its width. UI thread.
class DxMachineCard final : public QWidget {
    Q_OBJECT
public:
    DxMachineCard(DxMachineFace face, const QStringList &families, const QStringList &fallback,
                  QWidget *parent = nullptr);

    [[nodiscard]] const DxMachineFace &face() const { return m_face; }
    /// Shows `face` from now on (the same machine's newer reading).
    void setFace(DxMachineFace face);
    /// The opacity the card is drawn at.
    [[nodiscard]] double opacity() const { return m_face.offline ? kOfflineOpacity : 1.0; }
    /// Where the slot marks lie at the card's current width (empty without slots).
    [[nodiscard]] QRectF slotRow() const;
    [[nodiscard]] QList<QRectF> markRects(int width) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    static constexpr double kRadius = 12;
    static constexpr double kOfflineOpacity = 0.62;
    static constexpr int kPad = 12;
    static constexpr int kMark = 11;
    static constexpr int kMarkGap = 3;
    static constexpr int kDot = 9;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] double layout(int width, QPainter *p) const;
    /// The head's height at `width`: one line, or two when the caption would be cut beside
    /// the name (it then goes under the name).
    [[nodiscard]] double headHeight(int width) const;

    DxMachineFace m_face;
    QStringList m_families;
    QStringList m_fallback;
    mutable DxHeightMemo m_height;
};

/// The machine cards in equal columns: n = max(1, (w + 9) / 199) columns of
/// (w − (n − 1) × 9) / n, 9 apart both ways, in the server's order; every new width lays the
/// cards out again. Its height follows its width. UI thread.
class DxMachineGrid final : public QWidget {
    Q_OBJECT
public:
    explicit DxMachineGrid(QList<QWidget *> cards, QWidget *parent = nullptr);

    [[nodiscard]] static int columns(int width);
    [[nodiscard]] static int cardWidth(int width);
    [[nodiscard]] const QList<QWidget *> &cards() const { return m_cards; }
    /// Places the cards again after one changed its height.
    void relayout();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    static constexpr int kGap = 9;
    static constexpr int kMinCard = 190;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int place(int width, bool apply) const;

    QList<QWidget *> m_cards;
};

/// The card of one machine, tappable ("mac:<id>").
[[nodiscard]] QWidget *dxMachineCard(DxV2Screen &screen, const DxMachineRecord &machine);
/// The machines panel ("dx2_machines").
[[nodiscard]] QWidget *dxMachinesPanel(DxV2Screen &screen, const DxSlotArgs &args);
/// Takes the snapshot's machines into `panel` in place when they are the same machines in the
/// same order (each card repaints only when its face changed); false when it must be built anew.
[[nodiscard]] bool dxRefreshMachinesPanel(QWidget *panel, DxV2Screen &screen);

} // namespace area::automation_board
