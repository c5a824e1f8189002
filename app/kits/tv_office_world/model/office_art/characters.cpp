/*
 * Decides how a character looks from its name, kind and look, and paints it frame by frame.
 * `charSpec` seeds a generator from the name, draws the defaults, lays the look and then the
 * uniform or tint over them, and derives the shades last. `drawCharFrame` paints legs, torso, arms
 * and head in that order into one picture, outlines it and mirrors it for "right"; a dog is handed
 * over whole. A frame number counts through the 27 entries of `kPoses` for each of the four
 * facings, and `charPoseIndex` leads from facing and pose to that number.
 */
#include "kits/tv_office_world/model/office_art/character_parts.h"
#include "kits/tv_office_world/model/office_art/office_art_style.h"

#include <array>
#include <cmath>

namespace office_art {

namespace office_art_characters {

using character_parts::Pen;
using character_parts::View;

/// The next draw's element of a list.
template <std::size_t N>
QString pick(ARng &rng, const std::array<const char16_t *, N> &list)
{
    return QString::fromUtf16(list[std::size_t(rng.index(int(N)))]);
}

// Pose, step and alternate. An entry's position is part of the frame number and so of the atlas
// keys: a new entry in the middle shifts the frames after it, and one before "stand" also makes
// `kStandEntry` wrong.
constexpr std::array<CharPose, kCharPoses> kPoses = {{
    {"walk", 0, 0},  {"walk", 1, 0},  {"walk", 2, 0},  {"walk", 3, 0},  {"stand", 0, 0},
    {"carry", 0, 0}, {"carry", 1, 0}, {"carry", 2, 0}, {"carry", 3, 0}, {"talk", 0, 0},
    {"talk", 0, 1},  {"drink", 0, 0}, {"drink", 0, 1}, {"phone", 0, 0}, {"sit", 0, 0},
    {"read", 0, 0},  {"type", 0, 0},  {"type", 0, 1},  {"sleep", 0, 0}, {"eat", 0, 0},
    {"eat", 0, 1},   {"bench", 0, 0}, {"bench", 0, 1}, {"wave", 0, 0},  {"wave", 0, 1},
    {"cheer", 0, 0}, {"cheer", 0, 1},
}};
// The position here times 27 is the first frame of a facing: "left" is 2, so its frames are 54 to
// 80.
constexpr std::array<const char16_t *, 4> kFacings = {u"down", u"up", u"left", u"right"};
// The "stand" entry of `kPoses`, which `charPoseIndex` falls back to for a pose it does not find.
constexpr int kStandEntry = 4;

/// A look entry that is present and not null.
const kjson::Value *present(const kjson::Object &look, std::string_view key)
{
    // Missing and null count as the same, so a look with a null "skin" keeps the drawn skin.
    const kjson::Value *value = kjson::at(look, key);
    return value && !value->is_null() ? value : nullptr;
}

/// The hair style of a look's "hs": a finite number, its fraction dropped; none otherwise.
std::optional<int> hairStyleOf(const kjson::Value *value)
{
    const std::optional<double> number = kjson::number(value);
    if (!number)
        return std::nullopt;
    // The fraction goes before the rounding: 2.7 gives 2, where rounding alone would give 3.
    return pxRound(std::trunc(*number));
}

// Has to run once the base colours are final. `charSpec` calls it last, so the shades follow a
// uniform's shirt or a robot's colour and not the ones first drawn.
void derive(CharSpec &spec)
{
    spec.shirtDark = shade(spec.shirt, -0.24);
    spec.shirtLight = shade(spec.shirt, 0.22);
    spec.trousersDark = shade(spec.trousers, -0.25);
    spec.skinDark = shade(spec.skin, -0.16);
    spec.hairDark = shade(spec.hair, -0.28);
    spec.hairLight = shade(spec.hair, 0.25);
}

/// Legs and feet; l and r lift the leg on walking steps 1 and 3.
void drawLegs(const Pen &pen, const CharSpec &s, View view, QStringView pose, int frame)
{
    const bool walk = pose == u"walk";
    const int l = walk && frame == 1 ? 1 : 0;
    const int r = walk && frame == 3 ? 1 : 0;
    const QString sole = shade(s.shoes, -0.3);
    // Eating draws its legs in all views, which is why it is handled before the other seated poses
    // and their view check.
    if (pose == u"eat") {
        pen.rect(4, 18, 8, 2, s.trousers);
        pen.rect(5, 20, 2, 1, s.trousers);
        pen.rect(9, 20, 2, 1, s.trousers);
        pen.rect(5, 21, 2, 1, s.shoes);
        pen.rect(9, 21, 2, 1, s.shoes);
        return;
    }
    if (pose == u"sit" || pose == u"type" || pose == u"sleep" || pose == u"read") {
        // From behind and from the side, these poses show no legs at all.
        if (view != View::Front)
            return;
        pen.rect(4, 18, 8, 2, s.trousers);
        pen.rect(7, 18, 1, 2, s.trousersDark);
        pen.rect(5, 20, 2, 2, s.trousers);
        pen.rect(9, 20, 2, 2, s.trousers);
        // The shoes cover the lower of the two trouser rows just drawn, so they have to come after
        // them.
        pen.rect(5, 21, 2, 1, s.shoes);
        pen.rect(9, 21, 2, 1, s.shoes);
        return;
    }
    if (view == View::Side) {
        if (l == 0 && r == 0) {
            pen.rect(6, 18, 4, 4, s.trousers);
            pen.rect(8, 18, 1, 4, s.trousersDark);
            pen.rect(5, 22, 5, 1, s.shoes);
            pen.rect(5, 23, 5, 1, sole);
            return;
        }
        // Steps 1 and 3 have the same outline in the side view; only the shades change places. On
        // step 1 the rear leg is the dark one, on step 3 the front leg, which makes the legs seem
        // to pass each other.
        const QString &back = l ? s.trousersDark : s.trousers;
        pen.rect(8, 18, 3, 1, back);
        pen.rect(9, 19, 2, 2, back);
        pen.rect(10, 21, 2, 1, back);
        pen.rect(10, 22, 3, 1, s.shoes);
        const QString &front = l ? s.trousers : s.trousersDark;
        pen.rect(5, 18, 3, 1, front);
        pen.rect(4, 19, 3, 2, front);
        pen.rect(3, 21, 3, 1, front);
        pen.rect(2, 22, 4, 1, s.shoes);
        return;
    }
    // A lifted leg is one row shorter and its shoe one row higher: with l at 1 the trousers fill
    // rows 18 to 20 and the shoe row 21, against 18 to 21 and row 22 for a leg on the ground.
    pen.rect(5, 18, 3, 4 - l, s.trousers);
    pen.rect(8, 18, 3, 4 - r, s.trousers);
    pen.rect(7, 18, 1, 4, s.trousersDark);
    pen.rect(4, 22 - l, 4, 1, s.shoes);
    pen.rect(8, 22 - r, 4, 1, s.shoes);
    // Only a foot on the ground shows its sole.
    if (!l)
        pen.rect(4, 23, 4, 1, sole);
    if (!r)
        pen.rect(8, 23, 4, 1, sole);
}

// Paints from the shirt outwards, each layer over the last, so the order of the blocks is what
// decides which one shows. The side and back views return early; the tie, the agent's pixels and
// the accent badge exist only in front.
void drawTorso(const Pen &pen, const CharSpec &s, View view)
{
    const QString jacketColour = office_art_style::kDrawTorsoJacketColourDarkSlateGray;
    const QString stripe = office_art_style::kDrawTorsoStripeGoldenrod;
    if (view == View::Side) {
        pen.rect(5, 11, 6, 7, s.shirt);
        pen.rect(9, 11, 2, 7, s.shirtDark);
        pen.rect(5, 11, 1, 6, s.shirtLight);
        if (s.jacket)
            pen.rect(5, 11, 2, 7, jacketColour);
        return;
    }
    pen.rect(4, 11, 8, 7, s.shirt);
    pen.rect(4, 17, 8, 1, s.shirtDark);
    pen.rect(11, 11, 1, 6, s.shirtDark);
    pen.rect(4, 11, 1, 6, s.shirtLight);
    if (view == View::Back) {
        // The jacket hides the whole shirt from behind, so the uniform's stripe has to follow it
        // to be seen.
        if (s.jacket)
            pen.rect(4, 11, 8, 7, jacketColour);
        if (s.uniform)
            pen.rect(4, 13, 8, 1, stripe);
        return;
    }
    pen.dot(7, 11, s.skinDark);
    pen.dot(8, 11, s.skinDark);
    if (s.uniform) {
        pen.rect(4, 13, 8, 1, stripe);
        pen.rect(7, 12, 1, 6, office_art_style::kDrawTorsoDarkSlateGray);
    }
    if (s.jacket) {
        // The two panels leave columns 7 and 8 open, which the light strip fills from row 12 down,
        // below the two skin pixels of the neck.
        pen.rect(4, 11, 3, 7, jacketColour);
        pen.rect(9, 11, 3, 7, jacketColour);
        pen.rect(7, 12, 2, 6, office_art_style::kDrawTorsoAliceBlue);
    }
    // Drawn after the jacket, because the tie lies in the same two columns as its light strip and
    // would be covered by it.
    if (s.tie) {
        pen.rect(7, 12, 2, 1, office_art_style::kDrawTorsoBrown);
        pen.rect(7, 13, 2, 3, office_art_style::kDrawTorsoIndianRed);
    }
    if (s.kind == u"agent") {
        pen.dot(10, 13, office_art_style::kDrawTorsoWhite);
        pen.dot(9, 13, office_art_style::kDrawTorsoTurquoise);
    }
    // Five pixels in columns 5 and 6 that alternate between accent and badge colour; they come
    // last so that they also show on a jacket's left panel.
    if (s.accent) {
        const QString badge = office_art_style::kDrawTorsoBadgeLinen;
        pen.dot(5, 12, *s.accent);
        pen.dot(5, 13, badge);
        pen.dot(6, 13, *s.accent);
        pen.dot(5, 14, *s.accent);
        pen.dot(6, 14, badge);
    }
}

/// An arm hanging at column `x` from the shoulder, raised `lift` pixels, with its hand below.
void hangingArm(const Pen &pen, int x, int lift, const QString &sleeve, const QString &hand)
{
    // The shoulder stays at row 11 and the sleeve gets shorter: a lift of 0 puts the hand in row
    // 17, a lift of 1 in row 16.
    pen.rect(x, 11, 1, 6 - lift, sleeve);
    pen.dot(x, 17 - lift, hand);
}

/// Both arms bent forward from the elbows (columns 3 and 12, from rows `left` and `right`,
/// `length` pixels), each hand or cuff one pixel in below.
void forearms(const Pen &pen, int left, int right, int length, const QString &sleeve,
              const QString &hand)
{
    pen.rect(3, left, 1, length, sleeve);
    pen.rect(12, right, 1, length, sleeve);
    // With a start of 11 and a length of 5, the sleeve fills rows 11 to 15 and the hand is in row
    // 16, one column nearer the body.
    pen.dot(4, left + length, hand);
    pen.dot(11, right + length, hand);
}

/// Both arms raised (the front and back views of "cheer").
void drawCheer(const Pen &pen, const QString &sleeve, const QString &hand, int e)
{
    pen.rect(3, 10, 1, 2, sleeve);
    pen.rect(12, 10, 1, 2, sleeve);
    pen.rect(2, 5, 1, 6, sleeve);
    pen.rect(13, 5, 1, 6, sleeve);
    // The alternate frame moves the hands up one row, from rows 2 to 4 to rows 1 to 3; the sleeves
    // keep still.
    pen.rect(1, 2 - e, 2, 3, hand);
    pen.rect(13, 2 - e, 2, 3, hand);
}

// A pose without a branch of its own, such as "stand", "bench" or "talk" in its first frame, ends
// in the last branch with both arms hanging.
void drawFrontArms(const Pen &pen, const CharSpec &s, QStringView pose, int l, int r, int e,
                   const QString &sleeve)
{
    const QString &hand = s.skin;
    const QString paper = office_art_style::kDrawFrontArmsPaperLinen;
    if (pose == u"carry") {
        pen.rect(3, 12, 1, 3, sleeve);
        pen.rect(12, 12, 1, 3, sleeve);
        pen.rect(4, 14, 8, 1, hand);
        pen.rect(4, 12, 8, 2, paper);
        pen.dot(5, 12, office_art_style::kDrawFrontArmsLavender);
    } else if (pose == u"talk" && e) {
        hangingArm(pen, 3, 0, sleeve, hand);
        pen.rect(12, 10, 2, 3, sleeve);
        pen.rect(13, 8, 2, 2, hand);
    } else if (pose == u"drink" || pose == u"eat") {
        hangingArm(pen, 3, 0, sleeve, hand);
        pen.rect(12, 11, 1, e ? 2 : 4, sleeve);
        if (e)
            pen.rect(10, 9, 2, 2, hand);
        else
            pen.rect(10, 14, 2, 1, hand);
        // The cup goes over the hand, which shares one pixel with it in both frames. Drinking and
        // eating differ only in the pixel at the cup's upper left.
        const int cupY = e ? 8 : 13;
        pen.rect(9, cupY, 2, 2, paper);
        pen.dot(9, cupY,
                pose == u"drink" ? office_art_style::kDrawFrontArmsSaddleBrown
                                 : office_art_style::kDrawFrontArmsGoldenrod);
    } else if (pose == u"phone") {
        hangingArm(pen, 3, 0, sleeve, hand);
        pen.rect(12, 9, 1, 4, sleeve);
        pen.rect(12, 7, 2, 2, hand);
        pen.rect(13, 6, 1, 3, office_art_style::kDrawFrontArmsDarkSlateGray);
    } else if (pose == u"sit" || pose == u"type" || pose == u"sleep" || pose == u"read") {
        forearms(pen, 11, 11, 5, sleeve, hand);
    } else if (pose == u"wave") {
        hangingArm(pen, 3, 0, sleeve, hand);
        pen.rect(12, 10, 1, 2, sleeve);
        pen.rect(13, 5, 1, 6, sleeve);
        // Waving shifts the hand one column outwards, from 13 to 14; the back view mirrors this
        // from column 1 to 0.
        pen.rect(13 + e, 2, 2, 3, hand);
    } else if (pose == u"cheer") {
        drawCheer(pen, sleeve, hand, e);
    } else {
        // The arm opposite the lifted leg swings: on step 1 the leg on the left of the frame
        // rises, and so does the arm in column 12.
        hangingArm(pen, 3, r, sleeve, hand);
        hangingArm(pen, 12, l, sleeve, hand);
    }
}

void drawBackArms(const Pen &pen, const CharSpec &s, QStringView pose, int l, int r, int e,
                  const QString &sleeve)
{
    const QString &hand = s.skin;
    if (pose == u"type" || pose == u"bench") {
        // The arms take turns: the starts are rows 12 and 13 in one frame, 13 and 12 in the other.
        // The sleeve colour is passed for the hands as well, so no skin shows from behind.
        forearms(pen, 12 + e, 13 - e, 4, sleeve, sleeve);
    } else if (pose == u"sit" || pose == u"read") {
        forearms(pen, 12, 12, 4, sleeve, sleeve);
    } else if (pose == u"sleep") {
        pen.rect(3, 11, 1, 3, sleeve);
        pen.rect(12, 11, 1, 3, sleeve);
        pen.rect(2, 9, 2, 2, sleeve);
        pen.rect(12, 9, 2, 2, sleeve);
    } else if (pose == u"wave") {
        hangingArm(pen, 12, 0, sleeve, hand);
        pen.rect(3, 10, 1, 2, sleeve);
        pen.rect(2, 5, 1, 6, sleeve);
        pen.rect(1 - e, 2, 2, 3, hand);
    } else if (pose == u"cheer") {
        drawCheer(pen, sleeve, hand, e);
    } else {
        hangingArm(pen, 3, l, sleeve, hand);
        hangingArm(pen, 12, r, sleeve, hand);
    }
}

// Drawn facing left, like the whole side view; `drawCharFrame` mirrors the finished picture for
// "right".
void drawSideArms(const Pen &pen, const CharSpec &s, QStringView pose, int l, int r, int e,
                  const QString &sleeve)
{
    const QString &hand = s.skin;
    // The walking steps can be tested before the poses, since l and r are 0 for any pose but
    // "walk".
    if (l) {
        pen.rect(6, 12, 2, 3, sleeve);
        pen.rect(4, 14, 2, 2, sleeve);
        pen.rect(4, 16, 2, 1, hand);
    } else if (r) {
        pen.rect(7, 12, 2, 3, sleeve);
        pen.rect(9, 14, 2, 2, sleeve);
        pen.rect(10, 16, 2, 1, hand);
    } else if (pose == u"talk" && e) {
        pen.rect(6, 12, 2, 2, sleeve);
        pen.rect(4, 11, 2, 2, sleeve);
        pen.rect(3, 10, 2, 1, hand);
    } else if (pose == u"carry") {
        pen.rect(5, 13, 4, 2, sleeve);
        pen.rect(2, 13, 3, 2, hand);
        pen.rect(1, 11, 4, 2, office_art_style::kDrawSideArmsLinen);
    } else if (pose == u"wave" || pose == u"cheer") {
        pen.rect(4, 11, 2, 2, sleeve);
        pen.rect(2, 6, 1, 6, sleeve);
        pen.rect(1 - e, 3, 2, 3, hand);
        // Cheering adds a second arm at column 11, and its hand moves right while the first one
        // moves left.
        if (pose == u"cheer") {
            pen.rect(11, 6, 1, 6, sleeve);
            pen.rect(11, 3 + e, 2, 3, hand);
        }
    } else {
        pen.rect(7, 12, 2, 5, sleeve);
        pen.rect(7, 17, 2, 1, hand);
    }
}

void drawArms(const Pen &pen, const CharSpec &s, View view, QStringView pose, int frame, int extra)
{
    const bool walk = pose == u"walk";
    // The same rule for l and r as in `drawLegs`; the two have to agree or arms and legs fall out
    // of step.
    const int l = walk && frame == 1 ? 1 : 0;
    const int r = walk && frame == 3 ? 1 : 0;
    // Used below as a distance in pixels, so any nonzero value is brought down to 1.
    const int e = extra ? 1 : 0;
    const QString sleeve = s.jacket ? office_art_style::kDrawArmsSleeveDarkSlateGray : s.shirtDark;
    switch (view) {
    case View::Front:
        drawFrontArms(pen, s, pose, l, r, e, sleeve);
        break;
    case View::Back:
        drawBackArms(pen, s, pose, l, r, e, sleeve);
        break;
    case View::Side:
        drawSideArms(pen, s, pose, l, r, e, sleeve);
        break;
    }
}

} // namespace office_art_characters

namespace character_parts {

View viewOf(QStringView facing)
{
    if (facing == u"up")
        return View::Back;
    if (facing == u"left" || facing == u"right")
        return View::Side;
    // "down" and any unknown facing give the front view.
    return View::Front;
}

bool seated(QStringView pose)
{
    // "bench" is not in the list: that pose keeps its standing height and its standing legs.
    return pose == u"sit" || pose == u"type" || pose == u"read" || pose == u"sleep" ||
           pose == u"eat";
}

} // namespace character_parts

// Later sources win over earlier ones: drawn defaults, then accent and jacket, then the look, then
// the robot or dog colours, then the uniform or, without one, the tint.
CharSpec charSpec(const QString &name, const QString &kind, const std::optional<QString> &accent,
                  const std::optional<QString> &tint, std::optional<bool> jacket,
                  const std::optional<kjson::Object> &look, bool uniform,
                  const std::optional<QString> &uniformColor)
{
    namespace oc = office_art_characters;
    CharSpec s;
    s.kind = kind;
    // The same name and kind give the same defaults each time. The order of the draws is part of
    // the result: one added or removed changes all that follow for every name.
    ARng rng = arng(ahash(name));
    const bool person = kind == u"person";
    const bool agent = kind == u"agent";
    s.skin = oc::pick(rng, office_art_style::kCharacterSkins);
    s.hair = oc::pick(rng, office_art_style::kCharacterHairs);
    s.hairStyle = rng.index(7);
    s.shirt = agent ? oc::pick(rng, office_art_style::kCharacterAgentShirts)
                    : oc::pick(rng, office_art_style::kCharacterOfficeShirts);
    s.trousers = oc::pick(rng, office_art_style::kCharacterTrousers);
    s.shoes = rng() >= 0.5 ? office_art_style::kCharSpecShoesDimGray
                           : office_art_style::kCharSpecShoesBlack;
    s.glasses = rng() < 0.22;
    // Only a person takes these two draws, so the value drawn afterwards can differ between a
    // person and an agent of the same name.
    if (person) {
        s.tie = rng() < 0.3;
        s.jacket = rng() < 0.35;
    }
    s.headset = agent;
    s.female = rng() < 0.45;

    if (accent)
        s.accent = accent;
    // Replaces the drawn value instead of skipping the draw, which keeps the sequence the same
    // with or without it.
    if (jacket)
        s.jacket = *jacket;
    s.uniform = uniform;

    if (look) {
        // A "dog" entry wins over "robot", and either one makes the rest of the look count for
        // nothing.
        if (const kjson::Value *dog = oc::present(*look, "dog")) {
            s.dog = kjson::str(dog);
        } else if (const kjson::Value *robot = oc::present(*look, "robot")) {
            s.robotColor = kjson::str(robot);
        } else {
            if (const kjson::Value *skin = oc::present(*look, "skin"))
                s.skin = kjson::str(skin);
            if (const kjson::Value *hair = oc::present(*look, "hair"))
                s.hair = kjson::str(hair);
            if (const kjson::Value *shirt = oc::present(*look, "shirt"))
                s.shirt = kjson::str(shirt);
            // A style that is no number keeps the drawn one.
            if (const std::optional<int> style = oc::hairStyleOf(oc::present(*look, "hs")))
                s.hairStyle = *style;
            // Unlike the colours above, these three are assigned even when the look has no such
            // entry, so neither the drawn values nor the `jacket` argument survive a look of this
            // kind.
            s.female = kjson::isTrue(kjson::at(*look, "f"));
            s.glasses = kjson::isTrue(kjson::at(*look, "gl"));
            s.jacket = kjson::isTrue(kjson::at(*look, "jk"));
            s.beard = kjson::str(kjson::at(*look, "beard"));
            const kjson::Value *headset = kjson::at(*look, "hp");
            // Only a literal false takes the headset off. True or a missing entry leaves what the
            // kind decided, so "hp" cannot give a person one.
            if (headset && headset->is_bool() && !headset->as_bool())
                s.headset = false;
        }
    }

    if (s.robotColor) {
        s.shirt = *s.robotColor;
        s.trousers = shade(*s.robotColor, -0.35);
        // The skin colour also paints the hands and the neck, so a robot gets grey ones without a
        // case of its own in the painters.
        s.skin = office_art_style::kCharSpecSkinLightGray;
        s.shoes = office_art_style::kCharSpecShoesDarkSlateGray;
        s.glasses = false;
        s.beard.clear();
        s.headset = false;
    }
    if (s.dog) {
        // The dog's shades are made here because `derive` does not cover them.
        s.dogBase = *s.dog;
        s.dogDark = shade(s.dogBase, -0.25);
        s.dogLight = shade(s.dogBase, 0.22);
    }
    if (s.uniform) {
        // A uniform replaces the shirt, trousers and shoes even when the look named them, and
        // leaves the tint unused.
        s.shirt = uniformColor.value_or(office_art_style::kCharSpecShirtSteelBlue);
        s.trousers = office_art_style::kCharSpecTrousersDarkSlateGray;
        s.jacket = false;
        s.tie = false;
        // The last draw of the sequence, so taking it only for uniforms changes nothing else about
        // the character.
        s.cap = rng() < 0.55;
        s.shoes = office_art_style::kCharSpecShoesBlack2;
    } else if (tint) {
        s.shirt = mix(s.shirt, *tint, 0.55);
    }
    oc::derive(s);
    return s;
}

CharSpec charSpec(const OCharReq &request)
{
    // The key is not passed on: two requests that differ only in their key look the same.
    return charSpec(request.name, request.kind, request.accent, request.tint, request.jacket,
                    request.look, request.uniform, request.uniformColor);
}

std::optional<kjson::Object> officeLook(const kjson::Object *artDocument,
                                        const std::optional<QString> &agentKey, qint64 uid)
{
    if (!artDocument)
        return std::nullopt;
    // A missing table is read as this empty one, so the lookups below need no null checks; being
    // static, it outlives the pointers to it.
    static const kjson::Object kEmpty;
    const kjson::Object *agents = kjson::obj(kjson::at(*artDocument, "agents"));
    const kjson::Object *uidKey = kjson::obj(kjson::at(*artDocument, "uid_key"));
    if (!agents)
        agents = &kEmpty;
    if (!uidKey)
        uidKey = &kEmpty;
    const kjson::Value *entry = nullptr;
    // The agent's own key is tried first; the user id counts only when that entry is missing or
    // null.
    if (agentKey)
        entry = kjson::at(*agents, kjson::jstr(*agentKey));
    if (!entry || entry->is_null()) {
        // The key table names agents by the decimal text of their user id.
        const std::string uidText = std::to_string(uid);
        const kjson::Value *key = kjson::at(*uidKey, uidText);
        // Two steps: for user 42, "uid_key" is asked for "42", and the text found there is the key
        // into "agents". A value that is no text finds nothing.
        entry = key && key->is_string() ? kjson::at(*agents, key->as_string()) : nullptr;
    }
    // The look is copied into the result, so it does not depend on the document afterwards.
    if (const kjson::Object *look = kjson::obj(entry))
        return *look;
    return std::nullopt;
}

const CharPose &charPoseEntry(int entry)
{
    // Takes 0 to 26 without a check; the frame-number form of `drawCharFrame` ensures this with
    // its remainder.
    return office_art_characters::kPoses[std::size_t(entry)];
}

QString charFacing(int index)
{
    return QString::fromUtf16(office_art_characters::kFacings[std::size_t(index)]);
}

int charPoseIndex(QStringView facing, QStringView pose, int step, int alt)
{
    namespace oc = office_art_characters;
    // An unknown facing stays at 0, "down".
    int facingIndex = 0;
    for (int i = 0; i < int(oc::kFacings.size()); ++i) {
        if (facing == QStringView(oc::kFacings[std::size_t(i)]))
            facingIndex = i;
    }
    // Only these two poses have steps, so for the others `step` is ignored. It is masked to 0 to
    // 3, which lets a running counter be passed: 6 counts as 2.
    const bool stepped = pose == u"walk" || pose == u"carry";
    int found = -1;
    int alternate = -1;
    for (int i = 0; i < kCharPoses; ++i) {
        const CharPose &entry = oc::kPoses[std::size_t(i)];
        if (pose != QLatin1String(entry.pose) || (stepped && entry.step != (step & 3)))
            continue;
        if (entry.alt == 0 && found < 0)
            found = i;
        if (entry.alt == 1 && alternate < 0)
            alternate = i;
    }
    int entry = oc::kStandEntry;
    // An alternate that does not exist falls back to the pose's plain entry, so "phone" gives the
    // same frame with `alt` 0 or 1.
    if (alt != 0 && alternate >= 0)
        entry = alternate;
    else if (found >= 0)
        entry = found;
    // "left" and "carry" at step 6 give 2 × 27 + 7 = 61.
    return facingIndex * kCharPoses + entry;
}

Px drawCharFrame(const CharSpec &spec, QStringView facing, QStringView pose, int frame, int extra)
{
    namespace oc = office_art_characters;
    using character_parts::View;
    if (spec.dog)
        return character_parts::drawDogFrame(spec, facing, pose, frame, extra);
    Px px(kCharW, kCharH);
    const View view = character_parts::viewOf(facing);
    // The painters use fixed rows and the pen adds this offset: the body rises one row on walking
    // steps 1 and 3 and sinks two when seated.
    int b = 0;
    if (pose == u"walk" && (frame == 1 || frame == 3))
        b = -1;
    else if (character_parts::seated(pose))
        b = 2;
    const character_parts::Pen pen(px, b);
    // The order matters because each part paints over the one before it: the arms have to follow
    // the torso they cross.
    oc::drawLegs(pen, spec, view, pose, frame);
    oc::drawTorso(pen, spec, view);
    oc::drawArms(pen, spec, view, pose, frame, extra);
    // Takes the offset directly instead of the pen, so that a sleeper's head can sink further than
    // the body: 2 + 3 = 5 rows.
    character_parts::drawHead(px, spec, view, pose == u"sleep" ? b + 3 : b);
    // The outline needs the finished figure, so it comes after all the parts.
    px.outline();
    return facing == u"right" ? px.flipX() : px;
}

Px drawCharFrame(const CharSpec &spec, int frameNumber)
{
    // The reverse of `charPoseIndex`: 61 leaves 7, the third step of "carry", and 61 / 27 = 2 is
    // "left". Numbers from 0 to 107 are valid.
    const CharPose &entry = charPoseEntry(frameNumber % kCharPoses);
    return drawCharFrame(spec, charFacing(frameNumber / kCharPoses),
                         QString::fromLatin1(entry.pose), entry.step, entry.alt);
}

} // namespace office_art
