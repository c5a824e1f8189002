#pragma once

#include "kits/tv_office_world/model/office_art/office_art.h"

#include <QByteArray>
#include <QImage>
#include <QList>

/// Contact sheets of the characters' frames: fixed appearances (a person, an agent, both sexes
/// in every hair style, the beards, glasses, jacket, tie, a uniform with its cap, an agent
/// without headset, a robot and the dog), each drawn as one sheet of its 108 frames. The
/// brisel-office-art tool writes them, and the reference pictures of the tests are these
/// sheets.
namespace office_art {

struct ContactSheet {
    /// The sheet's name, its file "<name>.png" and the character key of its frames.
    QString name;
    CharSpec spec;
};

/// The fixed appearances, in sheet order.
[[nodiscard]] QList<ContactSheet> contactSheets();

/// A sheet has one row per facing ("down", "up", "left", "right") and one column per pose
/// entry; frame n sits at column n mod 27, row n / 27.
inline constexpr int kSheetW = kCharPoses * kCharW;
inline constexpr int kSheetH = 4 * kCharH;

/// Every frame of one appearance on one sheet.
[[nodiscard]] Px drawContactSheet(const CharSpec &spec);
/// The frame key of a sheet's pixel: "ch:<name>:<frame number>".
[[nodiscard]] QString sheetFrameKey(const QString &name, int x, int y);

/// The words as a straight-alpha picture (QImage::Format_ARGB32), and back; a picture of
/// another format is converted first.
[[nodiscard]] QImage pxImage(const Px &px);
[[nodiscard]] Px imagePx(const QImage &image);

/// The index of the sheets: for each sheet its file and the place of every frame key.
[[nodiscard]] QByteArray contactSheetIndex(const QList<ContactSheet> &sheets);

/// One prop on a props sheet: its atlas key, or for a decoration that the background draws,
/// "bg:" with its kind and arguments, and its picture.
struct PropSprite {
    QString key;
    Px px;
};

/// The props of one kind, each with the arguments a world might hold (absent sizes and colours
/// among them, keyed "null" and drawn with the defaults): "props_furniture", "props_street",
/// "props_machines" and "props_decor", the last with a sample of the pixel font.
struct PropSheet {
    QString name;
    std::vector<PropSprite> sprites;
};
[[nodiscard]] std::vector<PropSheet> propSheets();

/// Where a prop sits on its sheet.
struct PropPlace {
    QString key;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};
/// A sheet's picture: the props left to right in rows at most `kPropSheetW` wide, 2 pixels
/// apart, a new row below the tallest of the one before.
struct PropLayout {
    Px picture;
    std::vector<PropPlace> places;
};
inline constexpr int kPropSheetW = 384;
inline constexpr int kPropGap = 2;
[[nodiscard]] PropLayout layoutPropSheet(const PropSheet &sheet);

/// The index of the props sheets: for each its file, size and every prop's key and rectangle.
[[nodiscard]] QByteArray propSheetIndex(const std::vector<PropSheet> &sheets);

} // namespace office_art
