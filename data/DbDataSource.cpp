/*
 * Keeps a source and its links bound both ways: each link holds its source in m_boundTo, the
 * source lists its links, and every change updates both sides.
 */
#include "data/DbDataSource.h"

#include "data/DataLink.h"
#include "data/DbQuery.h"

#include <algorithm>

DataLink::~DataLink()
{
    if (m_boundTo)
        m_boundTo->removeLink(this);
}

DbDataSource::~DbDataSource()
{
    setDataSet(nullptr);
    // Loops over a copy, so a sourceDestroyed() that changes m_links cannot break the loop.
    for (DataLink* link : std::vector<DataLink*>(m_links)) {
        link->m_boundTo = nullptr;
        link->sourceDestroyed();
    }
}

void DbDataSource::setDataSet(DbQuery* query)
{
    if (m_query == query)
        return;
    if (m_query)
        m_query->detachDataSource(this);
    m_query = query;
    if (m_query)
        m_query->attachDataSource(this);
}

void DbDataSource::addLink(DataLink* link)
{
    if (link->m_boundTo == this)
        return;
    // A link has one source: binding it here first removes it from its old one.
    if (link->m_boundTo)
        link->m_boundTo->removeLink(link);
    link->m_boundTo = this;
    m_links.push_back(link);
}

void DbDataSource::removeLink(DataLink* link)
{
    if (link->m_boundTo == this)
        link->m_boundTo = nullptr;
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}
