#pragma once

// The readable names over the office scene, at view resolution: a label at the top-left corner
// of each room (its name, with the room's sign text when it has one) and a tag under each
// visible figure (a dot in its activity and department colours with its initial, and the first
// name when there is room). Tags keep clear of each other: each tries five places with its name
// and five as a bare dot, and is left out when all ten are taken. The plan is made afresh every
// frame; the V3 view stamps each distinct label and tag from its sprite cache, the V2 view
// paints them directly.

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

class AiOfficeV2View;
class QPainter;

namespace office_world {
struct OActor;
} // namespace office_world

namespace ai_office {

/// One room label of a frame: where it stands (view pixels) and what it shows.
struct AiOfficeRoomLabel {
    QString room;
    QPointF at;
    /// Two lines (name over the sign) or one ("name · sign", or the name alone).
    bool twoLine = false;
    QString name;
    QString suffix;
    /// The sign's lines of a two-line label: the sign itself, or, when it does not fit the room
    /// at its smallest size, its " · " parts packed into as many lines as fit.
    std::vector<QString> suffixLines;
    /// The one-line text.
    QString text;
    double nameSize = 13;
    double suffixSize = 10;
    double maxWidth = 0;
    QSizeF box;
    /// The sprite cache key (V3 view).
    QString key;
};

/// One figure's tag of a frame.
struct AiOfficeLabel {
    const office_world::OActor *actor = nullptr;
    QRectF box;
    /// The name shown ("" when none: compact, no name, or only the bare dot found room).
    QString name;
    QString letter;
    QColor ring;
    QColor core;
    /// Which of the ten places was taken: 0..4 with the name, 5..9 as a bare dot.
    int place = 0;
    QString key;
};

/// What the room labels and tags of one frame are.
struct AiOfficeLabelPlan {
    /// The scale: the view height / 1080 held within 0.6 and 1.6.
    double s = 1;
    /// Room labels are drawn (zoom 0.6 and more).
    bool rooms = false;
    /// Tags are dots only (zoom below 0.8).
    bool compact = false;
    /// The name size and the tag's height (the dot's diameter).
    double fs = 13;
    double dot = 18.85;
    std::vector<AiOfficeRoomLabel> labels;
    std::vector<AiOfficeLabel> tags;
    /// Figures in view that got no tag because every place was taken.
    int crowded = 0;
};

/// The scale of labels and tags for a view `height`.
[[nodiscard]] double officeLabelScale(double height);
/// The name a tag shows for a text: trimmed, its first word (words end at any white space, the
/// ideographic space included), more than 9 code points cut to 8 and "…".
[[nodiscard]] QString officeTagName(const QString &text);
/// The sign text's size of a two-line label: min(10 s, maxWidth / max(0.62 × length, 1)), the
/// length in code points, never under 9 s (smaller is unreadable on a wall screen: a longer sign
/// breaks into lines instead, see `officeSignLines`).
[[nodiscard]] double officeSuffixSize(const QString &suffix, double s, double maxWidth);
/// The lines of a sign whose parts are joined by " · ": the parts in order, as many to a line
/// as `widthOf` the joined line keeps within `maxWidth` (a part wider than that on a line of
/// its own).
template <typename WidthOf>
[[nodiscard]] std::vector<QString> officeSignLines(const QString &sign, double maxWidth,
                                                   WidthOf widthOf)
{
    static const QString separator = QStringLiteral(" · ");
    std::vector<QString> lines;
    for (const QString &part : sign.split(separator)) {
        if (!lines.empty() && widthOf(lines.back() + separator + part) <= maxWidth)
            lines.back() += separator + part;
        else
            lines.push_back(part);
    }
    return lines;
}
/// Where a speech bubble of `bubble` (view pixels) goes so that it covers no room label of
/// `plan`: where it is when it covers none; else moved right past the labels it covers, or, when
/// that would leave the view's `width` or still cover one, lifted above them. `gap` is kept
/// between a bubble and a label.
[[nodiscard]] QRectF officeBubbleClear(QRectF bubble, const AiOfficeLabelPlan &plan, double gap,
                                       double width);

/// Plans the labels and tags of `view`'s simulation for a view of `size` whose top-left corner
/// shows the world point (camLeft, camTop) at `zoom` view pixels per world pixel. Texts are
/// measured through the view's label cache.
[[nodiscard]] AiOfficeLabelPlan officeLabelPlan(AiOfficeV2View &view, QSizeF size, double camLeft,
                                                double camTop, double zoom);
/// The same into `plan`, whose lists keep their room (a frame's plan allocates nothing once
/// its labels and tags have been seen).
void officeLabelPlan(AiOfficeV2View &view, QSizeF size, double camLeft, double camTop, double zoom,
                     AiOfficeLabelPlan &plan);
/// Draws a plan on the untransformed view canvas (`dpr` device pixels per view pixel, for the
/// V3 view's stamped images).
void paintOfficeLabels(AiOfficeV2View &view, QPainter &painter, const AiOfficeLabelPlan &plan,
                       double dpr);

} // namespace ai_office
