#include "screens/requests/model/request_detail_page.h"

RequestDetailPage RequestDetailPage::fromJson(const kjson::Object &answer)
{
    RequestDetailPage page;
    const kjson::Object person = kjson::shapeMap(answer, "person");
    const QList<kjson::Object> facts = kjson::shapeList(answer, "facts");
    const QList<kjson::Object> flow = kjson::shapeList(answer, "flow");
    const QList<kjson::Object> people = kjson::shapeList(answer, "people");

    page.title = kjson::str(answer, "title");
    page.subtitle = kjson::str(answer, "subtitle");
    page.icon = kjson::str(answer, "icon");
    page.tone = kjson::str(answer, "tone");
    page.id = kjson::str(answer, "id");
    page.numberLabel = kjson::str(answer, "number_label");
    page.status = kjson::str(answer, "status");
    page.statusLabel = kjson::str(answer, "status_label");
    page.withdrawnNotice = kjson::str(answer, "withdrawn_notice");
    page.needsBoard = kjson::isTrue(kjson::at(answer, "needs_board"));
    page.board = OvertimeBoardItem::fromJson(answer);

    page.person.name = kjson::str(person, "name");
    page.person.photo = kjson::str(person, "photo");
    page.person.eyebrow = kjson::str(person, "eyebrow");
    page.person.code = kjson::str(person, "code");
    if (const kjson::Array *chips = kjson::arr(kjson::at(person, "chips"))) {
        for (const kjson::Value &entry : *chips) {
            if (const QString text = kjson::str(&entry); !text.isEmpty())
                page.person.chips.append(text);
        }
    }
    for (const kjson::Object &fact : facts)
        page.facts.append({kjson::str(fact, "label"), kjson::str(fact, "value"),
                           kjson::str(fact, "accent"), kjson::str(fact, "sub"),
                           kjson::isTrue(kjson::at(fact, "strong"))});

    page.reasonTitle = kjson::str(answer, "reason_title");
    page.reasonHint = kjson::str(answer, "reason_hint");
    page.reason = kjson::str(answer, "reason");
    page.comment = kjson::str(answer, "comment");
    if (const kjson::Object *linked = kjson::obj(kjson::at(answer, "linked")))
        page.linked = Linked{kjson::str(*linked, "label"), kjson::str(*linked, "web_url")};

    page.flowTitle = kjson::str(answer, "flow_title");
    for (const kjson::Object &step : flow)
        page.flow.append(
            {kjson::str(step, "tone"), kjson::str(step, "title"), kjson::str(step, "sub")});
    page.peopleTitle = kjson::str(answer, "people_title");
    for (const kjson::Object &p : people)
        page.people.append({kjson::str(p, "photo").trimmed(), kjson::str(p, "name"),
                            kjson::str(p, "label"), kjson::str(p, "sub")});

    page.canReview = kjson::isTrue(kjson::at(answer, "can_review"));
    page.canWithdraw = kjson::isTrue(kjson::at(answer, "can_withdraw"));
    page.canDelete = kjson::isTrue(kjson::at(answer, "can_delete"));
    page.withdrawLabel = kjson::str(answer, "withdraw_label");
    page.withdrawTitle = kjson::str(answer, "withdraw_title");
    page.withdrawHint = kjson::str(answer, "withdraw_hint");
    page.withdrawConfirm = kjson::str(answer, "withdraw_confirm");
    page.webUrl = kjson::str(answer, "web_url");
    return page;
}
