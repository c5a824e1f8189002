/*
 * Sets the wrap option before beginLayout, so the lines made afterwards follow it.
 */
#include "ui/kit/wrapped_layout.h"

#include <QTextLayout>
#include <QTextOption>

void kBeginWrappedLayout(QTextLayout &layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
}
