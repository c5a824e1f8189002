#pragma once
// What the factory V2 and V3 pages' handlers share: their data files, ages turned into epoch
// times, and the page languages.
#include "sample_company.h"
#include "sample_dates.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace sample_factory_pages {

/// data/tv_pages/<name> as an object ({} when missing or not an object).
inline QJsonObject readPage(const KSampleServer &server, const char *name)
{
    QFile file(server.dataDir() + QStringLiteral("/tv_pages/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The demo user's records keep the company's day.
    return kSampleDemoDayIn(QJsonDocument::fromJson(file.readAll()).object(),
                            kSampleDemoDay(server))
        .toObject();
}

/// Ages ("since_ago_ms": 90000) become epoch times ("since_ms": now − 90000), at any depth.
inline QJsonValue placeAges(const QJsonValue &value, qint64 now)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &entry : value.toArray())
            out.append(placeAges(entry, now));
        return out;
    }
    if (!value.isObject())
        return value;
    QJsonObject out;
    const QJsonObject in = value.toObject();
    for (auto it = in.begin(); it != in.end(); ++it) {
        QString key = it.key();
        if (key.endsWith(QLatin1String("_ago_ms"))) {
            key.chop(int(qstrlen("_ago_ms")));
            out.insert(key + QStringLiteral("_ms"), now - qint64(it.value().toDouble()));
        } else {
            out.insert(key, placeAges(it.value(), now));
        }
    }
    return out;
}

/// The day the data's dates are written around: its "Today" deadlines read 20/12.
inline const QDate kWrittenToday(2026, 12, 20);

/// The data's day-and-month texts ("date", "done_md", "started_md", "created": "dd/MM") moved as
/// far as `today` lies from the day the data was written, at any depth, so that an order due
/// "Today" is due on `today` (the company's day in Japan).
inline QJsonValue placeDays(const QJsonValue &value, const QDate &today)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &entry : value.toArray())
            out.append(placeDays(entry, today));
        return out;
    }
    if (!value.isObject())
        return value;
    const qint64 shift = kWrittenToday.daysTo(today);
    QJsonObject out;
    const QJsonObject in = value.toObject();
    for (auto it = in.begin(); it != in.end(); ++it) {
        const QString key = it.key();
        const bool dayKey = key == QLatin1String("date") || key == QLatin1String("done_md") ||
                            key == QLatin1String("started_md") || key == QLatin1String("created");
        const QString text = it.value().toString();
        const QDate written =
            QDate::fromString(text + QStringLiteral("/2026"), QStringLiteral("dd/MM/yyyy"));
        // A day with its weekday ("06/12 Sun") names the weekday of the day it moves to.
        const QDate writtenWithDay = text.size() > 6 && text.at(5) == u' '
                                         ? QDate::fromString(text.left(5) + QStringLiteral("/2026"),
                                                             QStringLiteral("dd/MM/yyyy"))
                                         : QDate();
        if (dayKey && it.value().isString() && text.size() == 5 && written.isValid())
            out.insert(key, written.addDays(shift).toString(QStringLiteral("dd/MM")));
        else if (dayKey && it.value().isString() && writtenWithDay.isValid())
            out.insert(key, writtenWithDay.addDays(shift).toString(QStringLiteral("dd/MM")) + u' ' +
                                kSampleWeekdayLike(text.mid(6), writtenWithDay.addDays(shift)));
        else
            out.insert(key, placeDays(it.value(), today));
    }
    return out;
}

/// The page's language: one the data holds (pt, jp, en, tl), else en.
inline QString langOf(const QString &lang)
{
    for (const char *known : {"pt", "jp", "en", "tl"}) {
        if (lang == QLatin1String(known))
            return lang;
    }
    return QStringLiteral("en");
}

/// The orders' texts, which the data writes in Portuguese, in the page languages (codes and
/// the names of people and companies stay as written; Tagalog pages read them in English).
inline const KSamplePhrase kFactoryPagePhrases[] = {
    {"OP-2401: chapa de inox com defeito no corte — aguardando nova chapa do fornecedor",
     "OP-2401: 切断でステンレス板に不良 — 仕入先からの新しい板待ち",
     "OP-2401: defective stainless sheet at cutting — waiting for a new sheet from the supplier"},
    {"Tinta epóxi cinza abaixo do mínimo: 2 latas em estoque",
     "グレーのエポキシ塗料が最低在庫を下回りました: 在庫2缶",
     "Grey epoxy paint below minimum: 2 cans in stock"},
    {"Guarda-corpo inox", "ステンレス手すり", "Stainless guardrail"},
    {"Obra Norte", "北現場", "North site"},
    {"{1} dias atrasada", "{1}日遅れ", "{1} days late"},
    {"{1} dias atrasado", "{1}日遅れ", "{1} days late"},
    {"1 dia atrasado", "1日遅れ", "1 day late"},
    {"Corte", "切断", "Cutting"},
    {"Peça fora de esquadro", "部品の直角不良", "Part out of square"},
    {"Dobra", "曲げ", "Bending"},
    {"Atrasada", "遅れ", "Late"},
    {"Atrasado", "遅れ", "Late"},
    {"Problema", "問題", "Problem"},
    {"Escada metálica", "鉄骨階段", "Steel stair"},
    {"Hoje", "今日", "Today"},
    {"Hoje {1}", "今日 {1}", "Today {1}"},
    {"Amanhã", "明日", "Tomorrow"},
    {"Solda", "溶接", "Welding"},
    {"Portão basculante", "跳ね上げ門扉", "Up-and-over gate"},
    {"Em 1 dias", "1日後", "In 1 day"},
    {"Em {1} dias", "{1}日後", "In {1} days"},
    {"Acabamento", "仕上げ", "Finishing"},
    {"Mezanino", "中二階", "Mezzanine"},
    {"Pintura", "塗装", "Painting"},
    {"Montagem", "組立", "Assembly"},
    {"Expedição", "出荷", "Shipping"},
    {"Material pendente", "材料待ち", "Material pending"},
    {"Cobertura em aço", "鋼製屋根", "Steel roof"},
    {"Inspeção", "検査", "Inspection"},
    {"Suporte de painel", "パネル架台", "Panel support"},
    {"Corrimão", "手すり", "Handrail"},
    {"Estrutura de palco", "ステージの骨組み", "Stage frame"},
    {"Grade de proteção", "安全柵", "Safety fence"},
    {"Base de máquina", "機械架台", "Machine base"},
    {"Tampa de poço", "マンホール蓋", "Manhole cover"},
    {"Prefeitura", "市役所", "City hall"},
    {"Plataforma", "プラットフォーム", "Platform"},
    {"Projeto especial", "特別案件", "Special project"},
    {"Cliente reservado", "非公開の顧客", "Confidential client"},
    {"Prateleiras", "棚", "Shelves"},
    {"Chapa inox 2 mm", "ステンレス板 2 mm", "Stainless sheet 2 mm"},
    {"Chapa inox 3 mm", "ステンレス板 3 mm", "Stainless sheet 3 mm"},
    {"Tubo 40×40", "角パイプ 40×40", "Tube 40×40"},
    {"Tubo inox 40×40", "ステンレス角パイプ 40×40", "Stainless tube 40×40"},
    {"Tubo 60×40", "角パイプ 60×40", "Tube 60×40"},
    {"Cantoneira 50×50", "アングル 50×50", "Angle bar 50×50"},
    {"Cantoneira 40×40", "アングル 40×40", "Angle bar 40×40"},
    {"Degrau xadrez", "縞鋼板の踏板", "Checker plate step"},
    {"Parafuso M10", "ボルト M10", "Bolt M10"},
    {"Parafuso M12", "ボルト M12", "Bolt M12"},
    {"Motor basculante", "跳ね上げ用モーター", "Gate motor"},
    {"Viga W200", "W200 梁", "W200 beam"},
    {"Chapa piso 4,75 mm", "床板 4.75 mm", "Floor plate 4.75 mm"},
    {"Chapa galvanizada 1,5 mm", "亜鉛めっき鋼板 1.5 mm", "Galvanised sheet 1.5 mm"},
    {"Tubo redondo 1½\"", "丸パイプ 1½\"", "Round tube 1½\""},
    {"Treliça 30×30", "トラス 30×30", "Truss 30×30"},
    {"Tela soldada", "溶接金網", "Welded mesh"},
    {"Chapa 12 mm", "鋼板 12 mm", "Sheet 12 mm"},
    {"Tinta epóxi cinza", "グレーのエポキシ塗料", "Grey epoxy paint"},
    {"Chapa xadrez 6 mm", "縞鋼板 6 mm", "Checker plate 6 mm"},
    {"Perfil U 150", "溝形鋼 150", "U channel 150"},
    {"Eletrodo E7018", "溶接棒 E7018", "Electrode E7018"},
    {"Prateleira perfurada", "穴あき棚板", "Perforated shelf"},
    {"Tubo com ovalização acima da tolerância", "パイプの楕円度が許容範囲外",
     "Tube ovality beyond tolerance"},
    {"Aguardando inspeção", "検査待ち", "Awaiting inspection"},
    {"Cliente pediu urgência", "顧客から至急依頼", "Client asked for rush"},
    {"Material reservado", "材料確保済", "Material reserved"},
    {"Não liberado", "未出庫", "Not released"},
    {"A comprar", "要発注", "To order"},
    {"No estoque", "在庫あり", "In stock"},
    {"Ordem criada", "指示を作成", "Order created"},
    {"Etapa Corte concluída", "切断工程が完了", "Cutting step done"},
    {"Etapa {1} concluída", "{1}工程が完了", "{1} step done"},
    {"Seg {1}", "{1}(月)", "Mon {1}"},
    {"Ter {1}", "{1}(火)", "Tue {1}"},
    {"Qua {1}", "{1}(水)", "Wed {1}"},
    {"Qui {1}", "{1}(木)", "Thu {1}"},
    {"Sex {1}", "{1}(金)", "Fri {1}"},
};

/// `body` with the orders' texts in the page language `screenLang` (see langOf).
inline QJsonObject inPageLanguage(const QJsonObject &body, const QString &screenLang)
{
    const QString lang = langOf(screenLang);
    return kSampleInLanguage(body,
                             lang == u"pt"   ? KSampleLang::Pt
                             : lang == u"jp" ? KSampleLang::Ja
                                             : KSampleLang::En,
                             kFactoryPagePhrases);
}

} // namespace sample_factory_pages
