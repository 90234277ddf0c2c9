/*
 * A scroll area whose constructor only hands the parent to QAbstractScrollArea.
 */
#include "ResultList.h"

ResultList::ResultList(QWidget* parent)
    : QAbstractScrollArea(parent)
{
}
