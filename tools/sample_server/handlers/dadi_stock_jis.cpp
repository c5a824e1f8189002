// The floor's steel-shape catalogue, served through the stock forms endpoint:
// op=catalog_families lists a dozen families with their stock (the angle "Cantoneira", a plate
// family cut from plate with its formats, a flat bar, a family with items in another unit, one
// with a shape the client does not know); op=catalog_family_sizes gives a family's sizes with
// their material variants and standard lengths, and with with_items=1 the stock items of each.
#include "handlers/dadi_stock_jis.h"

#include <QJsonArray>

#include <tuple>

namespace {

// Builds two fixed answers: the list of steel-shape families, and the sizes of one family. The
// spec_name from the first is the key to the second, where jisSizes compares it as exact text.
// jisSizes puts the stock items into each size it builds, and kSampleStockJisSizes takes them out
// again unless they were asked for. Small helpers give families, variants and items one shape
// each. No state is kept between calls, so the figures in the two answers agree only as far as the
// literals here do.
QJsonObject jisUi()
{
    // The %d and %s marks are sent as they are, for the client to fill. Both answers carry the
    // same captions.
    return {{"loading", "Não foi possível carregar"},
            {"pick_family", "Escolha o tipo de perfil"},
            {"custom", "Digitar medidas manualmente"},
            {"sizes", "%d medidas"},
            {"others", "%s pçs em outras medidas"},
            {"pieces", "%s pçs"},
            {"meters", "%s m"},
            {"kgm", "kg/m"},
            {"kgm2", "kg/m²"},
            {"unit_mismatch", "%d itens com unidade diferente"},
            {"no_items", "Nenhum item em estoque nesta medida"},
            {"register_new", "Cadastrar novo item desta medida"},
            {"reuse", "Sobra"},
            {"material", "Material"},
            {"length", "Comprimento"},
            {"format", "Formato"},
            {"change", "Trocar"},
            {"in_stock", "Em estoque"},
            {"other", "Outro"},
            {"quantity", "Quantidade"},
            {"need_length", "Escolha o comprimento"},
            {"need_format", "Escolha o formato da chapa"}};
}

// The names are passed as Portuguese, English, Japanese, while label takes the English one. All
// three are plain text pointers, so a swap would compile unnoticed. The mismatch count starts at 0
// and a caller that needs another value overwrites it.
QJsonObject jisFamily(const char *spec, const char *shape, const char *pt, const char *en,
                      const char *jp, double units, double meters, int sizes,
                      const char *unit = "m")
{
    return {{"spec_name", spec},
            {"shape", shape},
            {"label", en},
            {"label_pt", pt},
            {"label_jp", jp},
            {"stock_units", units},
            {"stock_meters", meters},
            {"sizes", sizes},
            {"unit_type", unit},
            {"stock_unit_mismatch_items", 0}};
}

QJsonArray jisFamilies()
{
    // Plates are counted by the piece, so the unit is pc and the metres are 0. The 14 units are
    // the 8 and 6 that jisSizes gives to the 6 mm and 12 mm plates.
    QJsonObject plate = jisFamily("Chapa", "plate", "Chapa", "Plate", "鋼板", 14, 0, 4, "pc");
    // An extra key that the other families lack; kSampleStockJisSizes repeats it in the answer for
    // the same family.
    plate["source"] = "plate";
    QJsonObject channel =
        jisFamily("Perfil U", "channel", "Perfil U", "Channel", "溝形鋼", 6, 36, 2);
    channel["stock_unit_mismatch_items"] = 2;
    // The order here is the order sent. Cantoneira, Chapa and Barra chata have a branch in
    // jisSizes, and their sizes figure, 3, 4 and 3, is the number of entries that branch returns.
    return {
        jisFamily("Cantoneira", "angle", "Cantoneira", "Equal angle", "等辺山形鋼", 10, 54.5, 3),
        channel,
        jisFamily("Viga H", "h_beam", "Viga H", "H beam", "H形鋼", 4, 48, 1),
        jisFamily("Viga I", "i_beam", "Viga I", "I beam", "I形鋼", 0, 0, 1),
        jisFamily("Barra chata", "flat_bar", "Barra chata", "Flat bar", "平鋼", 22, 88, 3),
        jisFamily("Barra redonda", "round_bar", "Barra redonda", "Round bar", "丸鋼", 9, 27, 2),
        jisFamily("Tubo redondo", "round_pipe", "Tubo redondo", "Round pipe", "鋼管", 5, 30, 1),
        jisFamily("Tubo quadrado", "square_pipe", "Tubo quadrado", "Square pipe", "角形鋼管", 3, 18,
                  1),
        plate,
        jisFamily("Chapa xadrez", "checker_plate", "Chapa xadrez", "Checker plate", "縞鋼板", 2, 0,
                  1, "pc"),
        jisFamily("Tela expandida", "expanded", "Tela expandida", "Expanded metal",
                  "エキスパンドメタル", 0, 0, 1, "pc"),
        jisFamily("Perfil especial", "zee_section", "Perfil especial", "Special section",
                  "特殊形鋼", 1, 6, 1)};
}

// A variant is one material in one standard length, so the same material can appear several times
// under different ids. Plates do not use this helper, as they have a format instead of a length.
QJsonObject jisVariant(int id, const char *material, double kgm, double length)
{
    return {{"id", id}, {"material", material}, {"kg_per_m", kgm}, {"standard_length_mm", length}};
}

// The type defaults to raw material; a leftover piece has to be passed as material_reuse.
QJsonObject jisItem(int id, const QString &spec, const char *model, double stock,
                    const char *type = "raw_material")
{
    return {{"id", id},
            {"spec", spec},
            {"model", model},
            {"stock_type", type},
            {"current_stock", stock}};
}

// Compares the family with its exact name, capitals included. A name without a branch gives an
// empty list, not an error.
QJsonArray jisSizes(const QString &family)
{
    if (family == QLatin1String("Cantoneira")) {
        // Two materials in two lengths each make the four variants. The items hold 4 and 2 pieces,
        // the second a leftover, which add up to the 6 in stock_units.
        QJsonObject six{
            {"key", "L-50x50x6"},
            {"label", "L-50x50x6"},
            {"size_spec", "L-50x50x6"},
            {"width_mm", 50},
            {"height_mm", 50},
            {"thickness_mm", 6},
            {"kg_per_m", 4.43},
            {"stock_units", 6},
            {"stock_meters", 36},
            {"materials", QJsonArray{"SS400", "SUS304"}},
            {"variants",
             QJsonArray{jisVariant(501, "SS400", 4.43, 6000), jisVariant(502, "SS400", 4.43, 4000),
                        jisVariant(503, "SUS304", 4.52, 6000),
                        jisVariant(504, "SUS304", 4.52, 4000)}},
            {"items", QJsonArray{jisItem(12, "L-50x50x6 x 6000", "SS400", 4),
                                 jisItem(31, "L-50x50x6 x 1200", "SS400", 2, "material_reuse")}}};
        // Not every pair exists here: SS400 comes only in 6000 and SUS304 only in 4000, so a
        // client cannot combine the materials and lengths freely.
        QJsonObject four{{"key", "L-50x50x4"},
                         {"label", "L-50x50x4"},
                         {"size_spec", "L-50x50x4"},
                         {"width_mm", 50},
                         {"height_mm", 50},
                         {"thickness_mm", 4},
                         {"kg_per_m", 3.06},
                         {"stock_units", 3},
                         {"stock_meters", 18.5},
                         {"materials", QJsonArray{"SS400", "SUS304"}},
                         {"variants", QJsonArray{jisVariant(505, "SS400", 3.06, 6000),
                                                 jisVariant(506, "SUS304", 3.11, 4000)}},
                         {"items", QJsonArray{jisItem(14, "L-50x50x4 x 6000", "SS400", 3)}}};
        QJsonArray many;
        QJsonArray manyVariants;
        int id = 520;
        // Fills both lists in one pass so that they name the same eleven materials in the same
        // order, with the ids 520 to 530.
        for (const char *material : {"SS400", "SS490", "SM490A", "SUS304", "SUS316", "SUS430",
                                     "A36", "S275JR", "S355JR", "ASTM A572", "SPHC"}) {
            many.append(material);
            manyVariants.append(jisVariant(id++, material, 6.85, 6000));
        }
        // The size with nothing in stock: zero units, zero metres and an empty items list, though
        // it can still be picked with any of its variants.
        QJsonObject seventyFive{
            {"key", "L-75x75x6"}, {"label", "L-75x75x6"},     {"size_spec", "L-75x75x6"},
            {"width_mm", 75},     {"height_mm", 75},          {"thickness_mm", 6},
            {"kg_per_m", 6.85},   {"stock_units", 0},         {"stock_meters", 0},
            {"materials", many},  {"variants", manyVariants}, {"items", QJsonArray{}}};
        return {six, four, seventyFive};
    }
    if (family == QLatin1String("Chapa")) {
        QJsonArray sizes;
        int id = 600;
        // A thickness is written without needless decimals, so 6.0 gives the key PL-6 and 4.5
        // gives PL-4.5. The weight per square metre follows from it: 6 × 7.85 is 47.1.
        for (double t : {4.5, 6.0, 9.0, 12.0}) {
            const QString label = QStringLiteral("Chapa %1 mm").arg(t);
            // Each plate uses two ids, one for each format. Braced lists are evaluated from left
            // to right, so 4.5 mm gets 600 and 601, 6 mm gets 602 and 603, and the last plate ends
            // at 607.
            sizes.append(QJsonObject{{"key", QStringLiteral("PL-%1").arg(t)},
                                     {"label", label},
                                     {"thickness_mm", t},
                                     {"kg_per_m2", t * 7.85},
                                     {"stock_units", t == 6.0    ? 8
                                                     : t == 12.0 ? 6
                                                                 : 0},
                                     {"stock_meters", 0},
                                     {"materials", QJsonArray{"SS400"}},
                                     {"variants", QJsonArray{QJsonObject{{"id", id++},
                                                                         {"material", "SS400"},
                                                                         {"kg_per_m2", t * 7.85},
                                                                         {"format", "3x6"},
                                                                         {"width_mm", 914},
                                                                         {"height_mm", 1829}},
                                                             QJsonObject{{"id", id++},
                                                                         {"material", "SS400"},
                                                                         {"kg_per_m2", t * 7.85},
                                                                         {"format", "4x8"},
                                                                         {"width_mm", 1219},
                                                                         {"height_mm", 2438}}}},
                                     {"items", QJsonArray{}}});
        }
        return sizes;
    }
    if (family == QLatin1String("Barra chata")) {
        QJsonArray sizes;
        int id = 700;
        // Each tuple holds width, thickness and pieces in stock. The pieces 10, 4 and 8 add up to
        // the 22 that jisFamilies states, and at 4 metres each they give its 88 metres.
        for (const auto &[w, t, units] :
             {std::tuple{50, 6, 10}, std::tuple{50, 9, 4}, std::tuple{75, 9, 8}}) {
            const QString key = QStringLiteral("FB-%1x%2").arg(w).arg(t);
            // The weight per metre is worked out from the section: 50 × 6 × 0.00785 gives 2.355.
            // The size and its only variant use the same formula, so a change has to be made in
            // both places.
            sizes.append(QJsonObject{
                {"key", key},
                {"label", QStringLiteral("FB %1x%2").arg(w).arg(t)},
                {"size_spec", QStringLiteral("%1x%2").arg(w).arg(t)},
                {"width_mm", w},
                {"thickness_mm", t},
                {"kg_per_m", w * t * 0.00785},
                {"stock_units", units},
                {"stock_meters", units * 4.0},
                {"materials", QJsonArray{"SS400"}},
                {"variants", QJsonArray{jisVariant(id++, "SS400", w * t * 0.00785, 6000)}},
                {"items", QJsonArray{}}});
        }
        return sizes;
    }
    return {};
}

} // namespace

// Takes no filter: each call returns all the families together with the captions.
QJsonObject kSampleStockJisFamilies()
{
    return {{"ok", true}, {"ui", jisUi()}, {"families", jisFamilies()}};
}

// An unknown family still gets an ok answer, with empty sizes. The three lengths are the same for
// each family, whatever the variants offer.
QJsonObject kSampleStockJisSizes(const QString &family, bool withItems)
{
    QJsonArray sizes = jisSizes(family);
    // Removes the items key altogether instead of sending an empty list, so a missing key means
    // "not asked for" and an empty list means "none in stock".
    if (!withItems) {
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            QJsonObject size = sizes.at(i).toObject();
            size.remove("items");
            // toObject returned a copy, so without this assignment the array would still hold the
            // size with its items.
            sizes[i] = size;
        }
    }
    QJsonObject answer{
        {"ok", true}, {"ui", jisUi()}, {"sizes", sizes}, {"lengths", QJsonArray{5500, 6000, 8000}}};
    // Set for the plate family alone, in line with the source key it has in the family list.
    if (family == QLatin1String("Chapa"))
        answer["source"] = "plate";
    return answer;
}
