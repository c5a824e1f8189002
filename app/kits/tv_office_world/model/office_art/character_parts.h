#pragma once

#include "kits/tv_office_world/model/office_art/office_art.h"

/// The parts of a character frame that the body and the head files share.
namespace office_art::character_parts {

/// The three drawn views; "right" is the side view mirrored.
enum class View { Front, Back, Side };

[[nodiscard]] View viewOf(QStringView facing);

/// The seated poses: the body sits two rows lower.
[[nodiscard]] bool seated(QStringView pose);

/// Rectangles of a frame, with their top rows counted from the frame's offset b.
class Pen {
public:
    Pen(Px &px, int b) : m_px(px), m_b(b) {}
    void rect(int x, int y, int width, int height, const QString &colour) const
    {
        m_px.rect(x, y + m_b, width, height, colour);
    }
    void dot(int x, int y, const QString &colour) const { m_px.rect(x, y + m_b, 1, 1, colour); }

private:
    Px &m_px;
    int m_b;
};

/// The head (a robot's head for a robot) into a frame, b rows lower.
void drawHead(Px &px, const CharSpec &spec, View view, int b);
/// A whole dog frame, outlined, mirrored for "right".
[[nodiscard]] Px drawDogFrame(const CharSpec &spec, QStringView facing, QStringView pose, int frame,
                              int extra);

} // namespace office_art::character_parts
