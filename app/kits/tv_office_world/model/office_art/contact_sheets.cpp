/*
 * Builds a fixed list of character appearances, draws the frames of one appearance into a single
 * pixel grid, and writes a JSON index saying where each frame lies. Drawing and index compute a
 * frame's place separately with the same column and row formula, and the frame key inverts it, so
 * the three must change together. A sheet's name runs through its file name and its frame keys.
 * Two further functions convert between the pixel grid and QImage.
 */
#include "kits/tv_office_world/model/office_art/contact_sheets.h"

#include "kits/tv_office_world/model/office_art/office_art_style.h"

namespace office_art {

namespace office_art_sheets {

kjson::Object lookOf(std::initializer_list<std::pair<std::string_view, kjson::Value>> entries)
{
    kjson::Object look;
    // A key given twice keeps its last value.
    for (const auto &[key, value] : entries)
        look[key] = value;
    return look;
}

/// A person with a fixed face, so that the hair styles and beards differ in nothing else.
CharSpec person(const QString &name, kjson::Object look)
{
    // Skin and shirt replace whatever the caller's look holds, whereas hair is filled in only when
    // absent, so a sheet can choose its own hair colour.
    look["skin"] = office_art_style::kPersonLookBurlyWood;
    look["shirt"] = office_art_style::kPersonLookLavender;
    if (!look.contains("hair"))
        look["hair"] = office_art_style::kPersonLookBlack;
    return charSpec(name, QStringLiteral("person"), std::nullopt, std::nullopt, false, look, false,
                    std::nullopt);
}

} // namespace office_art_sheets

// The order of the appends is the order of the sheets in the index, and the names end up in frame
// keys, so renaming a sheet changes the keys of its frames.
QList<ContactSheet> contactSheets()
{
    namespace os = office_art_sheets;
    const QString personKind = QStringLiteral("person");
    const QString agentKind = QStringLiteral("agent");
    QList<ContactSheet> sheets;
    sheets.append({QStringLiteral("person"),
                   charSpec(QStringLiteral("Ana Souza"), personKind, std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt, false, std::nullopt)});
    sheets.append({QStringLiteral("agent"),
                   charSpec(QStringLiteral("Atlas"), agentKind,
                            office_art_style::kContactSheetsAgentSandyBrown, std::nullopt,
                            std::nullopt, std::nullopt, false, std::nullopt)});
    // Both bounds count: styles 0 to 6 make seven sheets, "male_hs0" to "male_hs6".
    for (int style = 0; style <= 6; ++style) {
        sheets.append({QStringLiteral("male_hs%1").arg(style),
                       os::person(QStringLiteral("Bruno Lima"), os::lookOf({{"hs", style}}))});
    }
    for (int style = 0; style <= 6; ++style) {
        sheets.append(
            {QStringLiteral("female_hs%1").arg(style),
             os::person(QStringLiteral("Carla Mendes"),
                        os::lookOf({{"hs", style},
                                    {"f", true},
                                    {"hair", office_art_style::kContactSheetsHairSaddleBrown}}))});
    }
    for (const char *beard : {"full", "mustache", "stubble"}) {
        sheets.append(
            {QStringLiteral("beard_%1").arg(QLatin1String(beard)),
             os::person(QStringLiteral("Davi Rocha"), os::lookOf({{"hs", 0}, {"beard", beard}}))});
    }
    sheets.append({QStringLiteral("glasses"), os::person(QStringLiteral("Elisa Prado"),
                                                         os::lookOf({{"hs", 1}, {"gl", true}}))});
    sheets.append({QStringLiteral("jacket"), os::person(QStringLiteral("Fabio Nunes"),
                                                        os::lookOf({{"hs", 4}, {"jk", true}}))});
    CharSpec tie = os::person(QStringLiteral("Gustavo Reis"), os::lookOf({{"hs", 6}}));
    // person() has no parameter for a tie, so it is set on the finished spec before the sheet
    // copies it.
    tie.tie = true;
    sheets.append({QStringLiteral("tie"), tie});
    // Built with charSpec directly because person() passes false for the seventh argument, which
    // is true here. The fixed skin, shirt and hair of person() therefore don't apply.
    CharSpec uniform = charSpec(QStringLiteral("Helena Dias"), personKind, std::nullopt,
                                std::nullopt, std::nullopt, std::nullopt, true, std::nullopt);
    uniform.cap = true;
    sheets.append({QStringLiteral("uniform_cap"), uniform});
    sheets.append({QStringLiteral("headset_off"),
                   charSpec(QStringLiteral("Iris"), agentKind, std::nullopt, std::nullopt,
                            std::nullopt, os::lookOf({{"hp", false}}), false, std::nullopt)});
    sheets.append(
        {QStringLiteral("robot"),
         charSpec(QStringLiteral("Robo"), agentKind, std::nullopt, std::nullopt, std::nullopt,
                  os::lookOf({{"robot", office_art_style::kContactSheetsRobotLightSlateGray}}),
                  false, std::nullopt)});
    sheets.append(
        {QStringLiteral("dog"),
         charSpec(QStringLiteral("Pipoca"), personKind, std::nullopt, std::nullopt, std::nullopt,
                  os::lookOf({{"dog", office_art_style::kContactSheetsDogPeru}}), false,
                  std::nullopt)});
    return sheets;
}

Px drawContactSheet(const CharSpec &spec)
{
    Px sheet(kSheetW, kSheetH);
    // The sheet has four rows, so kCharFrames must not exceed 4 * kCharPoses, or the writes below
    // would run past the pixels. With 27 poses, frame 30 lands in column 3, row 1.
    for (int n = 0; n < kCharFrames; ++n) {
        const Px frame = drawCharFrame(spec, n);
        const int left = (n % kCharPoses) * kCharW;
        const int top = (n / kCharPoses) * kCharH;
        for (int y = 0; y < kCharH; ++y) {
            for (int x = 0; x < kCharW; ++x) {
                // Words are copied as they are, without blending, so a frame's alpha reaches the
                // sheet unchanged. The casts make the index arithmetic run in size_t.
                sheet.pixels[std::size_t(top + y) * std::size_t(kSheetW) + std::size_t(left + x)] =
                    frame.at(x, y);
            }
        }
    }
    return sheet;
}

QString sheetFrameKey(const QString &name, int x, int y)
{
    // Integer division maps every pixel of a frame to the same number: with 27 poses, x = 3 *
    // kCharW and y = kCharH give 27 + 3 = 30. The point must lie on the sheet.
    const int frame = (y / kCharH) * kCharPoses + x / kCharW;
    return QStringLiteral("ch:%1:%2").arg(name).arg(frame);
}

QImage pxImage(const Px &px)
{
    // Format_ARGB32 holds each pixel as a QRgb with alpha in the top byte and colours not
    // premultiplied, so the words can be stored without conversion.
    QImage image(px.w, px.h, QImage::Format_ARGB32);
    for (int y = 0; y < px.h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < px.w; ++x)
            line[x] = px.at(x, y);
    }
    return image;
}

Px imagePx(const QImage &image)
{
    // The cast to QRgb below needs 32-bit pixels with straight alpha; a premultiplied or indexed
    // picture would be misread without this step.
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    Px px(straight.width(), straight.height());
    for (int y = 0; y < px.h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(straight.constScanLine(y));
        for (int x = 0; x < px.w; ++x)
            px.pixels[std::size_t(y) * std::size_t(px.w) + std::size_t(x)] = line[x];
    }
    return px;
}

// Names go into the JSON as they stand, so they must need no escaping; those from contactSheets
// are letters, digits and underscores. An empty list still gives a valid document with an empty
// array.
QByteArray contactSheetIndex(const QList<ContactSheet> &sheets)
{
    // One frame a line, in frame order.
    QByteArray json = "{\n  \"frame_w\": " + QByteArray::number(kCharW) +
                      ",\n  \"frame_h\": " + QByteArray::number(kCharH) + ",\n  \"sheets\": [";
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QByteArray name = sheets[i].name.toUtf8();
        // The comma goes before an entry, except the first, so none trails at the end. Wrapping it
        // in QByteArray is needed because two plain literals can't be joined with +.
        json += QByteArray(i ? "," : "") + "\n    {\"name\": \"" + name + "\", \"file\": \"" +
                name + ".png\", \"frames\": [";
        for (int n = 0; n < kCharFrames; ++n) {
            // The same place as in drawContactSheet: with 27 poses, frame 27 starts the second row
            // at x 0, y kCharH.
            const int x = (n % kCharPoses) * kCharW;
            const int y = (n / kCharPoses) * kCharH;
            json += QByteArray(n ? "," : "") + "\n      [\"" +
                    sheetFrameKey(sheets[i].name, x, y).toUtf8() + "\", " + QByteArray::number(x) +
                    ", " + QByteArray::number(y) + "]";
        }
        json += "\n    ]}";
    }
    json += "\n  ]\n}\n";
    return json;
}

} // namespace office_art
