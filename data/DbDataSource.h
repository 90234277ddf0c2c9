#pragma once

#include <vector>

class DataLink;
class DbQuery;

// Connects a result set to its bound controls; they are told in the order they were bound.
class DbDataSource {
public:
    DbDataSource() = default;
    ~DbDataSource();
    DbDataSource(const DbDataSource&) = delete;
    DbDataSource& operator=(const DbDataSource&) = delete;

    void setDataSet(DbQuery* query);
    DbQuery* dataSet() const { return m_query; }

    void addLink(DataLink* link);
    void removeLink(DataLink* link);
    const std::vector<DataLink*>& links() const { return m_links; }

private:
    DbQuery* m_query = nullptr;
    std::vector<DataLink*> m_links;
};
