/*
 * Paints the characters' heads in layers onto a canvas the caller supplies, and complete dog
 * frames onto a canvas of their own. drawHead sends a spec with a robot colour to the robot
 * painter; otherwise it lays skin and face, then beard, hair, headset and cap, and each layer may
 * cover the ones before it, so the order of calls matters. One pen, made in drawHead, is handed to
 * the helpers, so they share its head coordinates. Side views look left; drawDogFrame mirrors its
 * finished picture for the right, while drawHead mirrors nothing.
 */
#include "kits/tv_office_world/model/office_art/character_parts.h"
#include "kits/tv_office_world/model/office_art/office_art_style.h"

namespace office_art {

namespace office_art_heads {

using character_parts::Pen;
using character_parts::View;

// The string is built on the first call and kept for the life of the program, so the reference
// stays valid.
const QString &ink()
{
    static const QString colour = office_art_style::kInkDarkSlateGray;
    return colour;
}

// Each view lays a common shape first and then adds what the style calls for; a style number
// without a branch keeps the common shape alone.
void drawHair(const Pen &pen, const CharSpec &s, View view)
{
    const int style = s.hairStyle;
    const QString &hair = s.hair;
    const QString &dark = s.hairDark;
    if (view == View::Front) {
        // Style 3 is long for anyone. A female character also gets long hair with other styles,
        // except 2, which has its own side strands, and 5, which stays short.
        const bool longHair = style == 3 || (s.female && style != 2 && style != 5);
        pen.rect(3, 1, 10, 4, hair);
        pen.rect(4, 0, 8, 1, hair);
        pen.dot(3, 5, hair);
        pen.dot(12, 5, hair);
        pen.rect(5, 1, 3, 1, s.hairLight);
        if (style == 0) {
            pen.rect(4, 4, 3, 1, hair);
            pen.rect(9, 4, 3, 1, hair);
        }
        if (style == 1) {
            // Row -1 is above the head's own top row, so this style and style 6 make the figure
            // one row taller.
            pen.dot(4, -1, hair);
            pen.dot(8, -1, hair);
            pen.dot(11, 0, hair);
            pen.rect(4, 4, 8, 1, hair);
            pen.dot(6, 5, hair);
        }
        if (style == 2) {
            pen.rect(3, 4, 2, 4, hair);
            pen.rect(11, 4, 2, 4, hair);
            pen.rect(5, 4, 6, 1, hair);
        }
        if (longHair) {
            // The strands cover columns 2, 3, 12 and 13 down to row 11, wider than the face, and
            // end in a dark pixel at each outer corner.
            pen.rect(2, 4, 2, 8, hair);
            pen.rect(12, 4, 2, 8, hair);
            pen.dot(2, 11, dark);
            pen.dot(13, 11, dark);
            pen.rect(4, 4, 4, 1, hair);
        }
        if (style == 4) {
            pen.rect(4, 4, 8, 1, hair);
            pen.dot(12, 6, hair);
            pen.dot(13, 7, dark);
        }
        // Repaints rows 1 and 2 in the plain hair colour, which removes the highlight laid on row
        // 1 above.
        if (style == 5)
            pen.rect(3, 1, 10, 2, hair);
        if (style == 6) {
            pen.rect(6, -1, 4, 2, hair);
            pen.rect(4, 4, 8, 1, hair);
        }
        // These two pixels come after the styles because the strands of style 2 and of long hair
        // cover the same spots.
        pen.dot(3, 5, dark);
        pen.dot(12, 5, dark);
        return;
    }
    if (view == View::Back) {
        // Style 2 is not excepted here as it is in the other two views: a female character with
        // style 2 has the longer hair from behind.
        const bool longHair = style == 3 || (s.female && style != 5);
        pen.rect(3, 1, 10, 9, hair);
        pen.rect(4, 0, 8, 1, hair);
        pen.rect(3, 9, 10, 1, dark);
        pen.rect(5, 1, 4, 1, s.hairLight);
        if (longHair) {
            pen.rect(4, 10, 8, 2, hair);
            pen.rect(4, 11, 8, 1, dark);
        }
        if (style == 4) {
            pen.rect(7, 10, 2, 4, hair);
            pen.dot(7, 13, dark);
        }
        if (style == 6)
            pen.rect(6, -1, 4, 2, hair);
        return;
    }
    const bool longHair = style == 3 || (s.female && style != 2 && style != 5);
    pen.rect(4, 1, 9, 4, hair);
    pen.rect(5, 0, 7, 1, hair);
    // The face looks left, so the mass of hair hangs at columns 9 to 12 and leaves the columns
    // before it to the face.
    pen.rect(9, 4, 4, 5, hair);
    pen.dot(12, 9, dark);
    pen.rect(6, 1, 3, 1, s.hairLight);
    pen.rect(4, 4, 2, 1, hair);
    if (longHair) {
        pen.rect(10, 5, 3, 7, hair);
        pen.dot(12, 11, dark);
    }
    if (style == 4) {
        pen.rect(12, 6, 2, 5, hair);
        pen.dot(13, 10, dark);
    }
    if (style == 1) {
        pen.dot(6, -1, hair);
        pen.dot(10, -1, hair);
    }
    if (style == 6)
        pen.rect(9, -1, 4, 2, hair);
}

// Runs after the face and before the hair. An empty beard or the back view draws nothing, and a
// text other than full or mustache is drawn as stubble.
void drawBeard(const Pen &pen, const CharSpec &s, View view)
{
    if (view == View::Back || s.beard.isEmpty())
        return;
    const QString &hair = s.hair;
    const QString &dark = s.hairDark;
    const QString lip = office_art_style::kDrawBeardLipSienna;
    if (view == View::Front) {
        if (s.beard == u"full") {
            pen.rect(3, 6, 1, 4, hair);
            pen.rect(12, 6, 1, 4, hair);
            pen.rect(4, 8, 8, 3, hair);
            pen.rect(5, 11, 6, 1, hair);
            // The beard has just covered rows 8 to 10, including the mouth that drawHead put on
            // row 9, so the lip is painted again on top.
            pen.rect(7, 9, 2, 1, lip);
            pen.dot(4, 10, dark);
            pen.dot(11, 10, dark);
        } else if (s.beard == u"mustache") {
            pen.rect(5, 8, 6, 1, hair);
            pen.dot(5, 9, hair);
            pen.dot(10, 9, hair);
        } else {
            // Single dark pixels with gaps between them let the skin show through.
            for (const auto &[x, y] :
                 {std::pair{5, 9}, {7, 10}, {9, 9}, {10, 10}, {6, 10}, {4, 9}, {11, 9}})
                pen.dot(x, y, dark);
        }
        return;
    }
    if (s.beard == u"full") {
        pen.rect(4, 8, 7, 2, hair);
        pen.rect(5, 10, 5, 1, hair);
        pen.rect(9, 6, 2, 2, hair);
        pen.dot(5, 8, lip);
        pen.dot(10, 10, dark);
    } else if (s.beard == u"mustache") {
        pen.rect(3, 8, 3, 1, hair);
    } else {
        for (const auto &[x, y] : {std::pair{5, 9}, {7, 9}, {9, 9}})
            pen.dot(x, y, dark);
    }
}

// The spec must hold a robot colour: it is dereferenced without a test, and drawHead checks it
// before calling.
void drawRobotHead(const Pen &pen, const CharSpec &s, View view)
{
    const QString &body = *s.robotColor;
    const QString light = shade(body, 0.25);
    const QString dark = shade(body, -0.3);
    const QString visor = office_art_style::kDrawRobotHeadVisorBlack;
    const QString eye = office_art_style::kDrawRobotHeadEyeTurquoise;
    // The antenna comes first. From the front and back the crown then covers its row 1, leaving
    // just the tip; from the side the head starts at row 2, so the stalk shows as well.
    pen.rect(7, 0, 1, 2, office_art_style::kDrawRobotHeadLightSlateGray);
    pen.dot(7, 0, office_art_style::kDrawRobotHeadHotPink);
    if (view != View::Side) {
        // Front and back share the head's box: its lit crown and its dark chin.
        pen.rect(3, 2, 10, 9, body);
        pen.rect(4, 1, 8, 1, light);
        pen.rect(3, 10, 10, 1, dark);
    }
    switch (view) {
    case View::Front:
        pen.rect(4, 5, 8, 3, visor);
        pen.dot(6, 6, eye);
        pen.dot(9, 6, eye);
        pen.rect(2, 5, 1, 3, dark);
        pen.rect(13, 5, 1, 3, dark);
        pen.rect(6, 9, 4, 1, dark);
        break;
    case View::Back:
        pen.rect(5, 4, 6, 4, dark);
        pen.dot(6, 5, light);
        break;
    case View::Side:
        // The side has a narrower box, columns 4 to 11 instead of 3 to 12, which is why it is left
        // out of the shared part above.
        pen.rect(4, 2, 8, 9, body);
        pen.rect(4, 2, 8, 1, light);
        pen.rect(3, 5, 5, 3, visor);
        pen.dot(4, 6, eye);
        pen.rect(10, 5, 2, 3, dark);
        break;
    }
}

} // namespace office_art_heads

namespace character_parts {

void drawHead(Px &px, const CharSpec &spec, View view, int b)
{
    namespace oh = office_art_heads;
    const Pen pen(px, b);
    // A robot returns here, so its skin, glasses, beard, hair, headset and cap settings have no
    // effect.
    if (spec.robotColor) {
        oh::drawRobotHead(pen, spec, view);
        return;
    }
    const QString &skin = spec.skin;
    const QString eye = office_art_style::kDrawHeadEyeBlack;
    const QString capColour = office_art_style::kDrawHeadCapColourSteelBlue;
    const QString brim = office_art_style::kDrawHeadBrimDarkSlateGray;
    const QString light = office_art_style::kDrawHeadLightTurquoise;
    switch (view) {
    case View::Front:
        pen.rect(4, 3, 8, 8, skin);
        // Crossed with the rectangle before it, this rounds the head: columns 3 and 12 are filled
        // on rows 4 to 9 only.
        pen.rect(3, 4, 10, 6, skin);
        pen.rect(4, 10, 8, 1, spec.skinDark);
        pen.rect(5, 6, 1, 2, eye);
        pen.rect(10, 6, 1, 2, eye);
        // Tints the upper pixel of one eye, so it must follow the eyes.
        pen.dot(5, 6, office_art_style::kDrawHeadDarkSlateGray);
        pen.dot(4, 8, office_art_style::kDrawHeadDarkSalmon);
        pen.dot(11, 8, office_art_style::kDrawHeadDarkSalmon);
        pen.rect(7, 9, 2, 1, shade(skin, -0.3));
        // The lenses lie on row 6 and hide the upper pixel of each eye with its tint; row 7 stays
        // visible below them. The two dots form the bridge.
        if (spec.glasses) {
            pen.rect(4, 6, 3, 1, oh::ink());
            pen.rect(9, 6, 3, 1, oh::ink());
            pen.dot(7, 6, oh::ink());
            pen.dot(8, 6, oh::ink());
        }
        oh::drawBeard(pen, spec, view);
        oh::drawHair(pen, spec, view);
        if (spec.headset) {
            // The ear pieces stick out one column beyond the face on each side and go over the
            // hair. The last pixels lead from one of them down to the chin as the microphone.
            pen.rect(2, 5, 2, 3, oh::ink());
            pen.rect(12, 5, 2, 3, oh::ink());
            pen.dot(2, 6, light);
            pen.rect(3, 8, 1, 2, oh::ink());
            pen.dot(4, 10, oh::ink());
        }
        // The cap is last, so it hides the hair on rows 0 to 3, and its brim covers the fringe on
        // row 4.
        if (spec.cap) {
            pen.rect(3, 0, 10, 4, capColour);
            pen.rect(3, 4, 10, 1, brim);
            pen.dot(7, 1, office_art_style::kDrawHeadGoldenrod);
            pen.dot(8, 1, office_art_style::kDrawHeadGoldenrod);
        }
        break;
    case View::Back:
        pen.rect(4, 3, 8, 8, skin);
        pen.rect(3, 4, 10, 6, skin);
        pen.rect(4, 10, 8, 1, spec.skinDark);
        oh::drawHair(pen, spec, view);
        if (spec.headset) {
            pen.rect(2, 5, 2, 3, oh::ink());
            pen.rect(12, 5, 2, 3, oh::ink());
            // The band over the head is drawn in this view only; a cap, painted next, covers it.
            // The cap has no brim from behind.
            pen.rect(3, 1, 10, 1, oh::ink());
        }
        if (spec.cap)
            pen.rect(3, 0, 10, 4, capColour);
        break;
    case View::Side:
        pen.rect(4, 3, 8, 7, skin);
        pen.rect(5, 10, 6, 1, skin);
        // The nose stands one column ahead of the face, which starts at column 4.
        pen.dot(3, 7, skin);
        pen.dot(3, 8, spec.skinDark);
        pen.rect(9, 9, 3, 1, spec.skinDark);
        pen.dot(5, 6, eye);
        pen.dot(5, 7, eye);
        pen.dot(6, 8, office_art_style::kDrawHeadDarkSalmon2);
        if (spec.glasses) {
            pen.rect(4, 6, 3, 1, oh::ink());
            // Continues the single visible lens by one pixel towards the ear.
            pen.dot(7, 6, oh::ink());
        }
        oh::drawBeard(pen, spec, view);
        oh::drawHair(pen, spec, view);
        if (spec.headset) {
            pen.rect(9, 5, 2, 3, oh::ink());
            pen.dot(9, 6, light);
            pen.rect(5, 9, 4, 1, oh::ink());
        }
        if (spec.cap) {
            pen.rect(4, 0, 9, 3, capColour);
            // The brim reaches out to column 2, ahead of the nose, and overlaps the cap's last
            // row.
            pen.rect(2, 2, 4, 1, brim);
        }
        break;
    }
}

Px drawDogFrame(const CharSpec &spec, QStringView facing, QStringView pose, int frame, int extra)
{
    Px px(kCharW, kCharH);
    const Pen pen(px, 0);
    const QString &base = spec.dogBase;
    const QString &dark = spec.dogDark;
    const QString &light = spec.dogLight;
    const QString eye = office_art_style::kDrawDogFrameEyeBlack;
    const QString nose = office_art_style::kDrawDogFrameNoseBlack;
    const bool sitting = seated(pose);
    const bool sleeping = pose == u"sleep";
    const bool walk = pose == u"walk";
    // Walking lifts one leg in frame 1 and the other in frame 3; in frames 0 and 2 both are down.
    // Other poses ignore the frame.
    const int l = walk && frame == 1 ? 1 : 0;
    const int r = walk && frame == 3 ? 1 : 0;
    // Any non-zero extra counts as 1 and moves the tail: one column from the front, two columns
    // from behind, one row up from the side.
    const int e = extra ? 1 : 0;
    switch (viewOf(facing)) {
    case View::Front: {
        // Sitting lowers head, body and tail by two rows here and by four in the side view.
        const int s = sitting ? 2 : 0;
        pen.rect(2, 7 + s, 3, 5, dark);
        pen.rect(11, 7 + s, 3, 5, dark);
        pen.rect(4, 5 + s, 8, 7, base);
        pen.rect(5, 4 + s, 6, 1, base);
        pen.rect(6, 5 + s, 4, 1, light);
        if (sleeping) {
            pen.rect(5, 8 + s, 2, 1, dark);
            pen.rect(9, 8 + s, 2, 1, dark);
        } else {
            pen.dot(6, 8 + s, eye);
            pen.dot(9, 8 + s, eye);
        }
        pen.rect(6, 10 + s, 4, 2, light);
        pen.rect(7, 10 + s, 2, 1, nose);
        pen.rect(4, 12 + s, 8, 7, base);
        pen.rect(6, 13 + s, 4, 4, light);
        pen.rect(12 + e, 14 + s, 1, 3, base);
        if (sitting) {
            // The feet of a sitting dog use fixed rows: the lowered body ends on row 20, and they
            // follow on 21 and 22.
            pen.rect(3, 21, 4, 2, base);
            pen.rect(9, 21, 4, 2, base);
        } else {
            // A lifted leg is one row shorter, and its light paw rises with it: the leg ends on
            // row 22 with the paw on 23, or on 21 with the paw on 22.
            pen.rect(5, 19, 2, 4 - l, base);
            pen.rect(9, 19, 2, 4 - r, base);
            pen.rect(5, 23 - l, 2, 1, light);
            pen.rect(9, 23 - r, 2, 1, light);
        }
        break;
    }
    case View::Back:
        pen.rect(3, 6, 2, 4, dark);
        pen.rect(11, 6, 2, 4, dark);
        pen.rect(4, 4, 8, 6, base);
        pen.rect(5, 4, 6, 1, light);
        pen.rect(4, 10, 8, 9, base);
        pen.rect(7, 10, 2, 9, dark);
        pen.rect(6 + 2 * e, 15, 2, 4, light);
        if (!sitting) {
            pen.rect(4, 19, 2, 4 - l, base);
            pen.rect(10, 19, 2, 4 - r, base);
        }
        break;
    case View::Side: {
        const int s = sitting ? 4 : 0;
        pen.rect(5, 13 + s, 9, 6, base);
        pen.rect(5, 13 + s, 9, 1, light);
        pen.rect(6, 18 + s, 7, 1, dark);
        // The head comes after the body and covers the body's front corner where the two overlap.
        pen.rect(1, 8 + s, 6, 6, base);
        pen.rect(0, 11 + s, 3, 2, light);
        pen.dot(0, 11 + s, nose);
        pen.rect(5, 8 + s, 2, 5, dark);
        if (sleeping)
            pen.rect(2, 10 + s, 2, 1, dark);
        else
            pen.dot(3, 10 + s, eye);
        pen.rect(14, 11 + s - e, 1, 3, base);
        pen.dot(15, 10 + s - e, light);
        if (sitting) {
            pen.rect(2, 21, 5, 2, base);
        } else {
            pen.rect(6, 19, 2, 4 - l, base);
            pen.rect(11, 19, 2, 4 - r, base);
            // The far legs are dark and one row shorter. They swap the two lifts, so legs move in
            // diagonal pairs: frame 1 lifts columns 6 and 13, frame 3 columns 11 and 8.
            pen.rect(8, 19, 1, 3 - r, dark);
            pen.rect(13, 19, 1, 3 - l, dark);
        }
        break;
    }
    }
    px.outline();
    // The flip takes the finished picture, outline included, so both directions match pixel for
    // pixel.
    return facing == u"right" ? px.flipX() : px;
}

} // namespace character_parts

} // namespace office_art
