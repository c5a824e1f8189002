#pragma once

#include "core/json.h"
#include "screens/automation_board/dx_v2_slots.h"
#include "screens/automation_board/model/dx_v2_data.h"
#include "screens/automation_board/model/dx_v2_page.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QWidget>

class DxV2Screen;

// The engines panel of the operations dashboard: the cascade of engines as the server orders
// it (each engine's place, model, turn and state), today's models with their calls and latency
// over the last hour, and the service probes with the assistant's slots. Engine cards open
// "eng:<id>", model rows "model:<index>".

namespace area::automation_board {

/// What an engine card shows. Value.
struct DxEngineFace {
    QString id;
    /// The cascade place: `order` / 10 rounded half away from zero.
    QString place;
    QString label;
    QRgb color = 0;
    /// The model (else the type), " · " essential.
    QString sub;
    QString chip;
    QRgb chipColor = 0;
    bool chipSolid = false;
    /// In turn: the border in the engine's colour and its glow.
    bool inTurn = false;
    /// Switched off: drawn at half opacity.
    bool off = false;

    [[nodiscard]] static DxEngineFace of(const DxEngineRecord &engine, const DxText &t,
                                         const DxFmt &f);
};

/// What a row of today's models shows. Value.
struct DxModelFace {
    int index = 0;
    QString model;
    QString provider;
    QString calls;
    QString latency;
    /// The bar's share of the largest call count of the whole list.
    double share = 0;

    /// The first `kShown` rows of `models`, their bars scaled by all of them.
    [[nodiscard]] static QList<DxModelFace> rows(const QList<DxModelRecord> &models,
                                                 const DxFmt &f);
    static constexpr int kShown = 8;
};

/// A latency in milliseconds (a number or a text holding one) as seconds with one decimal and
/// " s"; "—" otherwise.
[[nodiscard]] QString dxLatency(std::optional<double> ms);

/// A service probe's chip. Value.
struct DxProbeFace {
    QString text;
    QRgb color = 0;
    [[nodiscard]] static DxProbeFace of(const DxProbeRecord &probe, const DxText &t);
};

/// An engine's card, painted. UI thread.
class DxEngineCard final : public QWidget {
    Q_OBJECT
public:
    DxEngineCard(DxEngineFace face, const QStringList &families, const QStringList &fallback,
                 QWidget *parent = nullptr);
    [[nodiscard]] const DxEngineFace &face() const { return m_face; }
    [[nodiscard]] double opacity() const { return m_face.off ? kOffOpacity : 1.0; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    /// `kHeight`, or taller by a line when the chip goes under the label and model line.
    [[nodiscard]] int heightForWidth(int width) const override;
    /// Whether, at `width`, the chip stands on a line of its own under the texts, because
    /// beside them it would cut the label or the model line.
    [[nodiscard]] bool chipBelow(double width) const;

    static constexpr double kRadius = 10;
    static constexpr double kOffOpacity = 0.5;
    static constexpr int kHeight = 46;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DxEngineFace m_face;
    QStringList m_families;
    QStringList m_fallback;
};

/// A row of today's models, painted: name and provider, calls, latency, the bar and the rule
/// under it. UI thread.
class DxModelRow final : public QWidget {
    Q_OBJECT
public:
    DxModelRow(DxModelFace face, const QStringList &families, const QStringList &fallback,
               QWidget *parent = nullptr);
    [[nodiscard]] const DxModelFace &face() const { return m_face; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    /// `kHeight`, or taller by the provider's line when it goes under the name.
    [[nodiscard]] int heightForWidth(int width) const override;
    /// The calls and latency columns' widths (at least `kCallsColumn` and `kLatencyColumn`:
    /// wider when their heads need it).
    void setColumns(int calls, int latency);
    /// Whether, at `width`, the provider stands under the name (beside it, it would be cut).
    [[nodiscard]] bool providerBelow(double width) const;

    static constexpr int kHeight = 30;
    static constexpr int kCallsColumn = 58;
    static constexpr int kLatencyColumn = 52;
    static constexpr int kProviderLine = 14;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DxModelFace m_face;
    QStringList m_families;
    QStringList m_fallback;
    int m_callsColumn = kCallsColumn;
    int m_latencyColumn = kLatencyColumn;
};

/// The engines panel ("dx2_engines").
[[nodiscard]] QWidget *dxEnginesPanel(DxV2Screen &screen, const DxSlotArgs &args);

} // namespace area::automation_board
