#pragma once

#include "sample_lang.h"

/// The texts of work order 42 (data/record_panels/ticket_42.json and feasibility_42.json), as
/// the data writes them in Portuguese, in the other languages. The work order's title and the
/// names of people and companies stay as written.
inline const KSamplePhrase kTicketPhrases[] = {
    {"Em produção", "製作中", "In production"},
    {"Soldagem", "溶接", "Welding"},
    {"Alta", "高", "High"},
    {"Doze quadros soldados para os porta-paletes do armazém de Kobe.\nPintura a pó RAL 5010 "
     "depois da soldagem; o cliente retira no local.",
     "神戸倉庫のパレットラック用の溶接フレーム12台。\n溶接後に粉体塗装 RAL 5010、顧客が現地で"
     "引き取り。",
     "Twelve welded frames for the pallet racks of the Kobe warehouse.\nPowder coat RAL 5010 "
     "after welding; the client collects on site."},
    {"Etapas", "工程", "Stages"},
    {"Atrasada", "遅延", "Overdue"},
    {"Prazo", "納期", "Due"},
    {"em andamento", "進行中", "running"},
    {"Previsto", "予定", "Planned"},
    {"Real", "実績", "Actual"},
    {"Observações", "備考", "Notes"},
    {"Projeto", "設計", "Design"},
    {"Corte", "切断", "Cutting"},
    {"Pintura", "塗装", "Painting"},
    {"Concluída", "完了", "Done"},
    {"Em andamento", "進行中", "In progress"},
    {"Aguardando", "待機中", "Waiting"},
    {"Lâmina trocada duas vezes", "刃を2回交換", "Blade changed twice"},
    {"Devolução dos paletes combinada", "パレットの返却で合意", "Pallet return agreed"},
    {"Corte concluído. A lâmina foi trocada duas vezes; as sobras estão na estante B.",
     "切断完了。刃を2回交換しました。端材はラックBにあります。",
     "Cutting done. The blade was changed twice; the offcuts are on rack B."},
    {"Soldagem iniciada. <b>Quadros 1–4</b> hoje.", "溶接開始。本日は<b>フレーム1〜4</b>。",
     "Welding started. <b>Frames 1–4</b> today."},
    {"O cliente perguntou se os quadros podem ser enviados em dois lotes.",
     "フレームを2回に分けて出荷できるか、顧客から問い合わせがありました。",
     "The client asked whether frames can ship in two lots."},
    {"64 h (corte 18 h, soldagem 30 h, pintura 16 h)",
     "64時間（切断18時間、溶接30時間、塗装16時間）",
     "64 h (cutting 18 h, welding 30 h, painting 16 h)"},
    {"Passe a soldagem dos quadros para o segundo turno ou peça ao cliente o prazo de "
     "2027-01-28.",
     "フレームの溶接を2直に移すか、顧客に2027-01-28への納期変更を依頼してください。",
     "Move the welding of the frames to the second shift, or ask the customer for 2027-01-28."},
    {"Como pedido, com hora extra", "依頼どおり（残業あり）", "As requested, with overtime"},
    {"12 h 30 min de hora extra na semana 3", "第3週に残業12時間30分",
     "12 h 30 min of overtime in week 3"},
    {"Sem hora extra", "残業なし", "Without overtime"},
    {"Linha de solda livre a partir de 01-22", "溶接ラインは01-22から空き",
     "Welding line free from 01-22"},
    {"Linha de solda a 118 % na semana 3", "第3週の溶接ラインは118 %",
     "Welding line at 118 % in week 3"},
    {"Fornecedor de tinta", "塗料の仕入先", "Paint supplier"},
    {"Prazo de entrega de 6 dias, sem estoque de RAL 5015", "納期6日、RAL 5015の在庫なし",
     "Lead time 6 days, no stock of RAL 5015"},
    {"Custo de mão de obra da pintura", "塗装工程の人件費", "Labour cost of the painting process"},
    {"Nenhuma taxa horária cadastrada", "時間単価が未登録", "No hourly rate registered"},
    // Times: "3 d 8 h", "24 h".
    {"{1} d {2} h", "{1}日{2}時間", "{1} d {2} h"},
    {"{1} h", "{1}時間", "{1} h"},
};
