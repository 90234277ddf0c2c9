#include "DbDataSource.h"

#include "DbQuery.h"

#include <algorithm>

DbDataSource::~DbDataSource()
{
    setDataSet(nullptr);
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
    if (std::find(m_links.begin(), m_links.end(), link) == m_links.end())
        m_links.push_back(link);
}

void DbDataSource::removeLink(DataLink* link)
{
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}
