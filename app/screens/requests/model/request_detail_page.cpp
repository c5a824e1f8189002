/*
 * Reads the answer for one request in two passes. A field table fills the flat texts and flags,
 * then the nested members are taken out by hand: `person`, `facts`, `flow` and `people` go through
 * the strict shape readers, the board figures through `OvertimeBoardItem::fromJson`, and `chips`
 * and `linked` leniently. The page is built in a local, so a thrown shape error hands the caller
 * no half-filled page.
 */
#include "screens/requests/model/request_detail_page.h"
#include "core/json_fields.h"

RequestDetailPage RequestDetailPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&RequestDetailPage::title, "title"),
                   kfield::text(&RequestDetailPage::subtitle, "subtitle"),
                   kfield::text(&RequestDetailPage::icon, "icon"),
                   kfield::text(&RequestDetailPage::tone, "tone"),
                   kfield::text(&RequestDetailPage::id, "id"),
                   kfield::text(&RequestDetailPage::numberLabel, "number_label"),
                   kfield::text(&RequestDetailPage::status, "status"),
                   kfield::text(&RequestDetailPage::statusLabel, "status_label"),
                   kfield::text(&RequestDetailPage::withdrawnNotice, "withdrawn_notice"),
                   kfield::isTrue(&RequestDetailPage::needsBoard, "needs_board"),
                   kfield::text(&RequestDetailPage::reasonTitle, "reason_title"),
                   kfield::text(&RequestDetailPage::reasonHint, "reason_hint"),
                   kfield::text(&RequestDetailPage::reason, "reason"),
                   kfield::text(&RequestDetailPage::comment, "comment"),
                   kfield::text(&RequestDetailPage::flowTitle, "flow_title"),
                   kfield::text(&RequestDetailPage::peopleTitle, "people_title"),
                   kfield::isTrue(&RequestDetailPage::canReview, "can_review"),
                   kfield::isTrue(&RequestDetailPage::canWithdraw, "can_withdraw"),
                   kfield::isTrue(&RequestDetailPage::canDelete, "can_delete"),
                   kfield::text(&RequestDetailPage::withdrawLabel, "withdraw_label"),
                   kfield::text(&RequestDetailPage::withdrawTitle, "withdraw_title"),
                   kfield::text(&RequestDetailPage::withdrawHint, "withdraw_hint"),
                   kfield::text(&RequestDetailPage::withdrawConfirm, "withdraw_confirm"),
                   kfield::text(&RequestDetailPage::webUrl, "web_url")};
    RequestDetailPage page = kfield::read<RequestDetailPage>(answer, kFields);
    // All four shape checks run before the nested copying starts. Keep these readers for them: the
    // lenient `kjson::obj` and `kjson::arr` used below would turn a wrong type into an empty part
    // instead of a failed load.
    const kjson::Object person = kjson::shapeMap(answer, "person");
    const QList<kjson::Object> facts = kjson::shapeList(answer, "facts");
    const QList<kjson::Object> flow = kjson::shapeList(answer, "flow");
    const QList<kjson::Object> people = kjson::shapeList(answer, "people");

    // The `board_*` members lie directly in the answer, so it is passed whole. They are read
    // whatever `needs_board` says; without them the board keeps zero minutes.
    page.board = OvertimeBoardItem::fromJson(answer);

    page.person.name = kjson::str(person, "name");
    page.person.photo = kjson::str(person, "photo");
    page.person.eyebrow = kjson::str(person, "eyebrow");
    page.person.code = kjson::str(person, "code");
    // A `chips` of another type gives a null pointer here and leaves the list empty.
    if (const kjson::Array *chips = kjson::arr(kjson::at(person, "chips"))) {
        for (const kjson::Value &entry : *chips) {
            // Empty texts are dropped, so `["A", "", "B"]` gives two chips.
            if (const QString text = kjson::str(&entry); !text.isEmpty())
                page.person.chips.append(text);
        }
    }
    for (const kjson::Object &fact : facts)
        page.facts.append({kjson::str(fact, "label"), kjson::str(fact, "value"),
                           kjson::str(fact, "accent"), kjson::str(fact, "sub"),
                           kjson::isTrue(kjson::at(fact, "strong"))});

    // A map is enough to set `linked`, even one without a label or address, so the optional tells
    // only that the server sent the map.
    if (const kjson::Object *linked = kjson::obj(kjson::at(answer, "linked")))
        page.linked = Linked{kjson::str(*linked, "label"), kjson::str(*linked, "web_url")};

    for (const kjson::Object &step : flow)
        page.flow.append(
            {kjson::str(step, "tone"), kjson::str(step, "title"), kjson::str(step, "sub")});
    for (const kjson::Object &p : people)
        page.people.append({kjson::str(p, "photo").trimmed(), kjson::str(p, "name"),
                            kjson::str(p, "label"), kjson::str(p, "sub")});

    return page;
}
