// The newsletter both mail body benchmarks read: about 200 KiB of HTML as marketing mail is
// written (60 rules and media queries, some 45 stories in nested layout tables with spacer rows,
// data tables, remote pictures).
#pragma once

#include <QString>

namespace bench_mail {

/// A story's paragraphs: about 4 KiB of text with links and emphasis.
inline QString story(int block)
{
    // The text holds no percent sign followed by a digit, so `newsletter()` can pass it through
    // `arg()` unharmed. The class runs on from the block number and wraps at 50: block 48 gives
    // c48, c49, c0 and so on.
    QString text;
    for (int i = 0; i < 9; ++i)
        text += QStringLiteral("<p class=\"c%1\">Lorem ipsum dolor sit amet, <a "
                               "href=\"https://example.com/%2/%3\">consectetur</a> adipiscing "
                               "elit, sed do <b>eiusmod tempor</b> incididunt ut labore et dolore "
                               "magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation "
                               "ullamco laboris nisi ut aliquip ex ea commodo consequat.</p>")
                    .arg((block + i) % 50)
                    .arg(block)
                    .arg(i);
    return text;
}

inline QString newsletter()
{
    // Nothing here is random or read from a clock: each call returns the same text, so benchmarks
    // that call it separately work on equal input.
    QString sheet;
    // The colour is padded to six hex digits: rule 1 reads `.c1 td.x{color:#102037;padding:1px}`.
    // It matches the `td.x` cell inside the story table of class c1.
    for (int i = 0; i < 50; ++i)
        sheet += QStringLiteral(".c%1 td.x{color:#%2;padding:%3px}\n")
                     .arg(i)
                     .arg(0x102030 + i * 7, 6, 16, QLatin1Char('0'))
                     .arg(i % 9);
    sheet += QStringLiteral("body{margin:0;background:#f4f4f4} p{font-size:15px;line-height:1.5}"
                            " a{color:#007bff} h2{font-size:20px} .pre{display:none}"
                            " @media (max-width:600px){.col{width:100%!important}"
                            " p{font-size:14px} h2{font-size:18px}}"
                            " @media print{p{color:black}}"
                            " table.data td{border:1px solid #ddd} .btn{background:#0a6}");
    QString body = QStringLiteral("<html><head><title>News</title><meta charset=utf-8><style>") +
                   sheet + QStringLiteral("</style></head><body><span class=pre>Preheader</span>");
    int block = 0;
    // The size is checked before each block, so the text ends with the first whole block that
    // reaches 204,800 characters. All of it is ASCII, so characters equal UTF-8 bytes.
    while (body.size() < 200 * 1024) {
        // `arg()` fills every place of the lowest marker, here three times for the block number.
        // The story goes in last, so no later `arg()` searches its text.
        body += QStringLiteral("<table width=600 align=center class=c%1 cellpadding=0><tr><td>"
                               "<table width=\"100%\"><tr><td class=col><h2>Story %2</h2>"
                               "%3"
                               "</td></tr><tr><td height=16></td></tr><tr><td class=x>"
                               "<img src=\"https://example.com/i%2.png\" alt=\"Picture %2\" "
                               "width=560></td></tr></table></td></tr>"
                               "<tr><td><img src=spacer.gif width=1 height=12></td></tr></table>")
                    .arg(block % 50)
                    .arg(block)
                    .arg(story(block));
        // Blocks 0, 8, 16 and so on are followed by a data table, so even the first story has one.
        if (block % 8 == 0)
            body += QStringLiteral("<table class=data><tr><th>Item</th><th>Qty</th><th>Price</th>"
                                   "</tr><tr bgcolor=#eee><td>Bolt M6</td><td>40</td><td>12,00</td>"
                                   "<td>480,00</td></tr></table>");
        ++block;
    }
    return body + QStringLiteral("</body></html>");
}

} // namespace bench_mail
