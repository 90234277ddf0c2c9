/*
 * Holds a pending picture change and hands a written picture to the query's save.
 */
#include "view/list/PictureEdit.h"

#include "data/DbQuery.h"

void PictureEdit::setPicture(const QByteArray& bytes)
{
    m_begun = true;
    m_picture = bytes;
}

void PictureEdit::drop()
{
    m_begun = false;
    m_picture.reset();
}

void PictureEdit::settle(DbQuery& query)
{
    if (m_picture)
        query.savePicture(*m_picture);
    drop();
}
