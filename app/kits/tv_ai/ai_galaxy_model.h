#pragma once

// The knowledge galaxy's universe as flat arrays: every vault a spiral galaxy, every note a
// star in its disc, spare slots for stars born at run time, the decorative dust, the sky of
// distant stars and the link strengths grouped into buckets for batched drawing. Built by a
// pure, deterministic function of the boot payload and the render quality, in a one-shot
// worker; read-only afterwards except the spare slots, which the view state fills.

#include "core/json.h"

#include <QFuture>
#include <QHash>
#include <QRgb>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace aigalaxy {

/// Spare star slots after the notes, for stars born from the live feed.
inline constexpr int kSpareSlots = 300;

/// Why a payload could not be built: a named shape fault ("vault_not_map", "node_not_list",
/// "node_value", "vault_index", "link_not_list", "link_value", "link_index"), with the
/// offending position. No partial model exists with it.
class ModelError final : public std::runtime_error {
public:
    ModelError(const QString &code, qsizetype at)
        : std::runtime_error(
              QStringLiteral("galaxy model: %1 at %2").arg(code).arg(at).toStdString()),
          m_code(code)
    {
    }
    [[nodiscard]] QString code() const { return m_code; }

private:
    QString m_code;
};

/// One galaxy (one vault).
struct Gal {
    QString key;
    double radius = 0; ///< √count · 8.6 + 70
    double cx = 0;
    double cy = 0;
    double cz = 0;
    double armAngle = 0;
    std::array<double, 9> rot{}; ///< row-major disc orientation
    QRgb color = 0;
    int count = 0;
    int arms = 2;
    int core = -1;                                ///< the root note, −1 when none
    std::vector<int> hubs;                        ///< up to 8, heaviest first
    std::vector<std::pair<int, double>> clusters; ///< (hub, spread radius), most children first
};

/// The universe. Star slots: 0..N−1 the notes, N..N+299 the spare slots, then the dust.
struct Model {
    int noteCount = 0;
    int dustCount = 0;
    std::vector<QString> ids;           ///< N + 300
    std::vector<QString> titles;        ///< N + 300
    std::vector<std::uint8_t> galaxyOf; ///< S
    std::vector<std::uint8_t> levels;   ///< N + 300
    std::vector<std::uint16_t> weights; ///< N + 300
    std::vector<double> times;          ///< N + 300
    std::vector<double> polar;          ///< 3·S: r, θ, h in the disc frame
    std::vector<double> sizes;          ///< S
    std::vector<double> brightness;     ///< S
    std::vector<double> twinkle;        ///< S
    std::vector<QRgb> colors;           ///< S, opaque
    std::vector<Gal> galaxies;
    std::vector<std::int32_t> links;       ///< 2·L note index pairs
    std::vector<float> linkAlpha;          ///< L
    std::vector<float> skyPos;             ///< 3·K
    std::vector<float> skySize;            ///< K
    std::vector<QRgb> skyColor;            ///< K
    std::vector<std::int32_t> linkOrder;   ///< L, by bucket key
    std::vector<std::int32_t> bucketKeys;  ///< M, ascending
    std::vector<std::int32_t> bucketStart; ///< M + 1, the last is L
    std::vector<float> linkPhase;          ///< L
    /// Note id → its first note slot (built with the model, so the UI thread never indexes).
    QHash<QString, int> noteIndex;

    /// S: notes, spare slots and dust.
    [[nodiscard]] int slotCount() const { return noteCount + kSpareSlots + dustCount; }
    [[nodiscard]] int linkCount() const { return int(linkAlpha.size()); }
    [[nodiscard]] int skyCount() const { return int(skySize.size()); }
};

/// The payload of one build: the boot answer's three lists (shared, never changed once
/// handed over) and the quality index (0 low, 1 mid, 2 high).
struct BuildInput {
    std::shared_ptr<const kjson::Array> vaults;
    std::shared_ptr<const kjson::Array> nodes;
    std::shared_ptr<const kjson::Array> links;
    int quality = 2;
};

/// What a quality gives: clusters per galaxy, dust scale, sky stars.
struct QualSettings {
    int clusterCap;
    int dustScale;
    int skyStars;
};
[[nodiscard]] QualSettings _qual(int quality);

/// Rx(a) · Ry(b) · Rz(c), row-major.
[[nodiscard]] std::array<double, 9> _euler(double a, double b, double c);
/// Hue (a fraction of a turn in [0, 1)), saturation and lightness; alpha ignored.
[[nodiscard]] std::array<double, 3> _toHsl(QRgb argb);
/// The opaque colour of hue h (taken modulo 1), s and l (held within 0..1).
[[nodiscard]] QRgb _hsl(double h, double s, double l);
/// The text form of a payload value: a text as it is, other scalars converted, "null" when
/// absent or null.
[[nodiscard]] QString textOf(const kjson::Value *value);

/// The synchronous build; throws `ModelError` for a payload of the wrong shape. Any thread.
[[nodiscard]] Model _build(const BuildInput &input);

/// A build's outcome: the model, or the failure's text.
struct BuildOutcome {
    std::shared_ptr<Model> model;
    QString error;
};
/// Runs `_build` in a one-shot worker of the global pool; the model comes back whole.
[[nodiscard]] QFuture<BuildOutcome> _buildAsync(BuildInput input);

} // namespace aigalaxy
