#pragma once

#include "core/media_cache.h"
#include "nav/screen_args.h"
#include "screens/field_pages/model/field_values.h"
#include "ui/kit/tappable.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <tuple>

class KImage;
class QPainter;

// The face of the field pages: the readers (model/field_values.h), the small views every field
// page places in its lists (`V18Stat`, `V18Thumb`; chips are the kit's `KTintChip`), the
// message bar, the photo,
// image and scanner helpers, and the arguments of the pages other areas open. The pages
// themselves and the location plan are the area's own.

/// The text form of a value trimmed, or "—" when nothing is left (null and "" included).
[[nodiscard]] QString kDashIfEmpty(const kjson::Value *value);

/// A counter tile: `value` in 20-px weight-800 `color` above `label` in 11-px grey (centred,
/// two lines at most, "…" when cut), 8 px of inner space at the sides and 10 above and below,
/// corners of radius 14. Selected: a 12 % fill of `color` inside a `color` line; else white
/// inside the light grey line. It takes an equal share of its row (horizontal stretch 1).
/// With `onTap` it is a button (focus, Enter/Space, read out as "value label"); without it it
/// does not react at all. Owned by its parent; UI thread.
class V18Stat final : public KTappable {
    Q_OBJECT
public:
    static constexpr int kRadius = 14;
    static constexpr int kPadX = 8;
    static constexpr int kPadY = 10;
    static constexpr int kGap = 2;
    static constexpr qreal kValuePx = 20;
    static constexpr qreal kLabelPx = 11;
    static constexpr int kLabelLines = 2;

    V18Stat(const QString &value, const QString &label, const QColor &color,
            std::function<void()> onTap = {}, bool selected = false, QWidget *parent = nullptr);
    [[nodiscard]] const QString &value() const { return m_value; }
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    /// The label's lines as painted at `width` (at most two, the last ending in "…" when cut).
    [[nodiscard]] QStringList labelLines(int width) const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    [[nodiscard]] QFont valueFont() const;
    [[nodiscard]] QFont labelFont() const;

    QString m_value;
    QString m_label;
    QColor m_color;
    std::function<void()> m_onTap;
    bool m_selected;
};

/// A square picture of `size`: with an address, the picture through `KImage` (cover, decoded
/// at the shown size, `headers` passed on, #F1F5F9 while it loads), else, and when it fails,
/// the light grey tile with `icon` at 0.45 × `size` in grey; corners of radius 10 either way.
/// Owned by its parent; UI thread.
class V18Thumb final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRadius = 10;
    static constexpr double kIconShare = 0.45;

    V18Thumb(const QString &url, int size, const QString &icon, KMediaHeaders headers = {},
             QWidget *parent = nullptr);
    [[nodiscard]] const QString &url() const { return m_url; }
    /// The picture view (null without an address).
    [[nodiscard]] KImage *image() const { return m_image; }

private:
    QString m_url;
    KImage *m_image = nullptr;
};

/// A transient message bar with `text` in `context`'s window (none when there is no window):
/// neutral, or red when `ok` is false. UI thread.
void v18snack(QWidget *context, const QString &text, bool ok = true);

/// The signed-in user's picture header ("Authorization: Bearer <token>"), none without a token.
/// `KImage` sends it to the workspace's own origin only.
[[nodiscard]] KMediaHeaders v18bearer();

/// Asks for one photo: a sheet over `page` offers the camera and the gallery; the chosen source
/// opens the image picker (2000 px wide at most, JPEG quality 85), which lives as a child of
/// `page`, so its files go when the page goes. Completes with the stored picture's path, or
/// nothing when the sheet was closed or the picker cancelled; the picker's failures are passed
/// on. The caller checks its own guard afterwards. UI thread.
QCoro::Task<std::optional<QString>> v18pickPhoto(QPointer<QWidget> page);

/// Pushes the full-window picture of `url` on `context`'s navigator: black, a black bar with
/// `title` in white, the picture fitted whole in a view that zooms from 1 to 6 times, loaded with
/// `headers`. Returns at once. UI thread.
void v18openImage(QWidget *context, const QString &url, KMediaHeaders headers = {},
                  const QString &title = {});

/// Opens the floor's code scanner titled `title`, in the session's language. Completes with the
/// code read, or nothing when it was closed. UI thread.
QCoro::Task<std::optional<QString>> v18scan(QPointer<QWidget> context, QString title);

namespace area::field_pages {

/// The route keys of the field pages built here.
inline constexpr const char *kDownloadsRoute = "downloads";
inline constexpr const char *kPreview3dListRoute = "preview3d_list";
inline constexpr const char *kShippingRoute = "shipping";

/// The shipping page: one delivery for an id of 1 or more, else the queue (the route's "id"
/// argument when at least 1, else the entry's id).
struct ShippingArgs {
    static constexpr const char *kScreen = "ShippingScreen";
    qint64 id = 0;

    static constexpr auto fields()
    {
        return std::tuple{kargs::record(&ShippingArgs::id, "id", "id")};
    }
    [[nodiscard]] static ShippingArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<ShippingArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// The locations page: one zone for an id of 1 or more (the route's "id" argument when at least 1,
/// else the entry's id), one place for a place id of 1 or more (the route's "place_id"), else the
/// zones by place.
struct LocationArgs {
    static constexpr const char *kScreen = "LocationScreen";
    qint64 id = 0;
    qint64 placeId = 0;

    static constexpr auto fields()
    {
        return std::tuple{kargs::record(&LocationArgs::id, "id", "id"),
                          kargs::number(&LocationArgs::placeId, "placeId", "place_id")};
    }
    [[nodiscard]] static LocationArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<LocationArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// The assets page: one asset for an id of 1 or more (the route's "id" argument when at least 1,
/// else the entry's id), else the list, searching for the asset number `rn` when one is given (the
/// route's "rn").
struct AssetArgs {
    static constexpr const char *kScreen = "AssetScreen";
    qint64 id = 0;
    QString rn;

    static constexpr auto fields()
    {
        return std::tuple{kargs::record(&AssetArgs::id, "id", "id"),
                          kargs::text(&AssetArgs::rn, "rn", "rn")};
    }
    [[nodiscard]] static AssetArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<AssetArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// The gas cylinders page: one cylinder for an id of 1 or more (the route's "id" argument when at
/// least 1, else the entry's id), else the list by status.
struct GasArgs {
    static constexpr const char *kScreen = "GasScreen";
    qint64 id = 0;

    static constexpr auto fields() { return std::tuple{kargs::record(&GasArgs::id, "id", "id")}; }
    [[nodiscard]] static GasArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<GasArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// The form of a gas cylinder: the cylinder to edit, or 0 for a new one.
struct GasFormArgs {
    static constexpr const char *kScreen = "GasFormScreen";
    qint64 id = 0;

    static constexpr auto fields() { return std::tuple{kargs::caller(&GasFormArgs::id, "id")}; }
    [[nodiscard]] static GasFormArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<GasFormArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// The floor's requests: one person's form by the roster's `sel` (the route's "sel") or by a
/// scanned badge `code`; with neither, the roster.
struct FieldRequestArgs {
    static constexpr const char *kScreen = "FieldRequestScreen";
    QString sel;
    QString code;

    static constexpr auto fields()
    {
        return std::tuple{kargs::text(&FieldRequestArgs::sel, "sel", "sel"),
                          kargs::caller(&FieldRequestArgs::code, "code")};
    }
    [[nodiscard]] static FieldRequestArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<FieldRequestArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

} // namespace area::field_pages
